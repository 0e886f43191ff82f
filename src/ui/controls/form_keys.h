#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ui {

// Whether a key pressed in a form's last field presses the form's main button: Enter (either key,
// without modifiers); in a field of several lines, where Enter is a new line, Ctrl+Enter.
bool pressesMainButton(int key, Qt::KeyboardModifiers modifiers, bool multiLine);

// The form's main button, worn by the form's last field (`FormKeys.mainButton: saveButton`): the
// key of pressesMainButton clicks the button when it is enabled and visible. Keys the field leaves
// unhandled reach it too, so a field made of several items wears it on its outer item.
class FormKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FormKeys is an attached property")
    QML_ATTACHED(ui::FormKeys)
    Q_PROPERTY(QQuickItem* mainButton READ mainButton WRITE setMainButton NOTIFY mainButtonChanged)

public:
    explicit FormKeys(QObject* field);
    static FormKeys* qmlAttachedProperties(QObject* field) { return new FormKeys(field); }

    QQuickItem* mainButton() const { return m_mainButton; }
    void setMainButton(QQuickItem* button);

signals:
    void mainButtonChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> m_mainButton;
};

} // namespace ui
