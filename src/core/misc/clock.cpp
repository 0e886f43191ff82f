/*
 * Derives milliseconds, seconds and date-times from each clock's microsecond reading. It also
 * holds an atomic pointer to the installed clock, which the free functions read, falling back to
 * the system clock.
 */
#include "core/misc/clock.h"

#include "core/misc/logging.h"

namespace misc {

namespace {

const SystemClock systemClock;
// Null means that the system clock is in use.
std::atomic<const Clock*> installed{nullptr};

} // namespace

qint64 Clock::millisNow() const {
    const qint64 micros = nowMicros();
    // Floor division: 1500 µs gives 1 ms, and -1500 µs gives -2 ms rather than the -1 that plain
    // division would give.
    return micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
}

double Clock::seconds() const {
    return double(nowMicros()) / 1'000'000.0;
}

QDateTime Clock::now() const {
    return QDateTime::fromMSecsSinceEpoch(millisNow());
}

std::chrono::milliseconds Clock::since(qint64 startMillis) const {
    return std::chrono::milliseconds(millisNow() - startMillis);
}

qint64 SystemClock::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

const Clock& clock() {
    const Clock* c = installed.load();
    return c ? *c : systemClock;
}

void setClock(const Clock* clock) {
    installed.store(clock);
}

ScopedClock::ScopedClock(const Clock& clock)
    : m_previous(installed.exchange(&clock)) {}

ScopedClock::~ScopedClock() {
    installed.store(m_previous);
}

double time() {
    return clock().seconds();
}

qint64 millisNow() {
    return clock().millisNow();
}

QDateTime now() {
    return clock().now();
}

qint64 took(qint64 startMillis, QStringView what) {
    const qint64 elapsed = clock().since(startMillis).count();
    qCDebug(lcMisc).noquote() << QStringLiteral("took %1 ms: %2").arg(elapsed).arg(what);
    return elapsed;
}

} // namespace misc
