/*
 * Backs the custom-product edit page. setArgs loads the product into an untouched snapshot and
 * into a working form, and the field setters change only the working form. save emits the product
 * built from the form. leave either allows leaving at once or asks through a dialog first, and
 * answers through signals that the page acts on.
 */
#include "ui/orders/vyrobek_editor.h"

#include "app/spawn.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/page_scope.h"
#include "ui/navigation/vyrobek_page.h"
#include "ui/theme/ui_log.h"

#include <QPointer>

namespace ui {

// Until setArgs runs, both forms hold an empty product, so nothing counts as changed.
VyrobekEditorLogic::VyrobekEditorLogic(QObject* parent)
    : QObject(parent)
    , m_opened(VyrobekForm::of(Vyrobek()))
    , m_form(m_opened) {}

void VyrobekEditorLogic::componentComplete() {
    // Logs the product the page opened with once QML has finished creating this object; if args
    // were not set by then, that is the empty product.
    qCDebug(lcUi).noquote() << QStringLiteral("EditVyrobekPage: ") + describeVyrobek(m_opened.opened);
}

void VyrobekEditorLogic::setArgs(const QVariantMap& args) {
    m_args = args;
    m_title = editVyrobekTitleOf(args);
    m_opened = VyrobekForm::of(editVyrobekOf(args));
    // The working form restarts from the opened one, which drops any earlier edits.
    m_form = m_opened;
    emit openedChanged();
    emit formChanged();
}

void VyrobekEditorLogic::setField(QString VyrobekForm::*field, const QString& text) {
    // Equal text emits nothing, so writing a field back to its own value does not trigger another
    // round of bindings.
    if (m_form.*field == text)
        return;
    m_form.*field = text;
    emit formChanged();
}

void VyrobekEditorLogic::save() {
    app::guardEntry(QStringLiteral("EditVyrobek.save"), [&] {
        const std::optional<Vyrobek> value = m_form.current();
        // While a field is refused, current() is empty and save does nothing at all.
        if (!value)
            return;
        qCDebug(lcUi).noquote() << QStringLiteral("EditVyrobekPage: ret ") + describeVyrobek(*value);
        emit closeRequested(QVariant::fromValue(*value));
    });
}

void VyrobekEditorLogic::leave() {
    app::guardEntry(QStringLiteral("EditVyrobek.leave"), [&] {
        const bool changed = m_form.changed();
        qCDebug(lcUi) << "userChangedStuff=" << changed;
        if (!changed) {
            emit leaveAllowed();
            return;
        }
        Dialogs* target = dialogs();
        // Without a dialog host, neither leaveAllowed nor keepEditing is emitted.
        if (!target)
            return;
        // The address of m_asking is handed to askLeaveEditor along with the answer callback: yes
        // leaves, no stays.
        askLeaveEditor(
            this, *target, &m_asking, QStringLiteral(u"Zahodit změny?"),
            QStringLiteral(u"Výrobek byl změněn.\nChcete odejít bez uložení změn?"),
            [this](bool leave) {
                if (leave)
                    emit leaveAllowed();
                else
                    emit keepEditing();
            },
            QStringLiteral("EditVyrobek.leave"));
    });
}

Dialogs* VyrobekEditorLogic::dialogs() const {
    // An injected dialog host is used first; otherwise DialogService looks one up for this object.
    if (m_dialogs)
        return m_dialogs;
    return DialogService::of(const_cast<VyrobekEditorLogic*>(this));
}

} // namespace ui
