#include "app/sync_lane.h"

#include <QCoreApplication>
#include <QMetaObject>

SyncLane::Pass::~Pass() {
    if (m_state)
        leave(m_state);
}

SyncLane::Pass SyncLane::Entry::await_resume() {
    // A waiter that is resumed has been handed the lane by leave().
    m_state->busy = true;
    return Pass(m_state);
}

std::optional<SyncLane::Pass> SyncLane::tryEnter() {
    if (m_state->busy)
        return std::nullopt;
    m_state->busy = true;
    return Pass(m_state);
}

void SyncLane::leave(const std::shared_ptr<State>& state) {
    if (state->waiters.empty()) {
        state->busy = false;
        return;
    }
    // The lane stays held and goes to the first waiter, resumed from the event loop rather than
    // inside the code that let go of it.
    const std::coroutine_handle<> next = state->waiters.front();
    state->waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
