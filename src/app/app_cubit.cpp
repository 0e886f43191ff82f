// AppCubit: construction, publishing and the properties QML reads.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/app_version.h"

#include <QDebug>

AppCubit::AppCubit(AppState initial, std::shared_ptr<AppEngine> engine, std::shared_ptr<AppServer> server,
                   std::shared_ptr<app::Timers> timers, QObject* parent)
    : QObject(parent)
    , m_state(std::move(initial))
    , m_engine(std::move(engine))
    , m_server(std::move(server))
    , m_timers(std::move(timers)) {
    // The models and cached derived values are filled from the initial state here, because
    // emitState only refreshes them for fields that differ from m_state.
    m_visibleKarty.update(m_state.allKarty, m_state.visibleKarty, m_state.starredKarty);
    m_planPoznMonth.update(m_state.planPoznMonth);
    m_objednavky.update(m_state.objednavky, m_state.objednavkySelectedIds);
    m_allUnsentSelected = m_state.allUnsentSelected();
    const std::optional<VzhledPreset> preset = m_state.activePreset();
    m_activePreset = preset ? app::enumIndex(*preset) : -1;

    // Spawned rather than awaited, so a failing reload cannot throw out of the constructor.
    app::spawn(reloadPanely(), QStringLiteral("AppCubit.reloadPanely"));
    // The connection is kept so that both close() and the destructor can cut it; each change of
    // the local operations revision starts a refresh of the unsynced flag.
    m_revisionListener =
        connect(&DB::localOpsRevision(), &db::LocalOpsRevision::changed, this, [this](qint64) {
            app::spawn(refreshUnsyncedFlag(), QStringLiteral("AppCubit.refreshUnsyncedFlag"));
        });
    if (m_state.autoCheckVersions && m_state.firstHelpShown)
        setupCheckTimer();
}

AppCubit::~AppCubit() {
    // Setting m_closed first means any update or publish that runs during teardown publishes
    // nothing.
    m_closed = true;
    disconnect(m_revisionListener);
}

QCoro::Task<AppState> AppCubit::initial(std::shared_ptr<AppEngine> engine) {
    qCDebug(app::lcApp).noquote() << "AppCubit.load()";
    db::OptionMap options = co_await DB::getOptionMap();
    const QString historyKey = QStringLiteral("HistorySize");
    // HistorySize is read on its own and appended only when it is stored, so AppState::fromMap
    // sees it only if present.
    auto readHistory = DB::getOption(historyKey);
    if (std::optional<QString> history = co_await std::move(readHistory))
        options.emplace_back(historyKey, *history);
    const QString version = misc::appVersion();
    qCDebug(app::lcApp).noquote() << QStringLiteral("AppCubit.version = ") + version;
    auto askOnboarding = engine->needsOnboarding();
    const bool onboarding = co_await std::move(askOnboarding);
    AppState state = AppState::fromMap(options, version);
    // Both flags start from the same engine answer.
    state.onboardPending = onboarding;
    state.onboardFresh = onboarding;
    co_return state;
}

QCoro::Task<void> AppCubit::close() {
    // Destroys the first-tick, check and syncing-off timers before marking the holder closed.
    m_firstTick.reset();
    cancelCheckTimerIfRunning();
    m_syncingOffTimer.reset();
    disconnect(m_revisionListener);
    m_closed = true;
    co_return;
}

void AppCubit::update(const std::function<AppState(const AppState&)>& change) {
    if (m_closed)
        return;
    // change receives the state current at this call, so overlapping operations build on each
    // other's published fields.
    emitState(change(m_state));
}

void AppCubit::publish(const AppStateChanges& changes) {
    if (m_closed)
        return;
    emitState(m_state.copyWith(changes));
}

void AppCubit::emitState(AppState next) {
    // Only the fields that differ are acted on; an equal state returns here without any signal.
    const AppStateFields changed = changedFields(m_state, next);
    if (changed.none())
        return;
    m_state = std::move(next);
    // Models are updated before the field signals fire, so a QML handler of a field signal reads a
    // model that already matches the new state.
    updateModels(changed);
    notifyFields(changed);
    updateDerived();
    emit stateChanged();
}

void AppCubit::updateModels(const AppStateFields& changed) {
    using F = AppStateField;
    if (has(changed, F::allKarty) || has(changed, F::visibleKarty) || has(changed, F::starredKarty))
        m_visibleKarty.update(m_state.allKarty, m_state.visibleKarty, m_state.starredKarty);
    if (has(changed, F::planPoznMonth))
        m_planPoznMonth.update(m_state.planPoznMonth);
    if (has(changed, F::objednavky) || has(changed, F::objednavkySelectedIds))
        m_objednavky.update(m_state.objednavky, m_state.objednavkySelectedIds);
}

STATE_DEFINE_NOTIFY_FIELDS(AppCubit, AppStateField, AppStateFields, APP_STATE_FIELDS)

void AppCubit::updateDerived() {
    // Derived values are compared with their cached copies, so their signals fire only when the
    // value itself changes, not on every published state.
    const bool allSelected = m_state.allUnsentSelected();
    if (allSelected != m_allUnsentSelected) {
        m_allUnsentSelected = allSelected;
        emit allUnsentSelectedChanged();
    }
    const std::optional<VzhledPreset> preset = m_state.activePreset();
    // -1 stands for no active preset, matching the constructor's initial value.
    const int presetIndex = preset ? app::enumIndex(*preset) : -1;
    if (presetIndex != m_activePreset) {
        m_activePreset = presetIndex;
        emit activePresetChanged();
    }
}
