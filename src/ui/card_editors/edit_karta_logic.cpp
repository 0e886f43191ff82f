/*
 * Drives the card editor. setArgs rebuilds the KartaEdit from the page args, and QML changes the
 * texts and the vykaz flag. save, leave and deleteKarta each check busy first, then hand any
 * dialog or write to a coroutine started with app::spawn. The coroutines hold a QPointer and a
 * PageGuard, so they act on the editor only while it still exists. BusyMark keeps busy set while a
 * write runs. Outcomes reach the page only through closeRequested, leaveRequested and
 * nazevFocusRequested.
 */
#include "ui/card_editors/edit_karta_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "ui/card_editors/editor_support.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/page_scope.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

const QString kJmeno = QStringLiteral("jmeno");

// Results cross to QML as plain ints in a QVariant.
QVariant resultValue(EditKartaResult result) {
    return QVariant(int(result));
}

} // namespace

EditKartaLogic::EditKartaLogic(QObject* parent)
    : QObject(parent)
    , m_edit(KartaEdit::of(Karta::empty())) {}

// Replacing the edit drops anything typed so far. vykazChanged is emitted as well, because the new
// edit carries its own flag.
void EditKartaLogic::setArgs(const QVariantMap& args) {
    m_args = args;
    m_edit = KartaEdit::of(editKartaOf(args));
    emit argsChanged();
    emit vykazChanged();
}

QString EditKartaLogic::title() const {
    return m_edit.isNew() ? QStringLiteral("Nová Karta") : QStringLiteral("Upravit Kartu");
}

// The texts come from the card as opened, not from the current edits, so fields does not reflect
// setText.
QVariantList EditKartaLogic::fields() const {
    QVariantList list;
    for (const auto& [key, label] : Karta::fieldLabels())
        list.append(QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("label"), label},
                                {QStringLiteral("text"), m_edit.opened.textFields().value(key)}});
    return list;
}

// Emits only on a real change.
void EditKartaLogic::setVykaz(bool on) {
    if (on == m_edit.vykaz)
        return;
    m_edit.vykaz = on;
    emit vykazChanged();
}

// Only keys the edit already holds are updated; text for any other key is ignored.
void EditKartaLogic::setText(const QString& key, const QString& text) {
    if (m_edit.texts.contains(key))
        m_edit.texts.insert(key, text);
}

void EditKartaLogic::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// The checks run in order: a busy editor ignores the press, an empty name warns before anything
// else, and an unchanged card closes with nop without writing.
void EditKartaLogic::save() {
    app::guardEntry(QStringLiteral("EditKarta.save"), [&] {
        if (m_busy)
            return;
        if (m_edit.nazevEmpty()) {
            app::spawn(runWarnEmptyNazev(this), QStringLiteral("EditKarta.warnEmptyNazev"));
            return;
        }
        if (!m_edit.userChangedStuff()) {
            emit closeRequested(resultValue(EditKartaResult::nop));
            return;
        }
        qCDebug(lcUi, "karta: odchod & ukladam zmeny");
        // Busy from the press on: a second press while the write runs finds the editor busy.
        setBusy(true);
        // The time is read here, at the press, and goes into the card to be saved.
        app::spawn(runSave(this, m_edit.toSave(misc::time())), QStringLiteral("EditKarta.save"));
    });
}

// Focus returns to the name field only if the editor still exists once the warning closes.
QCoro::Task<void> EditKartaLogic::runWarnEmptyNazev(QPointer<EditKartaLogic> self) {
    const PageGuard guard(self);
    // Without a dialog host, the warning is dropped and nothing else happens.
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    auto warn = simpleDialog(*target, QStringLiteral(u"Název karty nesmí být prázdný."),
                             QStringLiteral(u"Prázdný název karty"), QStringLiteral("OK"));
    co_await std::move(warn);
    if (guard.alive())
        emit self->nazevFocusRequested();
}

// BusyMark holds busy for the coroutine's life. Its callback rechecks self because the editor can
// be destroyed during the write. On a failed write, writeOrReport has already reported it, and the
// editor stays open.
QCoro::Task<void> EditKartaLogic::runSave(QPointer<EditKartaLogic> self, Karta karta) {
    const PageGuard guard(self);
    const BusyMark busy(self, [self](bool on) {
        if (self)
            self->setBusy(on);
    });
    const QPointer<AppCubit> cubit = self->cubit();
    auto write = writeOrReport(cubit, DB::saveKarta(std::move(karta)), QStringLiteral("EditKarta.save"),
                               QStringLiteral(u"Kartu se nepodařilo uložit. Úpravy zůstávají "
                                              u"v editoru, zkuste to prosím znovu."));
    if (!co_await std::move(write))
        co_return;
    if (guard.alive())
        emit self->closeRequested(resultValue(EditKartaResult::savedChanges));
}

// A busy editor cannot be left, and an unchanged card leaves without asking.
void EditKartaLogic::leave(bool cancelled) {
    app::guardEntry(QStringLiteral("EditKarta.leave"), [&] {
        if (m_busy)
            return;
        if (!m_edit.userChangedStuff()) {
            allowLeave(cancelled);
            return;
        }
        app::spawn(runLeave(this, cancelled), QStringLiteral("EditKarta.leave"));
    });
}

// A cancelled leave closes with nop; otherwise the page goes without a result.
void EditKartaLogic::allowLeave(bool cancelled) {
    if (cancelled)
        emit closeRequested(resultValue(EditKartaResult::nop));
    else
        emit leaveRequested();
}

// Only an explicit yes leaves. A no, or a dialog that returns no answer, keeps the editor open.
QCoro::Task<void> EditKartaLogic::runLeave(QPointer<EditKartaLogic> self, bool cancelled) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    auto ask = askYesNo(*target, QStringLiteral(u"Ne, neodcházet."), QStringLiteral(u"Zahodit změny?"),
                        QStringLiteral(u"Ano, zahodit & odejít!"),
                        QStringLiteral(u"Karta byla změněna.\nChcete odejít bez uložení změn?"));
    const std::optional<bool> answer = co_await std::move(ask);
    if (guard.alive() && answer == true)
        self->allowLeave(cancelled);
}

// A new card has nothing stored to delete, so the call does nothing for it.
void EditKartaLogic::deleteKarta() {
    app::guardEntry(QStringLiteral("EditKarta.delete"), [&] {
        if (m_busy || m_edit.isNew())
            return;
        app::spawn(runDelete(this), QStringLiteral("EditKarta.delete"));
    });
}

QCoro::Task<void> EditKartaLogic::runDelete(QPointer<EditKartaLogic> self) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    // The card is copied before asking, so the id and name used stay those shown in the question.
    const Karta opened = self->m_edit.opened;
    auto ask =
        askYesNo(*target, QStringLiteral("Ne, nechat."),
                 QStringLiteral("Chcete opravdu smazat tuto kartu (") + opened.jmeno() + QStringLiteral(")?"),
                 QStringLiteral("Ano, smazat!"),
                 QStringLiteral(u"Karta i všechny její objednávky a upomínky budou nenávratně ztraceny."));
    const std::optional<bool> answer = co_await std::move(ask);
    // busy is checked again after the answer, because a save may have started while the dialog was
    // open.
    if (!guard.alive() || answer != true || self->m_busy)
        co_return;
    const BusyMark busy(self, [self](bool on) {
        if (self)
            self->setBusy(on);
    });
    const QPointer<AppCubit> cubit = self->cubit();
    auto remove = writeOrReport(cubit, DB::rmKarta(opened.id_karty()), QStringLiteral("EditKarta.delete"),
                                QStringLiteral(u"Kartu se nepodařilo smazat. Zkuste to prosím znovu."));
    if (!co_await std::move(remove))
        co_return;
    if (guard.alive())
        emit self->closeRequested(resultValue(EditKartaResult::deleted));
}

void EditKartaLogic::setCubit(AppCubit* cubit) {
    m_cubit = cubit;
}

// editorDialogs receives the set dialogs, which may be null, together with the editor itself.
Dialogs* EditKartaLogic::dialogs() const {
    return editorDialogs(m_dialogs, const_cast<EditKartaLogic*>(this));
}

AppCubit* EditKartaLogic::cubit() const {
    // A set cubit that still exists wins. Otherwise, including when it has been destroyed,
    // appCubitOf looks one up from the editor.
    return m_cubit ? m_cubit.data() : appCubitOf(const_cast<EditKartaLogic*>(this));
}

} // namespace ui
