#pragma once

#include <QDateTime>
#include <QStringView>

#include <atomic>

namespace misc {

// The source of "now" for everything that decides behaviour by time. Tests install their own.
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since 1970.
    virtual qint64 nowMicros() const = 0;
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
    void advanceMillis(qint64 ms) { m_micros.fetch_add(ms * 1000); }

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

// Now in seconds since 1970.
double time();
// Now in whole milliseconds since 1970.
qint64 millisNow();
// Now as a local date-time.
QDateTime now();

// Writes "took <ms> ms: <what>" to the debug log and returns the milliseconds since start.
qint64 took(qint64 startMillis, QStringView what);

} // namespace misc
