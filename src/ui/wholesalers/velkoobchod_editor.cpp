/*
 * Holds the edit form of one wholesaler for its page. Each field setter copies the form, changes
 * one field and replaces the whole form, so the single formChanged signal drives every derived
 * property. The margin is picked in an awaited dialog, save hands the current value back through
 * closeRequested when the form allows it, and leave asks before discarding changes. Nothing is
 * stored here; whoever opened the page receives the result.
 */
#include "ui/wholesalers/velkoobchod_editor.h"

#include "app/spawn.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/navigation/page_scope.h"
#include "ui/theme/ui_log.h"

#include <QPointer>

namespace ui {

// Starts from the blank template with no other names, so every property is valid before the page
// sets velkoobchod.
VelkoobchodEditorLogic::VelkoobchodEditorLogic(QObject* parent)
    : QObject(parent)
    , m_form(VelkoobchodForm::of(newVelkoobchodTemplate(), {})) {}

void VelkoobchodEditorLogic::componentComplete() {
    qCDebug(lcUi).noquote() << QStringLiteral("EditVelkoobchodPage: ") + m_form.opened.toString();
}

void VelkoobchodEditorLogic::setForm(VelkoobchodForm form) {
    m_form = std::move(form);
    emit formChanged();
}

void VelkoobchodEditorLogic::setVelkoobchod(const QVariantMap& value) {
    const std::optional<Velkoobchod> vo = velkoobchodFromVariant(value);
    // A map that does not convert falls back to the blank template, and the other names already
    // set are kept.
    setForm(VelkoobchodForm::of(vo.value_or(newVelkoobchodTemplate()), m_form.otherNames));
    emit openedChanged();
}

void VelkoobchodEditorLogic::setOtherNames(const QStringList& names) {
    VelkoobchodForm form = m_form;
    // Duplicate names in the list collapse into one entry in the set.
    form.otherNames = QSet<QString>(names.cbegin(), names.cend());
    setForm(std::move(form));
}

void VelkoobchodEditorLogic::setJmeno(const QString& jmeno) {
    if (jmeno == m_form.jmeno)
        return;
    VelkoobchodForm form = m_form;
    form.jmeno = jmeno;
    setForm(std::move(form));
}

void VelkoobchodEditorLogic::setMail(const QString& mail) {
    if (mail == m_form.mail)
        return;
    VelkoobchodForm form = m_form;
    form.mail = mail;
    setForm(std::move(form));
}

void VelkoobchodEditorLogic::chooseTyden(int index) {
    // Only the indices 0 to 6 are accepted; any other value is ignored without a signal.
    if (index < 0 || index > 6)
        return;
    VelkoobchodForm form = m_form;
    form.tyden = index;
    setForm(std::move(form));
}

void VelkoobchodEditorLogic::setPodMorvane(bool on) {
    VelkoobchodForm form = m_form;
    form.podMorvane = on;
    setForm(std::move(form));
}

void VelkoobchodEditorLogic::pickMarze() {
    app::guardEntry(QStringLiteral("EditVelkoobchod.pickMarze"), [&] {
        // The coroutine holds a QPointer and a PageGuard, and after the awaited dialog it checks
        // that the page is still alive before touching the form. A cancelled dialog returns
        // nullopt and changes nothing. The current margin is passed in as the dialog's starting
        // value.
        const auto run = [](QPointer<VelkoobchodEditorLogic> self, qint64 marze) -> QCoro::Task<void> {
            const PageGuard guard(self);
            Dialogs* target = self->dialogs();
            if (!target)
                co_return;
            auto ask = dialogMarze(*target, marze, 100);
            const std::optional<qint64> answer = co_await std::move(ask);
            if (!guard.alive())
                co_return;
            if (!answer) {
                qCDebug(lcUi) << "dialog marze: null";
                co_return;
            }
            qCDebug(lcUi) << "dialog marze: vybrano" << *answer;
            // The form is read again after the await, so field edits made while the dialog was
            // open are kept.
            VelkoobchodForm form = self->m_form;
            form.marze = *answer;
            self->setForm(std::move(form));
        };
        app::spawn(run(this, m_form.marze), QStringLiteral("EditVelkoobchod.pickMarze"));
    });
}

void VelkoobchodEditorLogic::save() {
    app::guardEntry(QStringLiteral("EditVelkoobchod.save"), [&] {
        // A form that cannot be saved emits nothing, and the page stays open.
        if (!m_form.canSave())
            return;
        const Velkoobchod value = m_form.current();
        qCDebug(lcUi).noquote() << QStringLiteral("EditVelkoobchodPage: ret ") + value.toString();
        emit closeRequested(velkoobchodToVariant(value));
    });
}

void VelkoobchodEditorLogic::leave() {
    app::guardEntry(QStringLiteral("EditVelkoobchod.leave"), [&] {
        const bool changed = m_form.changed();
        qCDebug(lcUi) << "userChangedStuff=" << changed;
        // An unchanged form is left at once. Otherwise a dialog service is needed; without one
        // nothing is emitted, so the page neither leaves nor is told to stay.
        if (!changed) {
            emit leaveAllowed();
            return;
        }
        Dialogs* target = dialogs();
        if (!target)
            return;
        askLeaveEditor(
            this, *target, &m_asking, QStringLiteral("Velkoobchod byl změněn"),
            QStringLiteral("Chcete odejít bez uložení změn?"),
            [this](bool leave) {
                if (leave)
                    emit leaveAllowed();
                else
                    emit keepEditing();
            },
            QStringLiteral("EditVelkoobchod.leave"));
    });
}

// A Dialogs object given through setDialogs takes precedence over the service found from this
// object.
Dialogs* VelkoobchodEditorLogic::dialogs() const {
    if (m_dialogs)
        return m_dialogs;
    return DialogService::of(const_cast<VelkoobchodEditorLogic*>(this));
}

} // namespace ui
