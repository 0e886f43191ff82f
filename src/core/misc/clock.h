#pragma once

#include <QDateTime>
#include <QStringView>

#include <atomic>
#include <chrono>

namespace misc {

// The source of "now" for everything that decides behaviour by time: the wall clock in the program, a
// clock the test sets and advances in tests. Owners that run on their own (the synchronisation engine,
// the bug-report upload) are handed one; the rest of the program reads the installed one (clock()).
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since 1970.
    virtual qint64 nowMicros() const = 0;

    // Whole milliseconds since 1970, rounded down also before 1970.
    qint64 millisNow() const;
    // Seconds since 1970.
    double seconds() const;
    // Now as a local date-time.
    QDateTime now() const;
    // The time passed since an earlier reading of millisNow().
    std::chrono::milliseconds since(qint64 startMillis) const;
};

// The wall clock.
class SystemClock final : public Clock {
public:
    qint64 nowMicros() const override;
};

// A clock that stands still until it is set or advanced.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 micros = 0)
        : m_micros(micros) {}
    qint64 nowMicros() const override { return m_micros.load(); }
    void setMicros(qint64 micros) { m_micros.store(micros); }
    void setDateTime(const QDateTime& at) { m_micros.store(at.toMSecsSinceEpoch() * 1000); }
    void advance(std::chrono::microseconds by) { m_micros.fetch_add(by.count()); }
    void advanceMillis(qint64 ms) { advance(std::chrono::milliseconds(ms)); }

private:
    std::atomic<qint64> m_micros;
};

// The clock in use; the system clock unless one was installed.
const Clock& clock();
// Installs a clock (nullptr restores the system clock). The clock must outlive its installation.
void setClock(const Clock* clock);

// Installs a clock for the lifetime of this object, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* m_previous;
};

// Readings of the installed clock: seconds, whole milliseconds and the local date-time.
double time();
qint64 millisNow();
QDateTime now();

// Writes "took <ms> ms: <what>" to the debug log and returns the milliseconds since start, both by
// the installed clock.
qint64 took(qint64 startMillis, QStringView what);

} // namespace misc
