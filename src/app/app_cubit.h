#pragma once

#include "app/app_engine.h"
#include "app/app_server.h"
#include "app/app_shell.h"
#include "app/app_state.h"
#include "app/app_state_fields.h"
#include "app/karty_model.h"
#include "app/objednavky_model.h"
#include "app/poznamky_model.h"
#include "app/sync_lane.h"
#include "app/sync_outcome.h"
#include "app/timers.h"
#include "app/version_answer.h"
#include "core/db/objednavky.h"
#include "core/remote/remote.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Who asked for a synchronisation run.
struct SyncRun {
    bool background = false;
    bool userTriggered = false;
};

// The holder of the application state: the only place that publishes new states. Every change is
// applied to the state current at the moment of publishing, so operations that overlap never undo
// each other's fields, and a state equal to the current one is never published.
//
// QML reads one property per field, each with its own change signal emitted only when that field
// changed; the lists are list models that report changes row by row. Every method QML can call
// catches everything; work it starts is spawned, so that no exception reaches the event loop.
class AppCubit : public QObject {
    Q_OBJECT

    // A property per field of APP_STATE_FIELDS, named as the field, with its own change signal.
    STATE_QML_PROPERTIES(APP_STATE_FIELDS)
    // The fields the holder shows in its own way.
    Q_PROPERTY(int allKartyCount READ allKartyCount NOTIFY allKartyChanged) // -1 until the cards are loaded
    Q_PROPERTY(KartyModel* visibleKarty READ visibleKarty NOTIFY visibleKartyChanged)
    Q_PROPERTY(PoznamkyModel* planPoznMonth READ planPoznMonth NOTIFY planPoznMonthChanged)
    Q_PROPERTY(ObjednavkyModel* objednavky READ objednavky NOTIFY objednavkyChanged)
    // Derived values.
    Q_PROPERTY(bool allUnsentSelected READ allUnsentSelected NOTIFY allUnsentSelectedChanged)
    Q_PROPERTY(int activePreset READ activePreset NOTIFY activePresetChanged) // a VzhledPreset, -1 when none

public:
    // Starts loading the home panels and follows the count of local operations recorded in the
    // program's database. Starts the check timer when timer checks are allowed and the first tour has
    // been shown. Every server call goes through `engine` or `server`.
    AppCubit(AppState initial, std::shared_ptr<AppEngine> engine, std::shared_ptr<AppServer> server,
             std::shared_ptr<app::Timers> timers = app::Timers::qt(), QObject* parent = nullptr);
    ~AppCubit() override;

    // The state at start: the start-up options, the program's version and whether onboarding is due.
    static QCoro::Task<AppState> initial(std::shared_ptr<AppEngine> engine);

    const AppState& state() const { return m_state; }

    // Publishes change(current state); a closed holder or an equal state publishes nothing.
    void update(const std::function<AppState(const AppState&)>& change);
    // Publishes the current state with the changes applied.
    void publish(const AppStateChanges& changes);
    // Stops following the operation log and publishes nothing more.
    QCoro::Task<void> close();
    bool isClosed() const { return m_closed; }

    // --- Persisted view settings
    // Publishes change(current state) when it differs in persisted settings and stores the options
    // that changed; a change whose options are all the same changes nothing at all. It takes a
    // change, not a state, so that a page can never publish back fields it read earlier.
    void emitAndSave(const std::function<AppState(const AppState&)>& change);
    // The setters of enumerations ignore a number that is none of the enumeration's values.
    Q_INVOKABLE void markFirstHelpShown();
    Q_INVOKABLE void setAppTheme(vzhled::AppThemeEnum theme);
    Q_INVOKABLE void setShowHelpIcon(bool on);
    Q_INVOKABLE void setShowQuickObjednavka(bool on);
    Q_INVOKABLE void setShowQuickPoznamka(bool on);
    Q_INVOKABLE void setKatSortByTo(bool on);
    Q_INVOKABLE void setVyrSort(razeni::VyrSort value);
    Q_INVOKABLE void setListStyle(vzhled::ListStyle value);
    Q_INVOKABLE void setObjedLayout(vzhled::ObjedLayout value);
    Q_INVOKABLE void setKartaActions(vzhled::KartaActions value);
    Q_INVOKABLE void applyPreset(vzhled::VzhledPreset preset);

    // --- Message bar
    void errSnack(QString text, std::function<void()> action = {}, std::optional<QString> label = {});
    void goodSnack(QString text, std::chrono::milliseconds duration = Snack::kShort);
    // The bar has closed.
    Q_INVOKABLE void snackDone();
    // The bar's button was pressed.
    Q_INVOKABLE void runSnackAction();
    // The common failure path of server calls: a message bar, and a journal line unless the server
    // was not reached.
    void handleNetError(const std::exception_ptr& error,
                        const remote::Remote::MessageOverrides& overrides = {});

    // --- Home panels
    QCoro::Task<void> reloadPanely();
    QCoro::Task<void> reloadKarty();
    QCoro::Task<void> filterKartyFor(QString query);
    QCoro::Task<void> reloadVypis();
    QCoro::Task<void> reloadUnsent();
    QCoro::Task<void> reloadPlan();
    QCoro::Task<void> refreshUnsyncedFlag();
    Q_INVOKABLE void startReloadPanely();
    Q_INVOKABLE void startFilterKartyFor(const QString& query);
    Q_INVOKABLE void startReloadVypis();
    Q_INVOKABLE void startReloadUnsent();
    Q_INVOKABLE void startReloadPlan();
    // Each home tab's scroll-to-top action.
    void regScroller(int tab, std::function<void()> callback);
    Q_INVOKABLE void scrollTop(int tab);
    // Today's date text at the last planner reload.
    const std::optional<QString>& planDay() const { return m_planDay; }

    // --- Selections
    Q_INVOKABLE void setNavSelected(int index);
    Q_INVOKABLE void setVykazDate(const QDateTime& day);
    // A card key, or null to select none.
    Q_INVOKABLE void selectKarta(const QVariant& id);
    Q_INVOKABLE void plannerPageChanged(const QDateTime& day);
    Q_INVOKABLE void plannerDayPick(const QDateTime& selectedDay, const QDateTime& focusedDay);
    Q_INVOKABLE void toggleObjed(qint64 id);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void selectNone();

    // --- Sends; each reports its outcome in the message bar and never throws
    // Sends the orders; once the server took them, awaits onDone (their local confirmation) and only
    // then reports success.
    QCoro::Task<void> sendObjeds(QList<db::ObjednavkaExport> exports,
                                 std::function<QCoro::Task<void>()> onDone);
    QCoro::Task<void> sendSouhrn(remote::XmlRpcValue rows);
    QCoro::Task<void> sendVykaz(remote::XmlRpcValue rows);
    // The send tab's "Odeslat": the orders marked at the call are exported as stored, sent and
    // confirmed here, behind the progress dialog, which closes whatever fails. The synchronisation
    // lane is held from the first export to the end of the confirmation (after a run under way), so
    // no pull changes an order in between. A call while a send or a confirmation runs does nothing.
    QCoro::Task<void> sendSelectedObjeds();
    // "Potvrdit": the marked orders confirmed here only, without the server.
    QCoro::Task<void> confirmSelectedObjeds();
    // Confirms the orders here (stav 1), then starts the reload of the panels, which every shown card
    // follows.
    QCoro::Task<void> confirmObjeds(QList<qint64> ids);
    Q_INVOKABLE void startSendSelectedObjeds();
    Q_INVOKABLE void startConfirmSelectedObjeds();
    bool sendingObjeds() const { return m_sendingObjeds; }

    // --- Credentials
    Q_INVOKABLE void setCredentialsEditing(bool on);
    bool credentialsEditing() const { return m_credentialsEditing; }
    Q_INVOKABLE void setEditingObjednavka(bool on) { m_editingObjednavka = on; }
    bool editingObjednavka() const { return m_editingObjednavka; }
    const std::optional<QString>& loginMessage() const { return m_loginMessage; }
    // After a first login stored the credentials.
    QCoro::Task<void> refreshCredentials();
    // True when the login changed. Another user name switches the user: the old user's operations are
    // pushed first, the new login is verified, and the old user's data give way to the new login in
    // one transaction.
    QCoro::Task<bool> changeCredentials(QString name, QString password);
    QCoro::Task<void> resetPW(QString name);
    Q_INVOKABLE void startRefreshCredentials();
    // Answers with credentialsChangeFinished.
    Q_INVOKABLE void startChangeCredentials(const QString& name, const QString& password);
    // Answers with resetPWFinished.
    Q_INVOKABLE void startResetPW(const QString& name);

    // --- Synchronisation
    // Serialises synchronisation runs, onboarding and the switch of user.
    SyncLane& lane() { return m_lane; }
    // One synchronisation run: the version check, the stop on a server log shorter than what this
    // device pulled, new catalogues, pull, push and the second pull after a push, then the panels and
    // one message. Hands over to onboarding while it is pending. A second request while a run or an
    // onboarding is under way returns at once. Failures end in the outcome flags, a message bar
    // (always for a run the user started, never for a background run that did not reach the server)
    // and, for errors of the client, one journal line per distinct text in this run of the program.
    QCoro::Task<void> autoSync(SyncRun run = {});
    Q_INVOKABLE void syncNow();
    void setSyncOutcome(SyncOutcome outcome);
    // The user closed a sync-error bar: background errors of the same login stay away for 30 minutes.
    Q_INVOKABLE void ackSyncError();

    // The check timer: a tick after 2 s, then every 20 s. A tick reloads the planner when the day has
    // changed, then starts a background run unless one is under way or an order is being edited.
    void setupCheckTimer();
    void checkTimerIsUp();
    void cancelCheckTimerIfRunning();
    bool checkTimerRunning() const { return bool(m_checkTimer); }
    // A guided tour has ended: the periodic checks start once the first one has been shown.
    Q_INVOKABLE void onShowcaseFinished();

    // --- Boot and onboarding
    // Runs once after the first frame: a pending onboarding when the login is stored, otherwise the
    // rebuild of a projection that lags the operation log.
    QCoro::Task<void> boot();
    Q_INVOKABLE void startBoot();
    // Brings the tables up to the operation log without the server; a failure shows in the message
    // bar and leaves the tables as they were.
    QCoro::Task<void> bootReprojectIfStale();

    // --- Version and catalogue checks
    // The manual check: offers new catalogues, new changes or says that all is current; on a device
    // without catalogues starts a synchronisation instead. Never throws.
    QCoro::Task<void> checkVersions();
    Q_INVOKABLE void startCheckVersions();
    // Downloads the catalogues after lastId in one call. Never throws.
    QCoro::Task<void> downTOS(qint64 lastId);
    // Offers the program version the server announces when it is newer than this one; true when it
    // offered it.
    QCoro::Task<bool> checkPRG(app::VersionAnswer answer);
    // The screens' progress dialog and URL opener.
    void setShell(std::shared_ptr<AppShell> shell) { m_shell = std::move(shell); }
    const std::shared_ptr<AppShell>& shell() const { return m_shell; }

    // --- Property reads
    STATE_QML_GETTERS(APP_STATE_FIELDS)
    int allKartyCount() const { return m_state.allKarty ? int(m_state.allKarty->size()) : -1; }
    KartyModel* visibleKarty() { return &m_visibleKarty; }
    PoznamkyModel* planPoznMonth() { return &m_planPoznMonth; }
    ObjednavkyModel* objednavky() { return &m_objednavky; }
    bool allUnsentSelected() const { return m_allUnsentSelected; }
    int activePreset() const { return m_activePreset; }

signals:
    // A new state was published.
    void stateChanged();

    STATE_QML_SIGNALS(APP_STATE_FIELDS)
    void allUnsentSelectedChanged();
    void activePresetChanged();

    void credentialsChangeFinished(bool changed);
    void resetPWFinished();

private:
    void emitState(AppState next);
    void updateModels(const AppStateFields& changed);
    void notifyFields(const AppStateFields& changed);
    void updateDerived();
    void emitAndSaveChanges(const AppStateChanges& changes);

    // The panels and the onboarding of a user who just took over this device.
    QCoro::Task<void> commitUserSwitch();

    // Synchronisation cycle
    // What the progress callback of a run or an onboarding needs after the run's own frame moved on.
    struct RunProgress {
        bool background = false;
        bool onboarding = false;
        bool bigCatalogue = false;
        bool ended = false; // reports that arrive later are dropped
    };
    // Publishes the progress of a run or an onboarding while `run` is under way.
    synchro::Progress runProgress(std::shared_ptr<RunProgress> run);
    // Downloads the catalogues above the newest local one in batches of 25 until a batch brings no
    // newer one. serverLastTO 0: asks the server for its newest catalogue first.
    QCoro::Task<void> fetchCatalog(synchro::Progress progress, qint64 serverLastTO = 0);
    // True when the server's log is shorter than this device's watermark and the run must stop.
    bool handleServerDbMismatch(qint64 head, qint64 since, bool userTriggered);
    void setSyncing(bool on);
    void journalSyncErrorOnce(const QString& text);
    bool shouldNotifySyncError(bool userTriggered) const;
    QString credsKey() const;
    bool hasCredentials() const;
    void syncErrorSnack(QString text);
    // The time of this version check, for the bug report. A run whose write fails is a failed run.
    QCoro::Task<void> storeTOSCheckTime();

    // Onboarding
    QCoro::Task<void> onboard(SyncRun run);
    QCoro::Task<void> doOnboard(remote::Credentials credentials, synchro::Progress progress, bool delayPing);
    QCoro::Task<bool> seedFromServerBackup(remote::Credentials credentials, synchro::Progress progress);
    QCoro::Task<void> uploadOnboardBackup(remote::Credentials credentials);
    QCoro::Task<qint64> serverHeadSeq(remote::Credentials credentials);

    // Version and catalogue offers
    void offerSync();
    void offerDownTO(qint64 lastId);
    QCoro::Task<void> downTOSWithProgress(qint64 lastId);
    QCoro::Task<bool> maybeNotifyNewVersion(app::VersionAnswer answer, bool throttle);
    // Sends one export; true when the server took it. A failure is reported in the message bar, and
    // the journal never receives what was sent.
    // A time-out shows `timeoutMessage` instead of the connection text when one is given.
    QCoro::Task<bool> sendExport(QString method, QString member, remote::XmlRpcValue value,
                                 std::optional<QString> timeoutMessage = std::nullopt);

    AppState m_state;
    bool m_closed = false;
    std::shared_ptr<AppEngine> m_engine;
    std::shared_ptr<AppServer> m_server;
    SyncLane m_lane;
    KartyModel m_visibleKarty;
    PoznamkyModel m_planPoznMonth;
    ObjednavkyModel m_objednavky;
    bool m_allUnsentSelected = true;
    int m_activePreset = -1;
    QHash<int, std::function<void()>> m_scrollers;
    bool m_credentialsEditing = false;
    bool m_editingObjednavka = false;
    bool m_sendingObjeds = false; // a send or a confirmation of the send tab runs
    std::optional<QString> m_planDay;
    std::optional<QString> m_loginMessage;
    QMetaObject::Connection m_revisionListener;

    // Synchronisation cycle, onboarding and version checks
    std::shared_ptr<app::Timers> m_timers;
    std::shared_ptr<AppShell> m_shell;
    std::unique_ptr<app::Timers::Timer> m_firstTick;
    std::unique_ptr<app::Timers::Timer> m_checkTimer;
    std::unique_ptr<app::Timers::Timer> m_syncingOffTimer;
    std::optional<qint64> m_syncingSince; // µs since 1970, when the indicator was last switched on
    std::optional<qint64> m_syncErrorAckAt;
    std::optional<QString> m_syncErrorAckKey;
    QSet<QString> m_journaledSyncErrors;
    std::optional<qint64> m_lastVersionOffer;
};
