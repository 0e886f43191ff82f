#pragma once

#include "app/timers.h"
#include "core/misc/clock.h"

#include <map>
#include <memory>

namespace test {

// Timers on a manual clock: nothing fires until the test advances the clock, and then every timer
// that falls due fires at its own time, in order, with the clock set to that time.
class ManualTimers : public app::Timers {
public:
    explicit ManualTimers(misc::ManualClock& clock)
        : m_clock(clock) {}

    std::unique_ptr<Timer> singleShot(std::chrono::milliseconds after, std::function<void()> fn) override;
    std::unique_ptr<Timer> periodic(std::chrono::milliseconds every, std::function<void()> fn) override;

    // Moves the clock on by `by`, firing what falls due; the event loop runs after every firing, so
    // the work a timer started gets as far as it can.
    void advance(std::chrono::milliseconds by);
    // Timers waiting to fire.
    int pending() const { return int(m_due.size()); }

private:
    struct Entry {
        qint64 dueMicros;
        qint64 everyMicros; // 0 for a one-shot
        std::function<void()> fn;
    };
    class Handle;

    qint64 add(qint64 dueMicros, qint64 everyMicros, std::function<void()> fn);

    misc::ManualClock& m_clock;
    qint64 m_nextId = 1;
    std::map<qint64, Entry> m_due; // by id
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace test
