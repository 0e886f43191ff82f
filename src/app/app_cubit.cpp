// AppCubit: construction, publishing and the properties QML reads.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/app_version.h"
#include "core/sync/local_ops_revision.h"

#include <algorithm>
#include <limits>

AppCubit::AppCubit(AppState initial, std::shared_ptr<AppEngine> engine, std::shared_ptr<app::Timers> timers,
                   QObject* parent)
    : QObject(parent)
    , m_state(std::move(initial))
    , m_engine(std::move(engine))
    , m_timers(std::move(timers)) {
    m_visibleKarty.update(m_state.allKarty, m_state.visibleKarty, m_state.starredKarty);
    m_planPoznMonth.update(m_state.planPoznMonth);
    m_objednavky.update(m_state.objednavky, m_state.objednavkySelectedIds);
    m_allUnsentSelected = m_state.allUnsentSelected();
    const std::optional<VzhledPreset> preset = m_state.activePreset();
    m_activePreset = preset ? app::enumIndex(*preset) : -1;

    app::spawn(reloadPanely(), QStringLiteral("AppCubit.reloadPanely"));
    m_revisionListener = connect(
        &synchro::LocalOpsRevision::instance(), &synchro::LocalOpsRevision::changed, this, [this](qint64) {
            app::spawn(refreshUnsyncedFlag(), QStringLiteral("AppCubit.refreshUnsyncedFlag"));
        });
    if (m_state.autoCheckVersions && m_state.firstHelpShown)
        setupCheckTimer();
}

AppCubit::~AppCubit() {
    m_closed = true;
    disconnect(m_revisionListener);
}

QCoro::Task<AppState> AppCubit::initial(std::shared_ptr<AppEngine> engine) {
    qCDebug(app::lcApp).noquote() << "AppCubit.load()";
    db::OptionMap options = co_await DB::getOptionMap();
    const QString historyKey = QStringLiteral("HistorySize");
    auto readHistory = DB::getOption(historyKey);
    if (std::optional<QString> history = co_await std::move(readHistory))
        options.emplace_back(historyKey, *history);
    const QString version = misc::appVersion();
    qCDebug(app::lcApp).noquote() << QStringLiteral("AppCubit.version = ") + version;
    auto askOnboarding = engine->needsOnboarding();
    const bool onboarding = co_await std::move(askOnboarding);
    AppState state = AppState::fromMap(options, version);
    state.onboardPending = onboarding;
    state.onboardFresh = onboarding;
    co_return state;
}

QCoro::Task<void> AppCubit::close() {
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
    emitState(change(m_state));
}

void AppCubit::publish(const AppStateChanges& changes) {
    if (m_closed)
        return;
    emitState(m_state.copyWith(changes));
}

void AppCubit::emitState(AppState next) {
    const AppStateFields changed = changedFields(m_state, next);
    if (changed.none())
        return;
    m_state = std::move(next);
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

void AppCubit::notifyFields(const AppStateFields& changed) {
    using Signal = void (AppCubit::*)();
    // In the order of AppStateField.
    static const Signal kNotify[kAppStateFieldCount] = {
        &AppCubit::appVersionChanged,
        &AppCubit::usernameChanged,
        &AppCubit::passwordChanged,
        &AppCubit::navSelectedChanged,
        &AppCubit::snackChanged,
        &AppCubit::syncStatusChanged,
        &AppCubit::isOfflineChanged,
        &AppCubit::syncErrorChanged,
        &AppCubit::syncErrorIsAuthChanged,
        &AppCubit::syncErrorIsInternalChanged,
        &AppCubit::hasUnsyncedOpsChanged,
        &AppCubit::dataRevisionChanged,
        &AppCubit::isSyncingChanged,
        &AppCubit::onboardPendingChanged,
        &AppCubit::onboardFreshChanged,
        &AppCubit::appThemeChanged,
        &AppCubit::autoCheckVersionsChanged,
        &AppCubit::showQuickObjednavkaChanged,
        &AppCubit::showQuickPoznamkaChanged,
        &AppCubit::showHelpIconChanged,
        &AppCubit::firstHelpShownChanged,
        &AppCubit::historySizeChanged,
        &AppCubit::katSortByToChanged,
        &AppCubit::vyrSortChanged,
        &AppCubit::listStyleChanged,
        &AppCubit::objedLayoutChanged,
        &AppCubit::kartaActionsChanged,
        &AppCubit::allKartyChanged,
        &AppCubit::visibleKartyChanged,
        &AppCubit::starredKartyChanged,
        &AppCubit::lastQueryChanged,
        &AppCubit::selectedKartaIdChanged,
        &AppCubit::planFocusedDayChanged,
        &AppCubit::planSelectedDayChanged,
        &AppCubit::planPoznMonthChanged,
        &AppCubit::poznTodayOpenChanged,
        &AppCubit::vykazDateChanged,
        &AppCubit::vypisChanged,
        &AppCubit::objednavkyChanged,
        &AppCubit::objednavkySelectedIdsChanged,
    };
    static_assert(std::size(kNotify) == kAppStateFieldCount);
    for (std::size_t field = 0; field < kAppStateFieldCount; ++field) {
        if (!changed.test(field))
            continue;
        const Signal notify = kNotify[field];
        emit(this->*notify)();
    }
}

void AppCubit::updateDerived() {
    const bool allSelected = m_state.allUnsentSelected();
    if (allSelected != m_allUnsentSelected) {
        m_allUnsentSelected = allSelected;
        emit allUnsentSelectedChanged();
    }
    const std::optional<VzhledPreset> preset = m_state.activePreset();
    const int presetIndex = preset ? app::enumIndex(*preset) : -1;
    if (presetIndex != m_activePreset) {
        m_activePreset = presetIndex;
        emit activePresetChanged();
    }
}

QVariant AppCubit::snack() const {
    return m_state.snack ? QVariant::fromValue(*m_state.snack) : QVariant();
}

QVariant AppCubit::syncStatus() const {
    return m_state.syncStatus ? QVariant::fromValue(*m_state.syncStatus) : QVariant();
}

int AppCubit::historySize() const {
    return int(std::clamp<qint64>(m_state.historySize, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

QVariantList AppCubit::starredKarty() const {
    QVariantList ids;
    for (const qint64 id : m_state.starredKarty)
        ids << id;
    return ids;
}

QVariant AppCubit::selectedKartaId() const {
    return m_state.selectedKartaId ? QVariant(*m_state.selectedKartaId) : QVariant();
}

QVariant AppCubit::planSelectedDay() const {
    return m_state.planSelectedDay ? QVariant(*m_state.planSelectedDay) : QVariant();
}

QVariant AppCubit::vypis() const {
    return m_state.vypis ? QVariant::fromValue(*m_state.vypis) : QVariant();
}

QVariantList AppCubit::objednavkySelectedIds() const {
    QVariantList ids;
    for (const qint64 id : m_state.objednavkySelectedIds)
        ids << id;
    return ids;
}
