#include "core/misc/clock.h"

#include <QDebug>

#include <chrono>

namespace misc {

namespace {

const SystemClock systemClock;
std::atomic<const Clock*> installed{nullptr};

} // namespace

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
    return double(clock().nowMicros()) / 1'000'000.0;
}

qint64 millisNow() {
    const qint64 micros = clock().nowMicros();
    // Whole milliseconds, rounded down also before 1970.
    return micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
}

QDateTime now() {
    return QDateTime::fromMSecsSinceEpoch(millisNow());
}

qint64 took(qint64 startMillis, QStringView what) {
    const qint64 elapsed = millisNow() - startMillis;
    qDebug().noquote() << QStringLiteral("took %1 ms: %2").arg(elapsed).arg(what);
    return elapsed;
}

} // namespace misc
