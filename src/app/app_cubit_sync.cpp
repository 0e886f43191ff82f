// AppCubit: the user's request of a synchronisation run and the outcome flags.
#include "app/app_cubit.h"

#include "app/spawn.h"

void AppCubit::syncNow() {
    // Unlike automatic runs, this one passes userTriggered, and autoSync receives that flag.
    app::spawn(autoSync({.userTriggered = true}), QStringLiteral("AppCubit.autoSync"));
}

void AppCubit::setSyncOutcome(SyncOutcome outcome) {
    // The auth and internal flags count only when an error is reported, so a stale flag without an
    // error is published as false.
    const bool authError = outcome.error && outcome.authError;
    const bool internalError = outcome.error && outcome.internalError;
    // The sync error snack is removed only by an outcome that is both online and error-free; any
    // other snack is left in place.
    const bool clearBar = !outcome.offline && !outcome.error && m_state.snack &&
                          m_state.snack->kind() == Snack::Kind::SyncErrorSnack;
    const AppState& s = m_state;
    // When every flag already matches and no snack needs removing, nothing is published.
    if (s.isOffline == outcome.offline && s.syncError == outcome.error && s.syncErrorIsAuth == authError &&
        s.syncErrorIsInternal == internalError && !clearBar)
        return;
    publish({.isOffline = outcome.offline,
             .syncError = outcome.error,
             .syncErrorIsAuth = authError,
             .syncErrorIsInternal = internalError,
             .nullSnack = clearBar});
}
