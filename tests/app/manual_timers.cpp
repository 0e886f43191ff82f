/*
 * Implements app::Timers on a ManualClock for tests. singleShot and periodic register an Entry
 * under a new id and return a Handle whose destruction removes that entry. advance moves the clock
 * forward by repeatedly taking the earliest due entry, setting the clock to its time, rescheduling
 * or removing it, calling it and running the Qt event loop. The shared m_alive flag tells a Handle
 * whether its ManualTimers still exists.
 */
#include "manual_timers.h"

#include <QCoreApplication>

#include <limits>

namespace test {

// Holds only a weak_ptr to the owner's m_alive flag. Once the ManualTimers is destroyed the flag
// expires, and the destructor no longer reaches into it.
class ManualTimers::Handle final : public Timer {
public:
    Handle(ManualTimers& timers, qint64 id)
        : m_timers(timers)
        , m_id(id)
        , m_alive(timers.m_alive) {}
    // A one-shot entry that already fired has been erased, and erasing a missing key in a std::map
    // does nothing.
    ~Handle() override {
        if (!m_alive.expired())
            m_timers.m_due.erase(m_id);
    }

private:
    ManualTimers& m_timers;
    qint64 m_id;
    std::weak_ptr<bool> m_alive;
};

// Ids start at 1 and only grow, so 0 never names a timer; advance relies on this for "none found".
qint64 ManualTimers::add(qint64 dueMicros, qint64 everyMicros, std::function<void()> fn) {
    const qint64 id = m_nextId++;
    m_due.emplace(id, Entry{dueMicros, everyMicros, std::move(fn)});
    return id;
}

std::unique_ptr<app::Timers::Timer> ManualTimers::singleShot(std::chrono::milliseconds after,
                                                             std::function<void()> fn) {
    // Milliseconds become microseconds: 250 ms at 1'000'000 µs is due at 1'250'000. A period of 0
    // marks a one-shot.
    const qint64 id = add(m_clock.nowMicros() + after.count() * 1000, 0, std::move(fn));
    return std::make_unique<Handle>(*this, id);
}

std::unique_ptr<app::Timers::Timer> ManualTimers::periodic(std::chrono::milliseconds every,
                                                           std::function<void()> fn) {
    // A periodic timer first fires one period after now.
    const qint64 micros = every.count() * 1000;
    const qint64 id = add(m_clock.nowMicros() + micros, micros, std::move(fn));
    return std::make_unique<Handle>(*this, id);
}

void ManualTimers::advance(std::chrono::milliseconds by) {
    const qint64 target = m_clock.nowMicros() + by.count() * 1000;
    for (;;) {
        // The earliest due timer, the earlier made first at equal times.
        qint64 id = 0;
        qint64 due = std::numeric_limits<qint64>::max();
        // The map iterates ids in ascending order and the comparison is strict, so at equal due
        // times the smaller id wins.
        for (const auto& [key, entry] : m_due)
            if (entry.dueMicros < due) {
                due = entry.dueMicros;
                id = key;
            }
        // Timers due exactly at the target still fire; an empty map leaves id at 0 and stops the
        // loop.
        if (id == 0 || due > target)
            break;
        // The max stops an entry that is already overdue from moving the clock backwards.
        m_clock.setMicros(std::max(due, m_clock.nowMicros()));
        Entry& entry = m_due.at(id);
        // The callback is copied before the entry is rescheduled or erased, because erasing
        // destroys it and the callback may itself add or cancel timers.
        std::function<void()> fn = entry.fn;
        // Rescheduling before the call means a 100 ms timer due at 200 ms is next due at 300 ms
        // and fires again in the same advance if 300 ms is within the target.
        if (entry.everyMicros > 0)
            entry.dueMicros += entry.everyMicros;
        else
            m_due.erase(id); // its handle erases nothing more
        fn();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The clock ends at the target even when nothing fired.
    m_clock.setMicros(target);
}

} // namespace test
