// AppCubit: one synchronisation run, the catalogue download, the stop on a shorter server log, the
// indicator, the rules of sync-error bars and the journal lines of failed runs.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/failure_class.h"
#include "app/root_error.h"
#include "app/spawn.h"
#include "app/sync_status.h"
#include "app/tos_batch.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "core/oplog/number_text.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Minimum time the syncing indicator stays on once switched on; setSyncing delays the switch-off
// by whatever part of it is left.
constexpr auto kIndicatorMinimum = 900ms;
// Quiet period after the user acknowledges a sync-error bar, in microseconds to match
// misc::clock().nowMicros(); within it, runs the user did not start show no new bar under the same
// login.
constexpr qint64 kSyncErrorQuietMicros = 1'800'000'000; // 30 minutes
// Number of catalogue entries asked of getTos in one request.
constexpr qint64 kCatalogueBatch = 25;

// Writes `text` into the journal; where the journal cannot be written (the database takes no
// writes), the root error handler sends the text itself to the server.
QCoro::Task<void> journalOrReport(QString text) {
    bool written = false;
    try {
        auto write = DB::pushIntoJournal(text);
        co_await std::move(write);
        written = true;
    } catch (...) {
    }
    if (!written)
        app::reportRootError(std::make_exception_ptr(std::runtime_error(text.toStdString())),
                             QStringLiteral("AppCubit.journalSyncErrorOnce"));
}

} // namespace

// Builds the progress callback handed to the engine and the catalogue download. It holds the
// shared RunProgress, so the run can later widen what it shows or end it. It also holds a
// QPointer, so updates after the cubit is gone are dropped.
synchro::Progress AppCubit::runProgress(std::shared_ptr<RunProgress> run) {
    const QPointer<AppCubit> alive(this);
    return [alive, run](const QString& label, std::optional<double> fraction) {
        // Updates that arrive after the run set ended are dropped, so a late callback cannot bring
        // back the status that the run's end cleared.
        if (!alive || run->ended)
            return;
        if (run->background) {
            // A background run shows only what takes long; a background onboarding all but the
            // credential check.
            const bool shown = run->onboarding ? label != QStringLiteral("Kontrola přihlašovacích údajů")
                                               : label == synchro::projectionLabel() ||
                                                     (run->bigCatalogue && label == catalogueSyncLabel());
            if (!shown)
                return;
        }
        alive->publish({.syncStatus = SyncStatus(label, fraction)});
    };
}

// Both the user name and the stored password must be present and non-empty; an absent value counts
// as empty.
bool AppCubit::hasCredentials() const {
    return !m_state.username.value_or(QString()).isEmpty() && !m_state.password.value_or(QString()).isEmpty();
}

QCoro::Task<void> AppCubit::autoSync(SyncRun run) {
    const QPointer<AppCubit> alive(this);
    // A request that arrives while another run holds the lane is dropped, not queued.
    if (m_lane.busy())
        co_return;
    if (!hasCredentials()) {
        if (run.userTriggered)
            errSnack(
                QStringLiteral("Nejprve zadejte přihlašovací údaje (Menu > Upravit přihlašovací údaje)."));
        co_return;
    }
    // While onboarding is pending, the normal pull and push never run: the request goes to onboard
    // instead, and returns here whether onboard ran or not.
    if (m_state.onboardPending) {
        // The background tick never starts a fresh onboarding; the user, boot or a switch of user does.
        if (!m_state.onboardFresh || run.userTriggered)
            co_await onboard(run);
        co_return;
    }

    // The busy check above comes first, so this run takes the lane; the pass is held until the
    // failure handling is done, which keeps ticks and other runs out meanwhile.
    std::optional<SyncLane::Pass> pass = m_lane.tryEnter();
    bool indicator = false;
    // A run the user started shows the indicator at once; other runs switch it on only once the
    // version answer shows there is work.
    if (run.userTriggered) {
        setSyncing(true);
        indicator = true;
    }
    if (!run.background)
        publish({.syncStatus = SyncStatus(QStringLiteral("Synchronizuji…"))});
    const auto progressState = std::make_shared<RunProgress>();
    progressState->background = run.background;
    const synchro::Progress progress = runProgress(progressState);
    // Credentials, version, engine and server are copied before the first suspension, so the run
    // keeps the values of its start even if the cubit changes them meanwhile.
    const remote::Credentials credentials = m_state.credentials();
    const QString version = m_state.appVersion;
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    const std::shared_ptr<AppServer> server = m_server;

    bool succeeded = false;
    std::optional<app::VersionAnswer> answer;
    bool newTOs = false;
    QStringList newNames;
    PullCount pulled;
    int pushed = 0;
    std::exception_ptr failure;
    try {
        const engine::SyncProbe probe = co_await syncEngine->probe();
        QCoro::Task<remote::XmlRpcValue> check =
            server->checkVersions(credentials, app::versionRequest(version, probe));
        answer.emplace(co_await std::move(check));
        if (!alive)
            co_return;
        // The check time is stored as soon as the version check answers and before the mismatch
        // check, so a run stopped by a mismatch still records it.
        co_await storeTOSCheckTime();

        const qint64 serverLastTO = answer->lastTO();
        const qint64 localLastTO = co_await DB::getLastTobjedID();
        const qint64 head = answer->seq();
        if (!alive)
            co_return;
        // A server head below the client's since-sequence stops the run here, with no catalogue,
        // pull or push; succeeded stays false, so the tail only clears the indicator and the
        // status.
        if (!handleServerDbMismatch(head, probe.sinceSeq, run.userTriggered)) {
            // Example: server last TO 120 and local 110 give a gap of 10, which is more than 4.
            // The download then counts as big: its progress shows even in a background run,
            // starting at fraction 0.
            progressState->bigCatalogue = serverLastTO - localLastTO > 4;
            // A local last TO of 0 fetches the catalogue even when the server reports nothing
            // newer.
            const bool catalogue = serverLastTO > localLastTO || localLastTO == 0;
            if (!indicator) {
                // A background run with nothing to do never shows the indicator.
                const bool work = head > probe.sinceSeq || catalogue || co_await syncEngine->hasUnpushed();
                if (!alive)
                    co_return;
                if (work) {
                    setSyncing(true);
                    indicator = true;
                }
            }
            if (catalogue) {
                // A small download publishes the label without a fraction, a big one with 0.0; a
                // background run publishes it only when the download is big.
                if (!run.background || progressState->bigCatalogue)
                    publish({.syncStatus = SyncStatus(catalogueSyncLabel(), progressState->bigCatalogue
                                                                                ? std::optional<double>(0.0)
                                                                                : std::nullopt)});
                co_await fetchCatalog(progress, serverLastTO);
                // New names are read against the last TO from before the download, so only entries
                // this download brought are listed.
                newTOs = co_await DB::getLastTobjedID() > localLastTO;
                if (newTOs)
                    newNames = co_await DB::getNewTobjedNames(localLastTO);
            }
            pulled = co_await syncEngine->pull(credentials, progress, head);
            pushed = co_await syncEngine->push(credentials, progress);
            // When the push sent anything, a second pull without a head target follows, and its
            // counts are added to the first one's.
            if (pushed > 0) {
                const PullCount again = co_await syncEngine->pull(credentials, progress, std::nullopt);
                pulled.received += again.received;
                pulled.stored += again.stored;
            }
            if (!alive)
                co_return;
            // The outcome is cleared only after pull and push both finished, so a step that throws
            // leaves it to the failure branch.
            setSyncOutcome({});
            succeeded = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;

    if (failure) {
        // classifyFailure sorts the exception into Fault, Offline or Internal; each kind below
        // chooses between a bar, a debug line and a journal line.
        const app::Failure f = app::classifyFailure(failure);
        // A wrong user name or password says so on the screens, as onboarding does.
        setSyncOutcome(app::outcomeOf(f));
        switch (f.kind) {
        case app::FailureClass::Fault:
            // A fault shows a sync-error bar only when shouldNotifySyncError allows it, so an
            // acknowledged error does not return on every background tick.
            if (shouldNotifySyncError(run.userTriggered))
                syncErrorSnack(remote::Remote::err2Msg(failure));
            break;
        case app::FailureClass::Offline:
            // An unreachable server only logs in a background run; a foreground run shows the
            // network error bar through handleNetError.
            if (run.background)
                qCDebug(app::lcApp).noquote()
                    << QStringLiteral("autoSync(background): server unreachable (offline?): ") + f.text;
            else
                handleNetError(failure);
            break;
        case app::FailureClass::Internal:
            qCDebug(app::lcApp).noquote() << QStringLiteral("autoSync: internal error: ") + f.text;
            // Internal errors are journalled once per distinct text and shown under the same rule
            // as faults.
            journalSyncErrorOnce(QStringLiteral("autoSync failed: ") + f.text);
            if (shouldNotifySyncError(run.userTriggered))
                syncErrorSnack(remote::Remote::err2Msg(failure));
            break;
        }
    }

    // Ending the progress before the status is cleared keeps late progress callbacks from
    // publishing a status afterwards.
    progressState->ended = true;
    pass.reset();
    if (indicator)
        setSyncing(false);
    if (m_state.syncStatus)
        publish({.nullSyncStatus = true});
    // Failed runs end here, without reloading panels or showing a result bar.
    if (!succeeded)
        co_return;

    // Only what this run newly stored counts as received: our own operations coming back after the
    // push do not.
    const int received = pulled.stored;
    // Example: a background run that stored 0 changes only refreshes the unsynced flag, while a
    // user-triggered run that stored 0 still reloads the panels.
    if (run.background && received < 1)
        co_await refreshUnsyncedFlag();
    else
        co_await reloadPanely();
    if (!alive)
        co_return;
    // New catalogue entries end the run with a sticky bar, and the version notice and the done bar
    // are skipped.
    if (newTOs) {
        QString text = QStringLiteral("Byly staženy nové transferové objednávky");
        if (!newNames.isEmpty())
            text += QStringLiteral(": ") + newNames.join(QStringLiteral(", "));
        text += QLatin1Char('.');
        publish({.snack = Snack(Snack::Kind::StickySnack, std::move(text))});
        co_return;
    }
    // maybeNotifyNewVersion is told whether the run was not user-triggered; a true result ends the
    // run without the done bar.
    if (answer && co_await maybeNotifyNewVersion(*answer, !run.userTriggered))
        co_return;
    if (!alive || run.background)
        co_return;
    QString done = QStringLiteral("Synchronizace dokončena.");
    // Example: 3 stored and 2 pushed appends both counts; 0 and 0 leave only the plain text.
    if (received >= 1)
        done += QStringLiteral(" Přijato %1 změn.").arg(received);
    if (pushed >= 1)
        done += QStringLiteral(" Odesláno %1 změn.").arg(pushed);
    goodSnack(std::move(done));
}

// Downloads the catalogue in batches of kCatalogueBatch, starting after the local last TO, until a
// batch brings no higher last TO; serverLastTO only drives the progress fraction.
QCoro::Task<void> AppCubit::fetchCatalog(synchro::Progress progress, qint64 serverLastTO) {
    // Only values of the holder taken now: the download goes on even if the holder goes away.
    const remote::Credentials credentials = m_state.credentials();
    const QString version = m_state.appVersion;
    const std::shared_ptr<AppServer> server = m_server;
    const qint64 start = co_await DB::getLastTobjedID();
    // A serverLastTO of 0 is first looked up with a version check that carries only the app
    // version.
    if (serverLastTO == 0) {
        QCoro::Task<remote::XmlRpcValue> check = server->checkVersions(
            credentials, remote::XmlRpcStruct{{QStringLiteral("Tarvik2Version"), version}});
        serverLastTO = app::VersionAnswer(co_await std::move(check)).lastTO();
    }
    const qint64 started = misc::millisNow();
    int batches = 0;
    qint64 last = start;
    // The loop always asks for at least one batch, even when the local catalogue already reaches
    // serverLastTO.
    for (;;) {
        remote::XmlRpcStruct request{{QStringLiteral("LastTOId"), last},
                                     {QStringLiteral("batchsize"), kCatalogueBatch},
                                     {QStringLiteral("Tarvik2Version"), version}};
        QCoro::Task<remote::XmlRpcValue> call = server->getTos(credentials, std::move(request));
        const remote::XmlRpcValue answer = co_await std::move(call);
        db::TosBatch batch = app::readTosBatch(answer);
        co_await DB::updateTOS(std::move(batch));
        // The last TO is read back from the database after each stored batch; it drives both the
        // progress and the end test.
        const qint64 now = co_await DB::getLastTobjedID();
        if (serverLastTO > 0 && progress)
            progress(catalogueSyncLabel(), std::clamp(double(now) / double(serverLastTO), 0.0, 1.0));
        ++batches;
        // A batch that brings no newer catalogue ends the download, also one of a server that keeps
        // answering the same batch.
        if (last >= now)
            break;
        last = now;
    }
    const qint64 end = co_await DB::getLastTobjedID();
    // took logs the time since started, together with the starting TO, the batch count and the
    // final TO.
    misc::took(started, QStringLiteral("sync.tos: get_TOS batched from TO %1 (%2 batch(es)) → TO %3")
                            .arg(start)
                            .arg(batches)
                            .arg(end));
}

// Example: since 50 and head 40 write a journal line, set the error outcome, may show a bar, and
// return true. A head of 0, or a head of 50 or more, returns false and does nothing else.
bool AppCubit::handleServerDbMismatch(qint64 head, qint64 since, bool userTriggered) {
    if (head < 1 || head >= since)
        return false;
    qCDebug(app::lcApp).noquote() << QStringLiteral(
                                         "sync: SERVER DB MISMATCH client since_seq=%1 > server head_seq=%2")
                                         .arg(since)
                                         .arg(head);
    journalSyncErrorOnce(
        QStringLiteral(
            "server DB mismatch: client since_seq=%1 > server head_seq=%2 (server=%3) — sync aborted")
            .arg(since)
            .arg(head)
            .arg(m_server->address().toString()));
    setSyncOutcome({.error = true});
    if (shouldNotifySyncError(userTriggered))
        syncErrorSnack(QStringLiteral("Data v aplikaci neodpovídají serveru, synchronizace byla pozastavena. "
                                      "Kontaktujte prosím administrátora."));
    return true;
}

// Switching on records the start time and cancels a pending delayed switch-off, so a run starting
// within the minimum keeps the indicator on; publishing happens only on a change.
void AppCubit::setSyncing(bool on) {
    const qint64 now = misc::clock().nowMicros();
    if (on) {
        m_syncingSince = now;
        m_syncingOffTimer.reset();
        if (!m_state.isSyncing)
            publish({.isSyncing = true});
        return;
    }
    // Example: on at 0 and off at 300 ms leave 600 ms, so a single-shot timer switches it off
    // later; off at 1.2 s switches it off now. Without a recorded start, elapsed is 0 and the full
    // 900 ms applies.
    const auto elapsed = std::chrono::microseconds(now - m_syncingSince.value_or(now));
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(kIndicatorMinimum - elapsed);
    if (remaining.count() > 0) {
        // Stays on at least 900 ms.
        const QPointer<AppCubit> alive(this);
        m_syncingOffTimer = m_timers->singleShot(remaining, [alive] {
            // The timer checks again that the cubit is alive, not closed and still showing the
            // indicator before it publishes.
            if (alive && !alive->m_closed && alive->m_state.isSyncing)
                alive->publish({.isSyncing = false});
        });
        return;
    }
    if (m_state.isSyncing)
        publish({.isSyncing = false});
}

// A text already in m_journaledSyncErrors is skipped; the journal write is spawned and not
// awaited.
void AppCubit::journalSyncErrorOnce(const QString& text) {
    if (m_journaledSyncErrors.contains(text))
        return;
    m_journaledSyncErrors.insert(text);
    app::spawn(journalOrReport(text), QStringLiteral("AppCubit.journalSyncErrorOnce"));
}

// Joins the user name and the stored password with a space, so a change of either counts as
// another login for the acknowledgement.
QString AppCubit::credsKey() const {
    return m_state.username.value_or(QString()) + QLatin1Char(' ') + m_state.password.value_or(QString());
}

// Rules in order: never while credentials are being edited. Always for a user-triggered run, when
// nothing was acknowledged, or when the login changed since. Otherwise only after the quiet
// period. Example: an acknowledgement 10 minutes ago gives 600,000,000 µs, below 1,800,000,000, so
// no bar.
bool AppCubit::shouldNotifySyncError(bool userTriggered) const {
    if (m_credentialsEditing)
        return false;
    if (userTriggered || !m_syncErrorAckAt || m_syncErrorAckKey != credsKey())
        return true;
    return misc::clock().nowMicros() - *m_syncErrorAckAt >= kSyncErrorQuietMicros;
}

// Records when, and under which login, the user dismissed a sync-error bar; shouldNotifySyncError
// reads both values.
void AppCubit::ackSyncError() {
    app::guardEntry(QStringLiteral("AppCubit.ackSyncError"), [&] {
        m_syncErrorAckAt = misc::clock().nowMicros();
        m_syncErrorAckKey = credsKey();
    });
}

QCoro::Task<void> AppCubit::storeTOSCheckTime() {
    std::string seconds;
    // The TOSCheckTime option holds the shortest text form of the double returned by misc::time().
    synchro::appendShortestDouble(seconds, misc::time());
    auto write = DB::setOption(QStringLiteral("TOSCheckTime"), QString::fromStdString(seconds));
    co_await std::move(write);
}

void AppCubit::syncErrorSnack(QString text) {
    // Sync-error bars have their own kind, which setCredentialsEditing removes when editing
    // starts.
    publish({.snack = Snack(Snack::Kind::SyncErrorSnack, std::move(text))});
}
