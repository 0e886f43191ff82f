#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace app {

// The timers that decide behaviour: the check tick, the minimum time of the synchronisation indicator,
// the floor around the credential check. The program runs them on Qt timers; tests run them on a
// clock they advance, so that no test waits for them. Main thread only.
class Timers {
public:
    // A running timer; destroying it cancels it.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    virtual ~Timers() = default;

    // Runs `fn` once after `after`.
    virtual std::unique_ptr<Timer> singleShot(std::chrono::milliseconds after, std::function<void()> fn) = 0;
    // Runs `fn` every `every`, the first time after `every`.
    virtual std::unique_ptr<Timer> periodic(std::chrono::milliseconds every, std::function<void()> fn) = 0;

    // Qt timers on the main thread's event loop.
    static std::shared_ptr<Timers> qt();
};

// Resumes after `after` on the timers (at once when it is not positive).
QCoro::Task<void> sleepFor(std::shared_ptr<Timers> timers, std::chrono::milliseconds after);

} // namespace app
