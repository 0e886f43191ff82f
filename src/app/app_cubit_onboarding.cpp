// AppCubit: the boot step and onboarding, which binds this device to its user's operation log on the
// server: adopt the server's log, restore the server's backup and have it ingested, upload the local
// database for the same, or only download the catalogue.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/failure_class.h"
#include "app/spawn.h"
#include "app/sync_status.h"
#include "core/db/db.h"
#include "core/misc/clock.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Shortest time the credential check stays on screen during a foreground onboarding.
constexpr auto kPingFloor = 500ms;

const QString& checkLabel() {
    static const QString label = QStringLiteral("Kontrola přihlašovacích údajů");
    return label;
}

// Builds the backup_DB request from the DB version, the app version and the file bytes as a base64
// value.
remote::XmlRpcStruct backupUpload(const QString& version, remote::XmlRpcValue dbVersion, QByteArray bytes) {
    return remote::XmlRpcStruct{
        {QStringLiteral("DBVersion"), std::move(dbVersion)},
        {QStringLiteral("Tarvik2Version"), version},
        {QStringLiteral("DBFileData"), remote::Base64Value::fromBytes(std::move(bytes))}};
}

// The upload of a working file that a restore replaces; nobody awaits it.
QCoro::Task<void> uploadReplacedFile(std::shared_ptr<AppServer> server, remote::Credentials credentials,
                                     QString version, QByteArray bytes) {
    QCoro::Task<remote::XmlRpcValue> upload =
        server->backupDb(std::move(credentials), backupUpload(version, qint64(-1), std::move(bytes)));
    co_await std::move(upload);
}

} // namespace

// With onboarding pending and a stored login, a fresh onboarding runs as a user-triggered sync and
// any other runs as a background one. Without pending onboarding, boot only rebuilds the
// projection when it lags.
QCoro::Task<void> AppCubit::boot() {
    if (m_state.onboardPending) {
        // Without a stored login the root shows the login screen, and nothing runs.
        if (hasCredentials()) {
            const bool fresh = m_state.onboardFresh;
            const SyncRun how{.background = !fresh, .userTriggered = fresh};
            co_await autoSync(how);
        }
        co_return;
    }
    co_await bootReprojectIfStale();
}

void AppCubit::startBoot() {
    app::spawn(boot(), QStringLiteral("AppCubit.boot"));
}

// Runs only when the engine reports that the projection lags; the rebuild needs no server, its
// progress is published unfiltered, and the panels reload afterwards.
QCoro::Task<void> AppCubit::bootReprojectIfStale() {
    const QPointer<AppCubit> alive(this);
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    std::exception_ptr failure;
    try {
        if (!co_await syncEngine->needsReproject())
            co_return;
        qCDebug(app::lcApp).noquote() << "bootReproject: projection lags op-log, rebuilding (offline)";
        synchro::Progress progress = [alive](const QString& label, std::optional<double> fraction) {
            if (alive)
                alive->publish({.syncStatus = SyncStatus(label, fraction)});
        };
        co_await syncEngine->reproject(std::move(progress));
        if (!alive)
            co_return;
        co_await reloadPanely();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // A failure of the check, the rebuild or the reload shows an error bar; the status is cleared
    // in both outcomes.
    if (failure)
        errSnack(QStringLiteral("Nepodařilo se aktualizovat databázi: ") + remote::errorText(failure));
    if (m_state.syncStatus)
        publish({.nullSyncStatus = true});
}

// Returns at once when the lane is taken. Unlike autoSync, it switches the indicator on for every
// run; the status text appears only for a foreground run.
QCoro::Task<void> AppCubit::onboard(SyncRun run) {
    const QPointer<AppCubit> alive(this);
    std::optional<SyncLane::Pass> pass = m_lane.tryEnter();
    if (!pass)
        co_return;
    setSyncing(true);
    if (!run.background)
        publish({.syncStatus = SyncStatus(checkLabel())});
    const auto progressState = std::make_shared<RunProgress>();
    progressState->background = run.background;
    progressState->onboarding = true;
    const synchro::Progress progress = runProgress(progressState);
    const remote::Credentials credentials = m_state.credentials();

    std::exception_ptr failure;
    try {
        // The ping delay applies only to foreground runs.
        co_await doOnboard(credentials, progress, !run.background);
        if (!alive)
            co_return;
        setSyncOutcome({});
        // Only a completed doOnboard clears the pending and fresh flags.
        publish({.onboardPending = false, .onboardFresh = false});
        co_await reloadPanely();
        if (!alive)
            co_return;
        // Only a user-triggered run shows the success bar, with the login message of a switch or a
        // default text.
        if (run.userTriggered)
            goodSnack(m_loginMessage.value_or(QStringLiteral("Aplikace byla úspěšně aktualizována.")));
        m_loginMessage.reset();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;

    // No message bar: the outcome flags tell the root and the hold screen what happened. Onboarding
    // stays pending, and the login message waits for the next onboarding.
    if (failure) {
        const app::Failure f = app::classifyFailure(failure);
        setSyncOutcome(app::outcomeOf(f));
        switch (f.kind) {
        case app::FailureClass::Fault:
            break;
        case app::FailureClass::Offline:
            qCDebug(app::lcApp).noquote()
                << QStringLiteral("onboard: server unreachable (offline?): ") + f.text;
            break;
        case app::FailureClass::Internal:
            qCDebug(app::lcApp).noquote() << QStringLiteral("onboard: internal error: ") + f.text;
            journalSyncErrorOnce(QStringLiteral("onboard failed: ") + f.text);
            break;
        }
    }

    progressState->ended = true;
    pass.reset();
    setSyncing(false);
    if (m_state.syncStatus)
        publish({.nullSyncStatus = true});
}

// Checks the login, then picks a path. With no local data: adopt the server's log when its head is
// positive, else restore the server's backup, else download only the catalogue. With local or
// restored data: upload the database for ingest, then pull. Every completed path ends with
// markOnboarded.
QCoro::Task<void> AppCubit::doOnboard(remote::Credentials credentials, synchro::Progress progress,
                                      bool delayPing) {
    const QPointer<AppCubit> alive(this);
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    const std::shared_ptr<AppServer> server = m_server;
    const std::shared_ptr<app::Timers> timers = m_timers;
    const QString version = m_state.appVersion;

    const qint64 started = misc::millisNow();
    std::exception_ptr pingFailure;
    try {
        QCoro::Task<remote::XmlRpcValue> ping =
            server->ping(credentials, remote::XmlRpcStruct{{QStringLiteral("Tarvik2Version"), version}});
        co_await std::move(ping);
    } catch (...) {
        pingFailure = std::current_exception();
    }
    // Example: a ping answered in 120 ms waits another 380 ms; one taking 600 ms waits nothing.
    const qint64 elapsed = misc::took(started, QStringLiteral("onboard.ping: auth check"));
    // The credential check stays readable on the hold screen.
    if (delayPing && elapsed < kPingFloor.count())
        co_await app::sleepFor(timers, std::chrono::milliseconds(kPingFloor.count() - elapsed));
    // The ping failure is rethrown only after the wait, so a failed check also stays on screen for
    // the minimum.
    if (pingFailure)
        std::rethrow_exception(pingFailure);

    bool restored = false;
    if (!alive)
        co_return;
    const bool hasLocal = co_await syncEngine->hasLocalUserData();
    if (!alive)
        co_return;
    qCDebug(app::lcApp).noquote() << QStringLiteral("onboard: ping ok; hasLocalUserData=") +
                                         (hasLocal ? QStringLiteral("true") : QStringLiteral("false"));
    if (!hasLocal) {
        const qint64 head = co_await serverHeadSeq(credentials);
        if (!alive)
            co_return;
        // Adopt path: the server's log is pulled up to its head, and nothing is uploaded.
        if (head > 0) {
            qCDebug(app::lcApp).noquote()
                << QStringLiteral("onboard: ADOPT path (server already holds op-log, headSeq=%1) "
                                  "— pull only, no upload")
                       .arg(head);
            progress(catalogueSyncLabel(), std::nullopt);
            co_await fetchCatalog(progress);
            co_await syncEngine->pull(credentials, progress, head);
            co_await syncEngine->markOnboarded();
            co_return;
        }
        // A restored backup falls through to the upload path below, as data already on the device
        // does.
        restored = co_await seedFromServerBackup(credentials, progress);
        if (!alive)
            co_return;
        if (!restored) {
            qCDebug(app::lcApp).noquote()
                << "onboard: NATIVE path (server has nothing for this user) — catalog only";
            progress(catalogueSyncLabel(), std::nullopt);
            co_await fetchCatalog(progress);
            co_await syncEngine->markOnboarded();
            co_return;
        }
    }

    // The device holds the user's data, its own or just restored.
    qCDebug(app::lcApp).noquote()
        << "onboard: BACKUP+INGEST path (no server op-log yet) — get_TOS → backup_DB → pull+reproject";
    progress(catalogueSyncLabel(), std::nullopt);
    co_await fetchCatalog(progress);
    if (!alive)
        co_return;
    progress(QStringLiteral("Zálohuji data"), std::nullopt);
    co_await uploadOnboardBackup(credentials);
    if (!alive)
        co_return;
    // The head is asked for only after the upload has been answered, so the pull targets the head
    // as it stands then.
    const qint64 head = co_await serverHeadSeq(credentials);
    co_await syncEngine->pull(credentials, progress, head);
    co_await syncEngine->markOnboarded();
}

// Returns false only when the server answers with the no-backup fault; other faults and errors
// propagate and fail the onboarding.
QCoro::Task<bool> AppCubit::seedFromServerBackup(remote::Credentials credentials,
                                                 synchro::Progress progress) {
    const QString version = m_state.appVersion;
    const std::shared_ptr<AppServer> server = m_server;
    progress(QStringLiteral("Stahuji zálohu dat"), std::nullopt);
    remote::XmlRpcValue answer;
    try {
        QCoro::Task<remote::XmlRpcValue> download = server->getDbBackup(
            credentials, remote::XmlRpcStruct{{QStringLiteral("DBIVersion"), qint64(3)},
                                              {QStringLiteral("Tarvik2Version"), version}});
        answer = co_await std::move(download);
    } catch (const remote::Fault& fault) {
        if (fault.code() != remote::kNoBackupFault)
            throw;
        co_return false;
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    // Whitespace is stripped before decoding; any other invalid character aborts decoding, which
    // throws an XmlRpcError.
    const QString text = answer.asBase64().base64String().remove(whiteSpace);
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw remote::XmlRpcError(QStringLiteral("get_db_backup answer: the backup is not valid base64"));

    // The working file that the restore replaces goes to the server too, without waiting for it.
    db::OldFileCallback uploadOld = [server, credentials, version](QByteArray bytes) {
        app::spawn(uploadReplacedFile(server, credentials, version, std::move(bytes)),
                   QStringLiteral("onboard.backup_DB(-1)"));
    };
    // recoverDb gets the decoded bytes and a callback for the file it replaces; the callback
    // spawns that upload and does not await it.
    co_await DB::recoverDb(std::move(*decoded), std::move(uploadOld));
    co_return true;
}

QCoro::Task<void> AppCubit::uploadOnboardBackup(remote::Credentials credentials) {
    const QString version = m_state.appVersion;
    const std::shared_ptr<AppServer> server = m_server;
    const qint64 started = misc::millisNow();
    QByteArray bytes = co_await DB::getDBBytes();
    // Example: 1,536 bytes round to 2 KiB for the log line.
    const qint64 kib = std::llround(double(bytes.size()) / 1024.0);
    QCoro::Task<remote::XmlRpcValue> upload = server->backupDb(
        std::move(credentials), backupUpload(version, QStringLiteral("3"), std::move(bytes)));
    // The timing covers both the upload and the wait for the server's answer.
    co_await std::move(upload);
    misc::took(started, QStringLiteral("onboard.backup: backup_DB upload (%1 KiB) + server ingest").arg(kib));
}

// Reads the server's head sequence through the same version check that autoSync sends, built from
// a new engine probe.
QCoro::Task<qint64> AppCubit::serverHeadSeq(remote::Credentials credentials) {
    const QString version = m_state.appVersion;
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    const std::shared_ptr<AppServer> server = m_server;
    const qint64 started = misc::millisNow();
    const engine::SyncProbe probe = co_await syncEngine->probe();
    QCoro::Task<remote::XmlRpcValue> check =
        server->checkVersions(std::move(credentials), app::versionRequest(version, probe));
    const qint64 head = app::VersionAnswer(co_await std::move(check)).seq();
    misc::took(started, QStringLiteral("sync.headSeq: check_versions → headSeq=%1").arg(head));
    co_return head;
}
