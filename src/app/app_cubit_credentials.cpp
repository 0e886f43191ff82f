// AppCubit: the first login, the change of login with a switch of user, and the password reset.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/failure_class.h"
#include "app/net_error.h"
#include "app/spawn.h"
#include "app/user_switch.h"
#include "core/db/db.h"

#include <QPointer>

// While editing is on, shouldNotifySyncError returns false; turning it on also removes a
// sync-error bar already shown, but leaves other bar kinds in place.
void AppCubit::setCredentialsEditing(bool on) {
    app::guardEntry(QStringLiteral("AppCubit.setCredentialsEditing"), [&] {
        m_credentialsEditing = on;
        if (on && m_state.snack && m_state.snack->kind() == Snack::Kind::SyncErrorSnack)
            publish({.nullSnack = true});
    });
}

// Reads the stored user name and password digest, publishes them, and then either starts a fresh
// onboarding or runs one check tick at once.
QCoro::Task<void> AppCubit::refreshCredentials() {
    const QPointer<AppCubit> alive(this);
    qCDebug(app::lcApp).noquote() << "refresh creds";
    auto readUser = DB::getOption(QStringLiteral("Username"));
    const std::optional<QString> username = co_await std::move(readUser);
    auto readDigest = DB::getOption(QStringLiteral("PassSha512"));
    const std::optional<QString> password = co_await std::move(readDigest);
    if (!alive)
        co_return;
    publish({.username = username, .password = password});
    const AppState& s = m_state;
    // A pending fresh onboarding with both values present starts as a user-triggered sync, which
    // autoSync hands to onboard.
    if (s.onboardPending && s.onboardFresh && !s.username.value_or(QString()).isEmpty() &&
        !s.password.value_or(QString()).isEmpty()) {
        app::spawn(autoSync({.userTriggered = true}), QStringLiteral("AppCubit.autoSync"));
        co_return;
    }
    // Otherwise, when automatic checks are on, one tick runs now instead of waiting for the timer.
    if (s.autoCheckVersions && s.firstHelpShown)
        checkTimerIsUp();
}

// Returns true once the new login is stored. Only a different user name counts as a switch; a new
// password for the same name skips the lane, the push and the data switch.
QCoro::Task<bool> AppCubit::changeCredentials(QString name, QString password) {
    const QPointer<AppCubit> alive(this);
    const remote::Credentials old = m_state.credentials();
    const bool otherUser = name != m_state.username.value_or(QString());
    const QString digest = DB::hashPassword(password);
    const remote::Credentials fresh(name, digest);
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    const std::shared_ptr<AppServer> server = m_server;

    // A switch waits for a running synchronisation or onboarding, and nothing of the kind starts
    // until the old user's data have made way for the new login.
    std::optional<SyncLane::Pass> pass;
    if (otherUser) {
        // Waits for the lane rather than trying it, so a running sync or onboarding finishes
        // first; the pass is then held across the push, the ping and the store.
        pass.emplace(co_await m_lane.enter());
        if (!alive)
            co_return false;
        std::exception_ptr failure;
        try {
            synchro::Progress noProgress;
            // The old user's pending operations are pushed with the old credentials before
            // anything is replaced; on failure the switch is refused and the pass is released when
            // the coroutine returns.
            auto push = syncEngine->push(old, std::move(noProgress));
            co_await std::move(push);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return false;
        if (failure) {
            qCDebug(app::lcApp).noquote()
                << QStringLiteral("changeCredentials: push failed: ") + remote::errorText(failure);
            // A Fault gets the credential wording; any other failure gets the offline wording.
            errSnack(
                app::classifyFailure(failure).kind == app::FailureClass::Fault
                    ? QStringLiteral("Nelze přepnout uživatele: data stávajícího uživatele se nepodařilo "
                                     "odeslat (přihlašovací údaje).")
                    : QStringLiteral("Nelze přepnout uživatele: data stávajícího uživatele nebyla odeslána "
                                     "(jste offline?). Zkuste to znovu online."));
            co_return false;
        }
    }

    std::exception_ptr failure;
    try {
        remote::XmlRpcStruct params{{QStringLiteral("Tarvik2Version"), m_state.appVersion}};
        // The new credentials are tried with a ping before anything is stored. A failure stores
        // nothing and sets the outcome flags instead of a bar, journalling only internal errors.
        auto ping = server->ping(fresh, std::move(params));
        co_await std::move(ping);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    if (failure) {
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("changeCredentials: ping failed: ") + remote::errorText(failure);
        const app::Failure f = app::classifyFailure(failure);
        setSyncOutcome(app::outcomeOf(f));
        if (f.kind == app::FailureClass::Internal)
            journalSyncErrorOnce(QStringLiteral("changeCredentials failed: ") + f.text);
        co_return false;
    }

    // A switch replaces the user's data through switchUserData with the digest; the same user only
    // saves the name and the entered password.
    auto store = otherUser ? app::switchUserData(name, digest) : DB::saveCredentials(name, password);
    co_await std::move(store);
    if (!alive)
        co_return false;
    // The pass is released only after the store, so no sync runs on the old data; releasing it
    // before commitUserSwitch is spawned lets that run take the lane.
    pass.reset();
    setSyncOutcome({});

    // A switch marks onboarding pending and fresh, shows the credential check status, and keeps a
    // login message that onboard shows on success.
    if (otherUser) {
        publish({.username = name,
                 .password = digest,
                 .syncStatus = SyncStatus(QStringLiteral("Kontrola přihlašovacích údajů")),
                 .onboardPending = true,
                 .onboardFresh = true});
        m_loginMessage = QStringLiteral("Přihlášeno jako \"") + name + QStringLiteral("\".");
        app::spawn(commitUserSwitch(), QStringLiteral("AppCubit.commitUserSwitch"));
        co_return true;
    }
    publish({.username = name, .password = digest});
    if (m_state.onboardPending && m_state.onboardFresh)
        app::spawn(autoSync({.userTriggered = true}), QStringLiteral("AppCubit.autoSync"));
    co_return true;
}

// Reloads the panels for the new user, then runs a user-triggered sync, which goes to onboard
// because the switch left onboarding pending.
QCoro::Task<void> AppCubit::commitUserSwitch() {
    const QPointer<AppCubit> alive(this);
    co_await reloadPanely();
    if (!alive)
        co_return;
    const SyncRun run{.userTriggered = true};
    auto sync = autoSync(run);
    co_await std::move(sync);
}

QCoro::Task<void> AppCubit::resetPW(QString name) {
    const QPointer<AppCubit> alive(this);
    qCDebug(app::lcApp).noquote() << "resetPW";
    const std::shared_ptr<AppServer> server = m_server;
    std::exception_ptr failure;
    try {
        remote::XmlRpcStruct params{{QStringLiteral("Tarvik2Version"), m_state.appVersion}};
        auto reset = server->resetPassword(name, std::move(params));
        co_await std::move(reset);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        // A bad-login fault is shown as an invalid user name instead of the default message.
        handleNetError(failure, {{remote::kBadLoginFault, QStringLiteral("Neplatné uživatelské jméno.")}});
        co_return;
    }
    goodSnack(QStringLiteral("Úspěch! Pro reset hesla pokračujte podle pokynů v e-mailu."), Snack::kLong);
}

void AppCubit::startRefreshCredentials() {
    app::spawn(refreshCredentials(), QStringLiteral("AppCubit.refreshCredentials"));
}

namespace {

// Emits credentialsChangeFinished with false when the change threw, then rethrows so that spawn
// still sees the failure.
QCoro::Task<void> changeAndAnswer(QPointer<AppCubit> cubit, QString name, QString password) {
    bool changed = false;
    std::exception_ptr failure;
    try {
        auto change = cubit->changeCredentials(std::move(name), std::move(password));
        changed = co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    if (cubit)
        emit cubit->credentialsChangeFinished(changed);
    if (failure)
        std::rethrow_exception(failure);
}

// resetPW catches the server call's failure itself, so the finished signal follows a failed reset
// as well.
QCoro::Task<void> resetAndAnswer(QPointer<AppCubit> cubit, QString name) {
    auto reset = cubit->resetPW(std::move(name));
    co_await std::move(reset);
    if (cubit)
        emit cubit->resetPWFinished();
}

} // namespace

void AppCubit::startChangeCredentials(const QString& name, const QString& password) {
    app::spawn(changeAndAnswer(this, name, password), QStringLiteral("AppCubit.changeCredentials"));
}

void AppCubit::startResetPW(const QString& name) {
    app::spawn(resetAndAnswer(this, name), QStringLiteral("AppCubit.resetPW"));
}
