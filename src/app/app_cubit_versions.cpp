// AppCubit: the manual version check with its catalogue and synchronisation offers, the one-call
// catalogue download, and the offer of a newer program version.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/failure_class.h"
#include "app/spawn.h"
#include "app/tos_batch.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "core/misc/version.h"

#include <QPointer>

namespace {

// Used only when maybeNotifyNewVersion is called with throttle set.
constexpr qint64 kVersionOfferQuietMicros = 1'800'000'000; // 30 minutes

} // namespace

// The steps run in this order: engine probe, version request, store the TOS check time, clear the
// sync outcome, read the local last TO id, and then the mismatch check, the bootstrap, the program
// version offer, and last the TO or sync offer. Any exception skips the remaining steps and goes
// to the classification below.
QCoro::Task<void> AppCubit::checkVersions() {
    const QPointer<AppCubit> alive(this);
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    const std::shared_ptr<AppServer> server = m_server;
    const remote::Credentials credentials = m_state.credentials();
    const QString version = m_state.appVersion;
    qCDebug(app::lcApp).noquote() << "checkVersions true";
    std::exception_ptr failure;
    try {
        const engine::SyncProbe probe = co_await syncEngine->probe();
        QCoro::Task<remote::XmlRpcValue> check =
            server->checkVersions(credentials, app::versionRequest(version, probe));
        app::VersionAnswer answer(co_await std::move(check));
        if (!alive)
            co_return;
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("XMLRPC call check_versions -> ") + answer.value().toString();
        co_await storeTOSCheckTime();
        if (!alive)
            co_return;
        // An answer from the server clears the offline and error flags before the remaining steps.
        setSyncOutcome({});

        const qint64 localLastTO = co_await DB::getLastTobjedID();
        if (!alive)
            co_return;
        const qint64 head = answer.seq();
        // When handleServerDbMismatch reports a mismatch between the server head and the probe's
        // sequence, it takes over and nothing else is offered.
        if (handleServerDbMismatch(head, probe.sinceSeq, true))
            co_return;
        const qint64 serverLastTO = answer.lastTO();
        const bool newTOs = serverLastTO > localLastTO;
        const bool newOps = head > probe.sinceSeq;
        // An empty local TO store with pending updates and stored credentials starts a
        // synchronisation directly instead of offering it.
        if (localLastTO == 0 && (newTOs || newOps) && hasCredentials()) {
            qCDebug(app::lcApp).noquote() << "checkVersions: empty DB + updates → autoSync bootstrap";
            co_await autoSync();
            co_return;
        }
        // A newer program version is offered in place of the TO or sync offers, because all of
        // them use the single snack slot.
        if (co_await checkPRG(answer))
            co_return;
        if (!alive)
            co_return;
        // New TOs are offered before new changes, so only one of the two offers appears even when
        // both are pending.
        if (newTOs)
            offerDownTO(localLastTO);
        else if (newOps)
            offerSync();
        else
            publish({.snack = Snack(Snack::Kind::Plain, QStringLiteral("Vše je již aktuální!"))});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !failure)
        co_return;

    const app::Failure f = app::classifyFailure(failure);
    setSyncOutcome(app::outcomeOf(f));
    // An offline failure shows its message and ends here. Fault and Internal failures go on to the
    // sync error snack, and Internal is also journalled once.
    switch (f.kind) {
    case app::FailureClass::Fault:
        break;
    case app::FailureClass::Offline:
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("checkVersions: server unreachable (offline?): ") + f.text;
        errSnack(remote::Remote::err2Msg(failure));
        co_return;
    case app::FailureClass::Internal:
        qCDebug(app::lcApp).noquote() << QStringLiteral("checkVersions: internal error: ") + f.text;
        journalSyncErrorOnce(QStringLiteral("checkVersions failed: ") + f.text);
        break;
    }
    if (shouldNotifySyncError(true))
        syncErrorSnack(remote::Remote::err2Msg(failure));
}

void AppCubit::startCheckVersions() {
    app::spawn(checkVersions(), QStringLiteral("AppCubit.checkVersions"));
}

void AppCubit::offerDownTO(qint64 lastId) {
    const QPointer<AppCubit> alive(this);
    // The action holds a QPointer and the TO id from the time of the offer, so a click after the
    // cubit is gone does nothing.
    SnackOptions options{.action =
                             [alive, lastId] {
                                 if (alive)
                                     app::spawn(alive->downTOSWithProgress(lastId),
                                                QStringLiteral("AppCubit.downTOS"));
                             },
                         .label = QStringLiteral("Stáhnout!")};
    publish({.snack =
                 Snack(Snack::Kind::DownTOSnack,
                       QStringLiteral("Jsou k dispozici nové transferové objednávky."), std::move(options))});
}

void AppCubit::offerSync() {
    const QPointer<AppCubit> alive(this);
    // A click starts a user-triggered run, the same as syncNow.
    SnackOptions options{.action =
                             [alive] {
                                 if (alive)
                                     app::spawn(alive->autoSync({.userTriggered = true}),
                                                QStringLiteral("AppCubit.autoSync"));
                             },
                         .label = QStringLiteral("Synchronizovat!")};
    publish({.snack = Snack(Snack::Kind::Plain, QStringLiteral("Jsou k dispozici nové změny ze serveru."),
                            std::move(options))});
}

QCoro::Task<void> AppCubit::downTOSWithProgress(qint64 lastId) {
    const QPointer<AppCubit> alive(this);
    std::unique_ptr<AppShell::Progress> dialog;
    // Without a shell there is no progress dialog, and the download runs anyway.
    if (const std::shared_ptr<AppShell> shell = m_shell) {
        QCoro::Task<std::unique_ptr<AppShell::Progress>> open =
            shell->startProgress(QStringLiteral("Stahuji Transferové Objednávky!"));
        dialog = co_await std::move(open);
    }
    if (alive)
        co_await downTOS(lastId);
    // The dialog closes when it goes out of scope, whatever downTOS did.
}

QCoro::Task<void> AppCubit::downTOS(qint64 lastId) {
    const QPointer<AppCubit> alive(this);
    // Credentials, version and server are read before any await, so the request uses the values
    // from the time of the call.
    const remote::Credentials credentials = m_state.credentials();
    const QString version = m_state.appVersion;
    const std::shared_ptr<AppServer> server = m_server;
    qCDebug(app::lcApp).noquote() << QStringLiteral("downloading TOs %1").arg(lastId);
    std::exception_ptr failure;
    try {
        QCoro::Task<remote::XmlRpcValue> call =
            server->getTos(credentials, remote::XmlRpcStruct{{QStringLiteral("LastTOId"), lastId},
                                                             {QStringLiteral("Tarvik2Version"), version}});
        const remote::XmlRpcValue answer = co_await std::move(call);
        // The batch is read from the answer and stored before success is shown; a failure in
        // either step goes to handleNetError instead.
        db::TosBatch batch = app::readTosBatch(answer);
        co_await DB::updateTOS(std::move(batch));
        if (!alive)
            co_return;
        goodSnack(QStringLiteral("Transferové objednávky aktualizovány úspěšně!"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive && failure)
        handleNetError(failure);
}

QCoro::Task<bool> AppCubit::checkPRG(app::VersionAnswer answer) {
    const std::optional<QString> server = answer.tarvikClient();
    const QString local = m_state.appVersion;
    qCDebug(app::lcApp).noquote() << QStringLiteral("check prg: server=") +
                                         server.value_or(QStringLiteral("null")) + QStringLiteral(" local=") +
                                         local;
    // No advertised version, or one equal to the local version, offers nothing and returns false.
    if (!server || *server == local)
        co_return false;
    const int c = misc::cmpVersion(local, *server);
    // When cmpVersion reports a tie between strings that differ, plain string comparison decides;
    // a local version that comes out as newer suppresses the offer.
    if (c > 0 || (c == 0 && local > *server)) {
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("check prg: local version (%1) is newer than server broadcast (%2) "
                              "— suppressing update prompt")
                   .arg(local, *server);
        co_return false;
    }
    // Only an https address is opened; anything else asks for a manual update.
    const std::optional<QString> link = answer.updateLink();
    // A missing link, or one that httpsLink rejects, leads to the manual-update message.
    const std::optional<QUrl> url = link ? app::httpsLink(*link) : std::nullopt;
    if (url) {
        const QPointer<AppCubit> alive(this);
        SnackOptions options{.action =
                                 [alive, address = *url] {
                                     // The shell is checked again at click time because it can be
                                     // gone by then.
                                     if (alive && alive->m_shell)
                                         alive->m_shell->openUrl(address);
                                 },
                             .label = QStringLiteral("Aktualizovat!")};
        publish({.snack = Snack(Snack::Kind::DownPRGSnack,
                                QStringLiteral("Je k dispozici nová verze programu."), std::move(options))});
    } else {
        publish({.snack = Snack(Snack::Kind::DownPRGSnack,
                                QStringLiteral("Je k dispozici nová verze programu; aktualizujte manuálně, "
                                               "nebo kontaktujte administrátora!"))});
    }
    co_return true;
}

QCoro::Task<bool> AppCubit::maybeNotifyNewVersion(app::VersionAnswer answer, bool throttle) {
    const QPointer<AppCubit> alive(this);
    // With throttle set, a call within the quiet period after the last offer returns false without
    // asking. The timestamp is recorded only when an offer was actually shown, so checks that
    // found nothing to offer do not delay the next one.
    if (throttle && m_lastVersionOffer &&
        misc::clock().nowMicros() - *m_lastVersionOffer < kVersionOfferQuietMicros)
        co_return false;
    const bool offered = co_await checkPRG(std::move(answer));
    if (offered && alive)
        m_lastVersionOffer = misc::clock().nowMicros();
    co_return offered;
}
