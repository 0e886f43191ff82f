/*
 * Lets synchronous test code wait for a QCoro task. run starts a detail::drive coroutine that
 * awaits the task, stores its value or exception, sets done and quits a local QEventLoop. When the
 * task already finished during the drive call, done is true and exec is skipped entirely.
 */
#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace test {

namespace detail {

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done,
                        QEventLoop& loop) {
    try {
        // emplace is used because T need not be default-constructible; result stays empty only
        // when the task threw.
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<void> drive(QCoro::Task<void> task, std::exception_ptr& error, bool& done,
                               QEventLoop& loop) {
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace detail

// Runs a coroutine to completion on a nested event loop and returns its result; an exception thrown
// by the coroutine is rethrown here.
template <typename T> T run(QCoro::Task<T>&& task) {
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    // The void case needs its own drive overload because there is no value to store.
    if constexpr (std::is_void_v<T>) {
        auto driver = detail::drive(std::move(task), error, done, loop);
        if (!done)
            loop.exec();
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto driver = detail::drive<T>(std::move(task), result, error, done, loop);
        if (!done)
            loop.exec();
        if (error)
            std::rethrow_exception(error);
        // Reached only without an error, so result was emplaced by the driver.
        return std::move(*result);
    }
}

} // namespace test
