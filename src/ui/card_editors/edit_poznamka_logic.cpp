/*
 * Drives the reminder editor page by loading a PoznamkaEdit from the page args in setArgs,
 * updating it through the text setter and the date picker, and starting save, leave and picker
 * coroutines through app::spawn. Each coroutine holds the editor as a QPointer with a PageGuard
 * and checks after its await that the editor still exists before touching it. m_busy is raised for
 * a whole write and makes save, leave and the picker ignore presses, while m_picking refuses a
 * second picker while one is open. Dialogs and the cubit come from the setters when those were
 * called, otherwise from the engine.
 */
#include "ui/card_editors/edit_poznamka_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"
#include "ui/card_editors/editor_support.h"
#include "ui/controls/focus.h"
#include "ui/dialogs/date_dialog.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/page_scope.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

#include <QQuickItem>

namespace ui {

// Starts from an empty reminder so the properties can be read before QML sets args; setArgs
// replaces it.
EditPoznamkaLogic::EditPoznamkaLogic(QObject* parent)
    : QObject(parent)
    , m_edit(PoznamkaEdit::of(Poznamka::empty(), misc::now())) {}

void EditPoznamkaLogic::setArgs(const QVariantMap& args) {
    m_args = args;
    // The chosen date is worked out again at this moment, so a stored date that does not parse
    // falls back to the time of opening.
    m_edit = PoznamkaEdit::of(editPoznamkaOf(args), misc::now());
    m_karta = editPoznamkaKartaOf(args);
    // All three fire because new args replace the text and the chosen date too; title, heading,
    // hasKarta and initialText depend on argsChanged.
    emit argsChanged();
    emit textChanged();
    emit chosenChanged();
}

QString EditPoznamkaLogic::title() const {
    return m_edit.isNew() ? QStringLiteral(u"Nová upomínka") : QStringLiteral(u"Upravit upomínku");
}

QString EditPoznamkaLogic::heading() const {
    return m_karta ? m_karta->jmeno() : QStringLiteral("Bez karty");
}

void EditPoznamkaLogic::setText(const QString& text) {
    // An equal text returns early, so textChanged fires only on a real change.
    if (text == m_edit.text)
        return;
    m_edit.text = text;
    emit textChanged();
}

QString EditPoznamkaLogic::currentDate() const {
    // A date that cannot be formatted shows as an empty string.
    return misc::fmtCsLongDate(m_edit.chosen).value_or(QString());
}

void EditPoznamkaLogic::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void EditPoznamkaLogic::openDatePicker(bool textHadFocus) {
    app::guardEntry(QStringLiteral("EditPoznamka.openDatePicker"), [&] {
        // A press while a write runs or while a picker is already open is ignored.
        if (m_busy || m_picking)
            return;
        app::spawn(runDatePicker(this, textHadFocus), QStringLiteral("EditPoznamka.openDatePicker"));
    });
}

QCoro::Task<void> EditPoznamkaLogic::runDatePicker(QPointer<EditPoznamkaLogic> self, bool textHadFocus) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    // Without dialogs nothing happens, and m_picking is not set.
    if (!target)
        co_return;
    // Set before the await, so a second press while the dialog is open is refused.
    self->m_picking = true;
    if (textHadFocus)
        self->dropFocus();
    const QDateTime now = misc::now();
    const DayRange range = self->m_edit.pickerRange(now);
    // The picker offers today to 730 days ahead and opens on the chosen day, or on today when that
    // lies before now.
    auto pick = dialogDate(*target, range.first, range.last, self->m_edit.pickerInitial(now));
    const std::optional<QDate> picked = co_await std::move(pick);
    qCDebug(lcUi).noquote() << QStringLiteral("picked ") +
                                   (picked ? picked->toString(Qt::ISODate) : QStringLiteral("null"));
    // Cleared whenever the object still exists, before the guard check, so the flag cannot stay
    // set after the dialog ends.
    if (self)
        self->m_picking = false;
    if (!guard.alive())
        co_return;
    // A dismissed picker leaves the chosen date as it was, but focus still goes back to the text
    // when it had it.
    if (picked) {
        self->m_edit.pick(*picked);
        emit self->chosenChanged();
    }
    if (textHadFocus)
        emit self->textFocusRequested();
}

void EditPoznamkaLogic::save() {
    app::guardEntry(QStringLiteral("EditPoznamka.save"), [&] {
        if (m_busy)
            return;
        qCDebug(lcUi).noquote() << QStringLiteral("txtdiff=%1 datediff=%2")
                                       .arg(m_edit.textChanged() ? "true" : "false",
                                            m_edit.dateChanged() ? "true" : "false");
        // An existing reminder with no change closes with false and writes nothing.
        if (!m_edit.needsSave()) {
            emit closeRequested(QVariant(false));
            return;
        }
        qCDebug(lcUi, "poznamka: odchod & ukladam zmeny");
        // Busy from the press on: a second press while the write runs finds the editor busy.
        setBusy(true);
        // The reminder is built from the edits at the press, so typing after it does not reach the
        // write.
        app::spawn(runSave(this, m_edit.toSave(misc::time())), QStringLiteral("EditPoznamka.save"));
    });
}

QCoro::Task<void> EditPoznamkaLogic::runSave(QPointer<EditPoznamkaLogic> self, Poznamka poznamka) {
    const PageGuard guard(self);
    // Raises busy again and lowers it when the coroutine ends by any path, if the editor still
    // exists.
    const BusyMark busy(self, [self](bool on) {
        if (self)
            self->setBusy(on);
    });
    const QPointer<AppCubit> cubit = self->cubit();
    auto write =
        writeOrReport(cubit, DB::savePoznamka(std::move(poznamka)), QStringLiteral("EditPoznamka.save"),
                      QStringLiteral(u"Upomínku se nepodařilo uložit. Úpravy zůstávají "
                                     u"v editoru, zkuste to prosím znovu."));
    // On a failed write the error bar and journal are already handled; the editor stays open with
    // its edits and busy clears.
    if (!co_await std::move(write))
        co_return;
    // Only a successful write closes the page, with true.
    if (guard.alive())
        emit self->closeRequested(QVariant(true));
}

void EditPoznamkaLogic::leave(bool cancelled) {
    app::guardEntry(QStringLiteral("EditPoznamka.leave"), [&] {
        if (m_busy)
            return;
        // With nothing changed the page leaves at once without asking.
        if (!m_edit.userChangedStuff()) {
            allowLeave(cancelled);
            return;
        }
        app::spawn(runLeave(this, cancelled), QStringLiteral("EditPoznamka.leave"));
    });
}

void EditPoznamkaLogic::allowLeave(bool cancelled) {
    if (cancelled)
        emit closeRequested(QVariant(false));
    else
        emit leaveRequested();
}

QCoro::Task<void> EditPoznamkaLogic::runLeave(QPointer<EditPoznamkaLogic> self, bool cancelled) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    self->dropFocus();
    auto ask = askYesNo(*target, QStringLiteral(u"Ne, neodcházet."), QStringLiteral(u"Zahodit změny?"),
                        QStringLiteral(u"Ano, zahodit změny & odejít!"),
                        QStringLiteral(u"Poznámka byla změněna.\nChcete odejít bez uložení změn?"));
    const std::optional<bool> answer = co_await std::move(ask);
    if (!guard.alive())
        co_return;
    // Only an explicit yes leaves; a no or a dismissed dialog (an empty optional) sends focus back
    // to the text.
    if (answer == true)
        self->allowLeave(cancelled);
    else
        emit self->textFocusRequested();
}

void EditPoznamkaLogic::dropFocus() const {
    dropKeyboardFocus(qobject_cast<QQuickItem*>(parent()));
}

void EditPoznamkaLogic::setCubit(AppCubit* cubit) {
    m_cubit = cubit;
}

Dialogs* EditPoznamkaLogic::dialogs() const {
    return editorDialogs(m_dialogs, const_cast<EditPoznamkaLogic*>(this));
}

AppCubit* EditPoznamkaLogic::cubit() const {
    // A cubit set through setCubit wins; otherwise it is looked up from the engine on each call.
    return m_cubit ? m_cubit.data() : appCubitOf(const_cast<EditPoznamkaLogic*>(this));
}

} // namespace ui
