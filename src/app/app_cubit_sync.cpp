// AppCubit: the entry of a synchronisation run, the check tick and the outcome flags.
#include "app/app_cubit.h"

#include "app/spawn.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"

#include <QDebug>

QCoro::Task<void> AppCubit::autoSync(SyncRun run) {
    // One run or onboarding at a time; a second request returns at once.
    if (m_lane.busy())
        co_return;
    if (m_state.username.value_or(QString()).isEmpty() || m_state.password.value_or(QString()).isEmpty()) {
        if (run.userTriggered)
            errSnack(
                QStringLiteral("Nejprve zadejte přihlašovací údaje (Menu > Upravit přihlašovací údaje)."));
        co_return;
    }
    // The run itself (onboarding, version check, catalogue, pull and push) follows here, holding the lane.
    qDebug().noquote() << QStringLiteral("autoSync: background=%1 userTriggered=%2")
                              .arg(run.background ? QStringLiteral("true") : QStringLiteral("false"),
                                   run.userTriggered ? QStringLiteral("true") : QStringLiteral("false"));
}

void AppCubit::syncNow() {
    app::spawn(autoSync({.userTriggered = true}), QStringLiteral("AppCubit.autoSync"));
}

void AppCubit::checkTimerIsUp() {
    if (m_closed || !m_state.autoCheckVersions)
        return;
    if (m_planDay && *m_planDay != misc::fmtDbDate(misc::now()))
        app::spawn(reloadPlan(), QStringLiteral("AppCubit.reloadPlan"));
    if (m_lane.busy()) {
        qDebug().noquote() << "checkTimerIsUp: skip (sync already in progress)";
    } else if (m_editingObjednavka) {
        qDebug().noquote() << "checkTimerIsUp: skip (editing an order)";
    } else {
        qDebug().noquote() << "checkTimerIsUp";
        app::spawn(autoSync({.background = true}), QStringLiteral("AppCubit.autoSync"));
    }
}

void AppCubit::setSyncOutcome(SyncOutcome outcome) {
    const bool authError = outcome.error && outcome.authError;
    const bool internalError = outcome.error && outcome.internalError;
    const bool clearBar = !outcome.offline && !outcome.error && m_state.snack &&
                          m_state.snack->kind() == Snack::Kind::SyncErrorSnack;
    const AppState& s = m_state;
    if (s.isOffline == outcome.offline && s.syncError == outcome.error && s.syncErrorIsAuth == authError &&
        s.syncErrorIsInternal == internalError && !clearBar)
        return;
    publish({.isOffline = outcome.offline,
             .syncError = outcome.error,
             .syncErrorIsAuth = authError,
             .syncErrorIsInternal = internalError,
             .nullSnack = clearBar});
}
