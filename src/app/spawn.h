#pragma once

#include "app/root_error.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <utility>

namespace app {

namespace detail {

// Counts started work until it has ended.
class SpawnCount {
public:
    SpawnCount();
    ~SpawnCount();
    SpawnCount(const SpawnCount&) = delete;
    SpawnCount& operator=(const SpawnCount&) = delete;
};

template <typename T> QCoro::Task<void> guarded(QCoro::Task<T> task, QString what) {
    const SpawnCount running;
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_await handleRootError(std::move(error), std::move(what));
}

// Runs a task that handles its own errors to its end without anyone awaiting it.
void startGuarded(QCoro::Task<void> task);

} // namespace detail

// Runs work that is started and not awaited: its result is dropped and every exception it throws goes
// to the root error handler, so none reaches the event loop. `what` names the work in the journal.
template <typename T> void spawn(QCoro::Task<T> task, QString what) {
    detail::startGuarded(detail::guarded(std::move(task), std::move(what)));
}

// Runs a function called from outside the program's own code (QML, a signal) and hands any exception
// to the root error handler instead of letting it through.
template <typename F> void guardEntry(const QString& what, F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        reportRootError(std::current_exception(), what);
    }
}

// Started work that has not ended yet, the root error handler's included.
int spawnedRunning();

} // namespace app
