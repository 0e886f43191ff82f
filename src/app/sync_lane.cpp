#include "app/sync_lane.h"

#include <QCoreApplication>
#include <QMetaObject>

SyncLane::Pass::~Pass() {
    if (m_lane)
        m_lane->leave();
}

SyncLane::Pass SyncLane::Entry::await_resume() {
    // A waiter that is resumed has been handed the lane by leave().
    m_lane.m_busy = true;
    return Pass(&m_lane);
}

std::optional<SyncLane::Pass> SyncLane::tryEnter() {
    if (m_busy)
        return std::nullopt;
    m_busy = true;
    return Pass(this);
}

void SyncLane::leave() {
    if (m_waiters.empty()) {
        m_busy = false;
        return;
    }
    // The lane stays held and goes to the first waiter, resumed from the event loop rather than
    // inside the code that let go of it.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
