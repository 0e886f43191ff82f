/*
 * Backs the order editor page. setArgs builds one ObjednavkaCubit from the parsed arguments, and
 * follow mirrors each cubit state into header tiles, TO limit info and the shown category. Each
 * header action starts a coroutine that opens a dialog and applies its answer to the cubit only
 * while the page is still alive. save and leave decide how the page closes: closeRequested(true)
 * after a write, closeRequested(false) when nothing changed or the editor's own buttons cancel,
 * and leaveRequested for going back. m_busy blocks actions during a save, and the destructor
 * closes the cubit and clears the editing flag that firstFrameShown set.
 */
#include "ui/order_editor/edit_objednavka_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"
#include "ui/card_editors/editor_support.h"
#include "ui/dialogs/date_dialog.h"
#include "ui/dialogs/month_year_picker.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/navigation/page_scope.h"
#include "ui/order_editor/editor_rules.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

const QString kNo = QStringLiteral(u"Ne, neodcházet.");
const QString kYesSave = QStringLiteral(u"Ano, uložit & odejít!");

// The keys are what the QML tiles read; follow compares these maps, so a tile signals only when
// something shown changed.
QVariantMap tileMap(const HeadTile& tile) {
    return {{QStringLiteral("label"), tile.label},
            {QStringLiteral("value"), tile.value},
            {QStringLiteral("subtitle"), tile.subtitle},
            {QStringLiteral("highlight"), tile.highlight}};
}

// With both flags set, both warnings follow the question, each after a blank line; with only zbozi
// set, just the goods warning follows.
QString toChangeBody(const ToChangeLoss& loss) {
    QString body = QStringLiteral(u"Opravdu chcete změnit Transferovou objednávku?\n");
    if (loss.zbozi)
        body += QStringLiteral(u"\nVeškeré objednané zboží ve stávající objednávce bude smazáno!");
    if (loss.ostatni)
        body +=
            QStringLiteral(u"\nVyplněné ostatní výrobky, pro které nová Transferová objednávka nemá místo, "
                           u"budou smazány!");
    return body;
}

} // namespace

EditObjednavkaLogic::EditObjednavkaLogic(QObject* parent)
    : QObject(parent) {
    connect(&m_toLimit, &app::TOLimitInfoState::changed, this, &EditObjednavkaLogic::toLimitChanged);
}

EditObjednavkaLogic::~EditObjednavkaLogic() {
    // The editing flag is cleared only when firstFrameShown set it, and only on the AppCubit it
    // flagged then.
    if (m_cubit)
        m_cubit->close();
    if (m_editingSet && m_flaggedCubit)
        m_flaggedCubit->setEditingObjednavka(false);
}

void EditObjednavkaLogic::setArgs(const QVariantMap& args) {
    app::guardEntry(QStringLiteral("EditObjednavka.setArgs"), [&] {
        m_argsMap = args;
        // The arguments are parsed only while there is no cubit; later calls just store the map.
        // Arguments that do not parse leave m_opened empty and no cubit, so mayAct keeps every
        // action off.
        if (m_cubit || !(m_opened = editObjednavkaArgsOf(args))) {
            emit argsChanged();
            return;
        }
        const EditObjednavkaArgs& opened = *m_opened;
        m_cubit = new ObjednavkaCubit(opened.objednavka, opened.options.historySize, opened.katSortByTo,
                                      opened.listStyle, opened.vyrSort, this);
        // stateChanged reports only later changes, so the current state is followed once directly.
        connect(m_cubit, &ObjednavkaCubit::stateChanged, this, [this] { follow(m_cubit->state()); });
        follow(m_cubit->state());
        // The history reload starts after the connection, so the states it produces reach follow.
        m_cubit->startReloadHistorie();
        emit argsChanged();
    });
}

const Objednavka& EditObjednavkaLogic::edited() const {
    // A static empty order lets getters called before setArgs still return a reference.
    static const Objednavka none;
    return m_cubit ? m_cubit->state().objednavka : none;
}

void EditObjednavkaLogic::follow(const ObjednavkaState& state) {
    const Objednavka& order = state.objednavka;
    // Each tile keeps its own map and signal, so e.g. a price change emits only cenaTileChanged.
    const auto renew = [this](QVariantMap& held, const HeadTile& tile,
                              void (EditObjednavkaLogic::*changed)()) {
        QVariantMap next = tileMap(tile);
        if (next == held)
            return;
        held = std::move(next);
        emit(this->*changed)();
    };
    // m_opened is set here, because follow runs only after setArgs has parsed the arguments and
    // built the cubit.
    renew(m_tiles.zavoz, ui::zavozTile(order, m_opened->today), &EditObjednavkaLogic::zavozTileChanged);
    renew(m_tiles.to, ui::toTile(order), &EditObjednavkaLogic::toTileChanged);
    renew(m_tiles.vo, ui::voTile(order), &EditObjednavkaLogic::voTileChanged);
    renew(m_tiles.poznamka, ui::poznamkaTile(order), &EditObjednavkaLogic::poznamkaTileChanged);
    renew(m_tiles.cena, ui::cenaTile(order), &EditObjednavkaLogic::cenaTileChanged);
    m_toLimit.setInfo(app::TOLimitInfo::of(order));
    // A new TO re-announces the shown category, which shownKategorieFor derives from the chosen id
    // and the TO.
    if (!(order.to() == m_shownTo)) {
        m_shownTo = order.to();
        emit shownKategorieChanged();
    }
}

QString EditObjednavkaLogic::title() const {
    return m_opened ? objednavkaTitle(m_opened->objednavka, edited()) : QString();
}

bool EditObjednavkaLogic::readOnly() const {
    return m_cubit && m_cubit->searchOnly();
}

QString EditObjednavkaLogic::jmeno() const {
    return edited().karta().jmeno();
}

bool EditObjednavkaLogic::useKategorieList() const {
    return !m_opened || ui::useKategorieList(m_opened->objedLayout);
}

QVariantMap EditObjednavkaLogic::navstevaTile() const {
    if (!m_opened)
        return {};
    const std::optional<HeadTile> tile = ui::navstevaTile(m_opened->objednavka);
    return tile ? tileMap(*tile) : QVariantMap();
}

void EditObjednavkaLogic::setChosenKategorie(int id) {
    if (id == m_chosenKategorie)
        return;
    m_chosenKategorie = id;
    emit shownKategorieChanged();
}

int EditObjednavkaLogic::shownKategorie() const {
    return int(shownKategorieFor(m_chosenKategorie, edited().to()));
}

QString EditObjednavkaLogic::shownKategorieName() const {
    // Ids -3, -2 and -1 name fixed views; any other id is looked up in the TO's categories, giving
    // an empty name when the TO has no category map or lacks the id.
    const qint64 id = shownKategorie();
    switch (id) {
    case -3:
        return QStringLiteral(u"Přehled zboží");
    case -2:
        return QStringLiteral(u"Z historie");
    case -1:
        return Kategorie::ostatni().jmeno();
    default:
        break;
    }
    const auto* kategorie = edited().to().katid2kat();
    const Kategorie* found = kategorie ? kategorie->find(id) : nullptr;
    return found ? found->jmeno() : QString();
}

EditObjednavkaLogic::Body EditObjednavkaLogic::bodyFor(qreal width) const {
    // Without parsed arguments the layout is auto_; ObjedBody::tabs falls through to the final
    // return.
    const vzhled::ObjedLayout layout = m_opened ? m_opened->objedLayout : vzhled::ObjedLayout::auto_;
    switch (objedBodyFor(width, layout)) {
    case ObjedBody::list:
        return Body::List;
    case ObjedBody::karty:
        return Body::Karty;
    case ObjedBody::tabs:
        break;
    }
    return Body::Tabs;
}

bool EditObjednavkaLogic::panesSideBySide(qreal width) const {
    return headPanesSideBySide(width);
}

qreal EditObjednavkaLogic::kartyOverviewWidth(qreal width) const {
    return ui::kartyOverviewWidth(width);
}

bool EditObjednavkaLogic::tabChanged(int index, int previous) const {
    qCDebug(lcUi).noquote() << QStringLiteral("tabCtrl: index=%1 changing=%2 prev=%3")
                                   .arg(index)
                                   .arg(index != previous ? QStringLiteral("true") : QStringLiteral("false"))
                                   .arg(previous);
    // Only a move from tab 1 to tab 0 returns true, which tells the caller to hide the keyboard;
    // e.g. (2, 1) or (0, 1) gives false.
    const bool hide = previous == 1 && index == 0;
    if (hide)
        qCDebug(lcUi, "hiding keyboard");
    return hide;
}

void EditObjednavkaLogic::firstFrameShown() {
    app::guardEntry(QStringLiteral("EditObjednavka.firstFrameShown"), [&] {
        // The editing flag is set at most once per logic, and not for a page that is already
        // closed or when there is no AppCubit.
        if (m_editingSet || !PageGuard(this).alive())
            return;
        AppCubit* cubit = appCubit();
        if (!cubit)
            return;
        cubit->setEditingObjednavka(true);
        m_flaggedCubit = cubit;
        m_editingSet = true;
    });
}

bool EditObjednavkaLogic::userChangedStuff() const {
    return m_opened && m_cubit && ui::userChangedStuff(m_opened->objednavka, edited());
}

void EditObjednavkaLogic::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

bool EditObjednavkaLogic::mayAct() const {
    // Actions need a cubit, an order that is not search-only, and no save in progress.
    return m_cubit && !readOnly() && !m_busy;
}

// --- Header tiles

void EditObjednavkaLogic::pickZavoz() {
    app::guardEntry(QStringLiteral("EditObjednavka.pickZavoz"), [&] {
        // Each header action checks mayAct on entry and then runs its dialog in a spawned
        // coroutine that holds only a QPointer to this logic.
        if (mayAct())
            app::spawn(runPickZavoz(this), QStringLiteral("EditObjednavka.pickZavoz"));
    });
}

QCoro::Task<void> EditObjednavkaLogic::runPickZavoz(QPointer<EditObjednavkaLogic> self) {
    // The guard is taken before the first wait; it fails after the wait once the logic is
    // destroyed or its page has closed.
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    // zavozPicker derives the first, last and initial days of the picker from now and the current
    // delivery date.
    const ZavozPicker days = zavozPicker(misc::now(), self->edited().date_zavozu());
    auto pick = dialogDate(*target, days.first, days.last, days.initial);
    const std::optional<QDate> picked = co_await std::move(pick);
    qCDebug(lcUi).noquote() << QStringLiteral("picked ") +
                                   (picked ? picked->toString(Qt::ISODate) : QStringLiteral("null"));
    if (picked && guard.alive() && self->m_cubit)
        self->m_cubit->changeDate(picked->toString(QStringLiteral("yyyy-MM-dd")));
}

void EditObjednavkaLogic::pickTO() {
    app::guardEntry(QStringLiteral("EditObjednavka.pickTO"), [&] {
        if (mayAct())
            app::spawn(runPickTO(this), QStringLiteral("EditObjednavka.pickTO"));
    });
}

QCoro::Task<void> EditObjednavkaLogic::runPickTO(QPointer<EditObjednavkaLogic> self) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    // Titles and subtitles are built from this copy in the same order, so the dialog's index
    // selects from it directly.
    const QList<TObjed> tos = self->m_opened->tos;
    QStringList titles;
    QStringList subtitles;
    for (const TObjed& to : tos) {
        titles << to.jmeno().trimmed();
        subtitles << verzeZ(to, true);
    }
    auto pick = pickSelDialog(*target, titles, subtitles, QStringLiteral("list"),
                              QStringLiteral(u"Transferová Objednávka"));
    const std::optional<int> index = co_await std::move(pick);
    qCDebug(lcUi).noquote() << QStringLiteral("dialog TO: ") +
                                   (index ? QString::number(*index) : QStringLiteral("null"));
    if (!index || !guard.alive() || !self->m_cubit)
        co_return;
    const TObjed chosen = tos.at(*index);
    // The order as it stands now, after the picker.
    const ToChangeLoss loss = toChangeLoss(self->edited(), chosen);
    // Asks only when the change would drop goods or custom products. Any answer but yes, or a page
    // closed while asking, keeps the current TO.
    if (loss.any()) {
        auto ask = askYesNo(*target, QStringLiteral(u"Ne, neměnit."), QStringLiteral(u"Změna TO"),
                            QStringLiteral(u"Ano, změnit TO & zahodit zboží!"), toChangeBody(loss));
        const std::optional<bool> answer = co_await std::move(ask);
        if (answer != true || !guard.alive() || !self->m_cubit)
            co_return;
    }
    self->m_cubit->changeTO(chosen);
}

void EditObjednavkaLogic::pickVO() {
    app::guardEntry(QStringLiteral("EditObjednavka.pickVO"), [&] {
        if (mayAct())
            app::spawn(runPickVO(this), QStringLiteral("EditObjednavka.pickVO"));
    });
}

QCoro::Task<void> EditObjednavkaLogic::runPickVO(QPointer<EditObjednavkaLogic> self) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    // As with the TOs, the dialog index selects from this copy.
    const QList<Velkoobchod> vos = self->m_opened->velkoobchody;
    QStringList titles;
    for (const Velkoobchod& vo : vos)
        titles << vo.jmeno().trimmed();
    auto pick =
        pickSelDialog(*target, titles, {}, QStringLiteral("shopping_cart"), QStringLiteral("Velkoobchod"));
    const std::optional<int> index = co_await std::move(pick);
    qCDebug(lcUi).noquote() << QStringLiteral("dialog VO: ") +
                                   (index ? QString::number(*index) : QStringLiteral("null"));
    if (index && guard.alive() && self->m_cubit)
        self->m_cubit->changeVO(vos.at(*index));
}

void EditObjednavkaLogic::editPoznamka() {
    app::guardEntry(QStringLiteral("EditObjednavka.editPoznamka"), [&] {
        if (mayAct())
            app::spawn(runEditPoznamka(this), QStringLiteral("EditObjednavka.editPoznamka"));
    });
}

QCoro::Task<void> EditObjednavkaLogic::runEditPoznamka(QPointer<EditObjednavkaLogic> self) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    auto edit = dialogEditText(*target, QStringLiteral(u"Upravit Poznámku"), QStringLiteral("..."),
                               self->edited().poznamka(), QStringLiteral(u"Text Poznámky"));
    const std::optional<QString> text = co_await std::move(edit);
    if (!text) {
        qCDebug(lcUi, "dialog poznamka: null");
        co_return;
    }
    qCDebug(lcUi).noquote() << QStringLiteral("dialog poznamka: vybrano ") + *text;
    // An empty text is still a chosen value; only a dismissed dialog, which gives nothing, changes
    // nothing.
    if (guard.alive() && self->m_cubit)
        self->m_cubit->changePoznamka(*text);
}

void EditObjednavkaLogic::editSleva() {
    app::guardEntry(QStringLiteral("EditObjednavka.editSleva"), [&] {
        if (mayAct())
            app::spawn(runEditSleva(this), QStringLiteral("EditObjednavka.editSleva"));
    });
}

QCoro::Task<void> EditObjednavkaLogic::runEditSleva(QPointer<EditObjednavkaLogic> self) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    const EditorOptions options = self->m_opened->options;
    // The dialog receives the current order together with the maximum and minimum discount from
    // the editor options.
    auto edit = dialogSleva(*target, self->edited(), options.maxSleva, options.minSleva);
    const std::optional<qint64> sleva = co_await std::move(edit);
    if (!sleva) {
        qCDebug(lcUi, "dialog sleva: null");
        co_return;
    }
    qCDebug(lcUi).noquote() << QStringLiteral("dialog sleva: vybrano %1").arg(*sleva);
    if (guard.alive() && self->m_cubit)
        self->m_cubit->changeSleva(*sleva);
}

// --- Saving and leaving

void EditObjednavkaLogic::save() {
    app::guardEntry(QStringLiteral("EditObjednavka.save"), [&] {
        if (!mayAct())
            return;
        // Busy from the press to the end: the questions and the write happen once.
        setBusy(true);
        app::spawn(runSave(this), QStringLiteral("EditObjednavka.save"));
    });
}

QCoro::Task<void> EditObjednavkaLogic::runSave(QPointer<EditObjednavkaLogic> self) {
    const PageGuard guard(self);
    // The callback checks self, since it may run after the logic has been destroyed.
    const BusyMark busy(self, [self](bool on) {
        if (self)
            self->setBusy(on);
    });
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    // Held as a QPointer so the error reports after the write can tell whether the AppCubit still
    // exists.
    const QPointer<AppCubit> cubit = self->appCubit();
    // A delivery date of today or in the past asks first; any answer but yes, including a
    // dismissed dialog, abandons the save and the editor stays open.
    switch (zavozQuestion(self->edited().date_zavozu(), self->m_opened->today)) {
    case ZavozQuestion::today: {
        auto ask = askYesNo(*target, kNo, QStringLiteral(u"Datum závozu nezměněno"), kYesSave,
                            QStringLiteral(u"Datum závozu je nastavené na dnešek. Chcete objednávku opravdu "
                                           u"uložit a odejít?"));
        const std::optional<bool> answer = co_await std::move(ask);
        if (answer != true)
            co_return;
        break;
    }
    case ZavozQuestion::past: {
        auto ask = askYesNo(*target, kNo, QStringLiteral(u"Datum závozu v minulosti"), kYesSave,
                            QStringLiteral(u"Datum závozu je v minulosti. Chcete opravdu objednávku uložit a "
                                           u"odejít?"));
        const std::optional<bool> answer = co_await std::move(ask);
        if (answer != true)
            co_return;
        break;
    }
    case ZavozQuestion::none:
        break;
    }
    // Checked after the questions, during which the page may have closed.
    if (!guard.alive() || !self->m_cubit)
        co_return;
    const bool changed = self->userChangedStuff();
    qCDebug(lcUi).noquote() << QStringLiteral("userChangedStuff=") +
                                   (changed ? QStringLiteral("true") : QStringLiteral("false"));
    // With nothing changed, the editor closes with false and writes nothing.
    if (!changed) {
        qCDebug(lcUi, "objednavka: odchod & zadny zmeny");
        emit self->closeRequested(QVariant(false));
        co_return;
    }
    qCDebug(lcUi, "objednavka: odchod & ukladam zmeny");
    std::exception_ptr failure;
    std::optional<qint64> saved;
    try {
        // The order may have been confirmed or deleted since it was opened: it is never written back.
        auto write = DB::saveUnsentObjednavka(self->edited().stampedNavsteva(misc::time()));
        saved = co_await std::move(write);
    } catch (...) {
        // The exception is kept and handled outside the catch, because co_await may not appear
        // inside a handler.
        failure = std::current_exception();
    }
    if (failure) {
        auto report = reportFailedWrite(cubit, failure, QStringLiteral("EditObjednavka.save"),
                                        QStringLiteral(u"Objednávku se nepodařilo uložit. Úpravy zůstávají v "
                                                       u"editoru, zkuste to prosím znovu."));
        co_await std::move(report);
        co_return;
    }
    if (!saved) {
        // An empty result means the write was refused; a snack explains why and the editor stays
        // open with its edits.
        if (cubit)
            cubit->errSnack(QStringLiteral(u"Objednávku nelze uložit, protože byla mezitím potvrzena nebo "
                                           u"odstraněna."));
        co_return;
    }
    // The write has already happened; only the close is skipped when the page is gone.
    if (guard.alive())
        emit self->closeRequested(QVariant(true));
}

void EditObjednavkaLogic::leave(bool cancelled) {
    app::guardEntry(QStringLiteral("EditObjednavka.leave"), [&] {
        // Ignored during a save, so leaving cannot overlap the save's questions and write.
        if (m_busy)
            return;
        const bool changed = userChangedStuff();
        qCDebug(lcUi).noquote() << QStringLiteral("userChangedStuff=") +
                                       (changed ? QStringLiteral("true") : QStringLiteral("false"));
        if (!changed) {
            // cancelled comes from the editor's own buttons and ends with false; otherwise the
            // back navigation is let through.
            allowLeave(cancelled);
            return;
        }
        Dialogs* target = dialogs();
        if (!target)
            return;
        askLeaveEditor(
            this, *target, &m_askingLeave, QStringLiteral(u"Zavřít objednávku?"),
            QStringLiteral(u"Objednávka byla změněna.\nChcete odejít bez uložení změn?"),
            [this, cancelled](bool leave) {
                if (leave)
                    allowLeave(cancelled);
            },
            QStringLiteral("EditObjednavka.leave"));
    });
}

void EditObjednavkaLogic::allowLeave(bool cancelled) {
    if (cancelled)
        emit closeRequested(QVariant(false));
    else
        emit leaveRequested();
}

Dialogs* EditObjednavkaLogic::dialogs() const {
    return editorDialogs(m_dialogs, const_cast<EditObjednavkaLogic*>(this));
}

void EditObjednavkaLogic::setAppCubit(AppCubit* cubit) {
    m_appCubit = cubit;
}

AppCubit* EditObjednavkaLogic::appCubit() const {
    // An AppCubit set through setAppCubit wins; otherwise it is looked up from this object.
    return m_appCubit ? m_appCubit.data() : appCubitOf(const_cast<EditObjednavkaLogic*>(this));
}

} // namespace ui
