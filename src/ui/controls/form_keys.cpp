/*
 * Lets Enter in a form's field click the form's main button. A FormKeys attached to a field
 * filters that field's key presses, pressesMainButton decides whether the key counts, and the
 * stored button's `clicked` is invoked by name.
 */
#include "form_keys.h"

#include <QKeyEvent>

namespace ui {

bool pressesMainButton(int key, Qt::KeyboardModifiers modifiers, bool multiLine) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The keypad modifier is dropped so that keypad Enter counts the same as the main Enter key.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // A single-line field needs no other modifier, and a multi-line field needs exactly Ctrl, so
    // Ctrl+Shift+Enter does nothing.
    return held == (multiLine ? Qt::ControlModifier : Qt::NoModifier);
}

FormKeys::FormKeys(QObject* field)
    : QObject(field) {
    field->installEventFilter(this);
}

void FormKeys::setMainButton(QQuickItem* button) {
    if (m_mainButton == button)
        return;
    m_mainButton = button;
    emit mainButtonChanged();
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_mainButton)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeats are ignored, so holding the key down clicks only once.
    if (key->isAutoRepeat() ||
        !pressesMainButton(key->key(), key->modifiers(), watched->inherits("QQuickTextEdit")))
        return false;
    if (!m_mainButton->isEnabled() || !m_mainButton->isVisible())
        return false;
    // Accepting and filtering out the key keeps the field from also handling it, for example as a
    // new line.
    QMetaObject::invokeMethod(m_mainButton, "clicked");
    key->accept();
    return true;
}

} // namespace ui
