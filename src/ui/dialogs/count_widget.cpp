/*
 * Implements the quantity stepper's logic. The setters store the count, its bounds and
 * editability, and emit stateChanged only on a real change. Plus and minus report the neighbouring
 * count when their button is enabled, and edit starts a coroutine that asks for a number through
 * the dialogs. The logic never writes its own value: it only emits changed, and whoever listens
 * sets value back.
 */
#include "ui/dialogs/count_widget.h"

#include "app/spawn.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/dialogs/value_dialogs.h"
#include "ui/navigation/page_scope.h"

#include <QQmlEngine>

namespace ui {

namespace {

QCoro::Task<void> editCount(CountLogic* logic, Dialogs* dialogs) {
    // The page may close while the dialog is open; after the await, the logic is touched only if
    // the guard says it still lives.
    const PageGuard guard(logic);
    const int current = logic->value();
    const std::optional<qint64> number = co_await dialogEditNumber(
        *dialogs, QStringLiteral(u"Upravit Počet"), current, QStringLiteral(u"Počet kusů výrobku"));
    if (!number || !guard.alive())
        co_return;
    // The count is emitted even when it equals the current one.
    emit logic->changed(clampCount(*number, logic->min(), logic->max()));
}

} // namespace

CountLogic::CountLogic(QObject* parent)
    : QObject(parent) {}

// All properties share the one stateChanged signal, so any real change refreshes every binding,
// including plusEnabled and minusEnabled.
template <typename T> void CountLogic::set(T& field, T value) {
    if (field == value)
        return;
    field = value;
    emit stateChanged();
}

void CountLogic::setValue(int value) {
    set(m_value, value);
}

void CountLogic::setMin(int min) {
    set(m_min, min);
}

void CountLogic::setMax(int max) {
    set(m_max, max);
}

void CountLogic::setEditable(bool editable) {
    set(m_editable, editable);
}

void CountLogic::plus() {
    if (plusEnabled())
        emit changed(m_value + 1);
}

void CountLogic::minus() {
    if (minusEnabled())
        emit changed(m_value - 1);
}

void CountLogic::edit() {
    Dialogs* target = dialogs();
    if (!m_editable || !target)
        return;
    // Fire and forget: the coroutine outlives this call, and the text names the task.
    app::spawn(editCount(this, target), QStringLiteral("CountWidget.edit"));
}

// An explicitly set Dialogs wins; otherwise the engine's DialogService singleton is used; outside
// an engine nullptr makes edit do nothing.
Dialogs* CountLogic::dialogs() const {
    if (m_dialogs)
        return m_dialogs;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    return engine->singletonInstance<DialogService*>(qmlTypeId("Tarvik.Dialogs", 1, 0, "DialogService"));
}

} // namespace ui
