/*
 * Chooses the root screen and the overlay state from AppState. attach is tried in classBegin, so
 * the screen is set before bindings read it; componentComplete tries again if no cubit was found
 * then. follow emits screenChanged on its first run even when the screen equals the default Login.
 * Through assign, it emits the overlay properties only when they change.
 */
#include "ui/root/root_logic.h"

#include "app/app_cubit.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"
#include <QDebug>

namespace ui {

namespace {

// Casts owner to RootLogic to call the signal through its member pointer; equal values emit
// nothing.
template <typename T, typename Signal> void assign(QObject* owner, T& field, T value, Signal changed) {
    if (field == value)
        return;
    field = std::move(value);
    (static_cast<RootLogic*>(owner)->*changed)();
}

} // namespace

RootLogic::RootLogic(QObject* parent)
    : QObject(parent) {}

void RootLogic::classBegin() {
    // Before the screen's bindings read the choice: a Loader that saw the default would build the
    // login screen first.
    attach();
}

void RootLogic::componentComplete() {
    // Retried only when classBegin found no cubit, so follow is never connected twice.
    if (!m_cubit)
        attach();
    if (!m_cubit)
        qCWarning(lcUi, "RootLogic: no AppCubit");
}

void RootLogic::attach() {
    m_cubit = appCubitOf(this);
    if (!m_cubit)
        return;
    connect(m_cubit, &AppCubit::stateChanged, this, &RootLogic::follow);
    follow();
}

void RootLogic::follow() {
    if (!m_cubit)
        return;
    const AppState& s = m_cubit->state();
    const auto screen = Screen(int(rootScreenFor(s)));
    // m_chosen forces the first choice to be announced even when it is the default Login.
    if (!m_chosen || screen != m_screen) {
        qCDebug(lcUi).noquote() << QStringLiteral("REBUILD ") + s.toString();
        // Indexed by Screen, so the order must stay Login, OnboardingHold, Home.
        static const char* const lines[] = {"MAIN: credentials entry screen", "MAIN: onboarding hold screen",
                                            "MAIN: home screen"};
        qCDebug(lcUi).noquote() << lines[screen];
        m_chosen = true;
        m_screen = screen;
        emit screenChanged();
    }
    assign(this, m_holdError, holdScreenError(s).value_or(QString()), &RootLogic::holdErrorChanged);
    assign(this, m_progressShown, bool(s.syncStatus), &RootLogic::progressShownChanged);
    assign(this, m_progressLabel, s.syncStatus ? s.syncStatus->text() : QString(),
           &RootLogic::progressLabelChanged);
    // No status or no progress value leaves progressValue an invalid QVariant, which the overlay
    // shows as endless.
    const std::optional<double> progress = s.syncStatus ? s.syncStatus->progress() : std::nullopt;
    assign(this, m_progressText, progressPercentText(progress), &RootLogic::progressTextChanged);
    assign(this, m_progressValue, progress ? QVariant(*progress) : QVariant(),
           &RootLogic::progressValueChanged);
}

} // namespace ui
