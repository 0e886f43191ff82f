/*
 * Mirrors the cubit's current snack into properties for the QML message bar. follow runs on each
 * snackChanged. Without a snack it hides the bar. With one, it updates the text, tone, label and
 * duration, then raises the bar number. closed and actionPressed take that number and ignore calls
 * from bars that have since been replaced.
 */
#include "ui/root/message_bar.h"

#include "app/app_cubit.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"
#include <QDebug>

#include <algorithm>

namespace ui {

MessageBarLogic::MessageBarLogic(QObject* parent)
    : QObject(parent) {}

void MessageBarLogic::componentComplete() {
    m_cubit = appCubitOf(this);
    if (!m_cubit) {
        qCWarning(lcUi, "MessageBarLogic: no AppCubit");
        return;
    }
    connect(m_cubit, &AppCubit::snackChanged, this, &MessageBarLogic::follow);
    follow();
}

void MessageBarLogic::follow() {
    // follow is connected only after m_cubit is found, so m_cubit is not checked here.
    const std::optional<Snack>& snack = m_cubit->state().snack;
    qCDebug(lcUi).noquote() << QStringLiteral("snack diff: ") +
                                   (snack ? snack->toString() : QStringLiteral("null"));
    if (!snack) {
        setShown(false);
        return;
    }
    m_syncError = snack->kind() == Snack::Kind::SyncErrorSnack;
    const Tone tone = snack->kind() == Snack::Kind::ErrSnack    ? Error
                      : snack->kind() == Snack::Kind::GoodSnack ? Success
                                                                : Plain;
    if (m_text != snack->text()) {
        m_text = snack->text();
        emit textChanged();
    }
    if (m_tone != tone) {
        m_tone = tone;
        emit toneChanged();
    }
    if (m_label != snack->labelText()) {
        m_label = snack->labelText();
        emit labelChanged();
    }
    // The duration is clamped to int's maximum before narrowing from qint64.
    const int duration = int(std::min<qint64>(snack->durationMs(), std::numeric_limits<int>::max()));
    if (m_durationMs != duration) {
        m_durationMs = duration;
        emit durationMsChanged();
    }
    // Raised on every snack, even one identical to the last, so a repeated message counts as a new
    // bar.
    ++m_bar;
    emit barChanged();
    setShown(true);
}

void MessageBarLogic::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void MessageBarLogic::closed(int bar, bool byUser) {
    if (bar != m_bar || !m_shown || !m_cubit)
        return;
    // Captured before snackDone, so the choice rests on the bar being closed even if snackDone
    // brings a new snack and follow resets m_syncError.
    const bool acknowledge = m_syncError && byUser;
    setShown(false);
    m_cubit->snackDone();
    if (acknowledge)
        m_cubit->ackSyncError();
}

void MessageBarLogic::actionPressed(int bar) {
    if (bar != m_bar || !m_shown || !m_cubit)
        return;
    m_cubit->runSnackAction();
    // If the action itself brought a new snack, m_bar has moved on and closed leaves the new bar
    // alone.
    closed(bar, true);
}

} // namespace ui
