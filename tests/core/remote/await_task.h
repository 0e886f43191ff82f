#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

namespace test {

// Runs a coroutine to completion and returns its value, rethrowing its exception here. QCoro 0.8's
// waitFor never returns when the awaited task throws, so a wrapper catches the exception first.
template <typename T> T awaitTask(QCoro::Task<T> task) {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto wrapper = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome> {
        Outcome outcome;
        try {
            outcome.value.emplace(co_await std::move(inner));
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    };
    Outcome outcome = QCoro::waitFor(wrapper(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

} // namespace test
