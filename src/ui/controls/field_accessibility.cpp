/*
 * Gives Qt accessibility its own interface for QML text inputs, so that a password field takes its
 * name from the item's `label` property. installFieldAccessibility registers the factory, and the
 * factory answers only for QQuickTextInput items that are marked accessible.
 */
#include "field_accessibility.h"

#include <QAccessible>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

namespace ui {
namespace {

class TextFieldAccessible : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QString text(QAccessible::Text textType) const override {
        // Only the Name of a password edit is replaced. Every other text kind, and every ordinary
        // field, keeps the base interface's answer.
        if (textType == QAccessible::Name && state().passwordEdit)
            return item()->property("label").toString();
        return QAccessibleQuickItem::text(textType);
    }
};

QAccessibleInterface* textFieldFactory(const QString&, QObject* object) {
    auto* field = qobject_cast<QQuickTextInput*>(object);
    // Any other object, and an input not marked accessible, gets null from this factory.
    if (!field || !QQuickItemPrivate::get(field)->isAccessible)
        return nullptr;
    return new TextFieldAccessible(field);
}

} // namespace

void installFieldAccessibility() {
    QAccessible::installFactory(textFieldFactory);
}

} // namespace ui
