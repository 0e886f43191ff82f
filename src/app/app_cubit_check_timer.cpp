// AppCubit: the check timer that runs the background synchronisation.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {

// Delay of the first tick after setup, used only once the first help was shown.
constexpr auto kFirstTick = 2s;
constexpr auto kTickEvery = 20s;

} // namespace

// Replaces any running periodic timer, then arms a 20 s periodic tick, plus a 2 s single tick once
// the first help was shown. Both call checkTimerIsUp through a QPointer, so no tick reaches a
// destroyed cubit.
void AppCubit::setupCheckTimer() {
    qCDebug(app::lcApp).noquote() << "setupCheckTimer";
    cancelCheckTimerIfRunning();
    const QPointer<AppCubit> alive(this);
    auto tick = [alive] {
        if (alive)
            alive->checkTimerIsUp();
    };
    if (m_state.firstHelpShown)
        m_firstTick = m_timers->singleShot(kFirstTick, tick);
    m_checkTimer = m_timers->periodic(kTickEvery, tick);
}

void AppCubit::cancelCheckTimerIfRunning() {
    if (m_checkTimer) {
        qCDebug(app::lcApp).noquote() << "cancelCheckTimer()";
        m_checkTimer.reset();
    }
}

void AppCubit::onShowcaseFinished() {
    app::guardEntry(QStringLiteral("AppCubit.onShowcaseFinished"), [&] {
        if (m_state.autoCheckVersions && m_state.firstHelpShown && !m_checkTimer)
            setupCheckTimer();
    });
}

// Each tick stops the timer when automatic checks are off, and reloads the plan when the stored
// plan day is not today. It then starts a background sync unless the lane is busy or an order is
// being edited.
void AppCubit::checkTimerIsUp() {
    if (m_closed)
        return;
    if (!m_state.autoCheckVersions) {
        cancelCheckTimerIfRunning();
        return;
    }
    if (m_planDay && *m_planDay != misc::fmtDbDate(misc::now()))
        app::spawn(reloadPlan(), QStringLiteral("AppCubit.reloadPlan"));
    if (m_lane.busy()) {
        qCDebug(app::lcApp).noquote() << "checkTimerIsUp: skip (sync already in progress)";
    } else if (m_editingObjednavka) {
        qCDebug(app::lcApp).noquote() << "checkTimerIsUp: skip (editing an order)";
    } else {
        qCDebug(app::lcApp).noquote() << "checkTimerIsUp";
        app::spawn(autoSync({.background = true}), QStringLiteral("AppCubit.autoSync"));
    }
}
