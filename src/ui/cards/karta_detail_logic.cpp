/*
 * Drives the customer card page and its embedded form. It holds the card, its detail lines and its
 * loaded orders and reminders, turns them into QVariant rows for QML, and runs each user action as
 * a spawned coroutine. QML sets karta and embedded. componentComplete then connects to the app
 * cubit and starts the first load, and every later data revision of the cubit triggers a full
 * reload from the database. Each flow awaits an editor, dialog or database call and checks a
 * PageGuard before touching state. It then reloads the affected list through the apply methods,
 * which emit the change signals.
 */
#include "ui/cards/karta_detail_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/error.h"
#include "ui/cards/card_context.h"
#include "ui/cards/card_links.h"
#include "ui/cards/card_lists.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/order_editor.h"
#include "ui/navigation/page_scope.h"
#include "ui/navigation/pages.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/table/karta_table_qml.h"
#include "ui/table/objed_table.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/ui_log.h"

#include <QElapsedTimer>

namespace ui {

namespace {

// The link itself stays in C++; QML only learns from "tappable" whether openLink will do anything
// for this key.
QVariantMap lineValue(const DetailLine& line) {
    return {{QStringLiteral("key"), line.key},
            {QStringLiteral("icon"), line.icon},
            {QStringLiteral("text"), line.text},
            {QStringLiteral("tooltip"), line.tooltip},
            {QStringLiteral("tappable"), !line.link.isEmpty()},
            {QStringLiteral("natural"), line.natural}};
}

// Appended to debug log lines. It reports the time since the timer's last start or restart.
QString took(const QElapsedTimer& timer) {
    return QStringLiteral(" took %1 ms").arg(timer.elapsed());
}

} // namespace

KartaDetailLogic::KartaDetailLogic(QObject* parent)
    : QObject(parent) {}

// Until start runs, each convertible value replaces the previous one. A value that is not a Karta
// is ignored.
void KartaDetailLogic::setKartaValue(const QVariant& value) {
    // The card is taken once; later cards handed in are the caller's rebuilds, not new data.
    if (m_started || !value.canConvert<Karta>())
        return;
    applyKarta(value.value<Karta>());
}

void KartaDetailLogic::setEmbedded(bool on) {
    if (on == m_embedded)
        return;
    m_embedded = on;
    emit embeddedChanged();
}

// Drops every connection from the old cubit to this object first, so swapping cubits never leaves
// two reload triggers.
void KartaDetailLogic::setCubit(AppCubit* cubit) {
    if (m_cubit)
        disconnect(m_cubit, nullptr, this, nullptr);
    m_cubit = cubit;
    if (m_cubit)
        connect(m_cubit, &AppCubit::dataRevisionChanged, this,
                [this] { app::spawn(refreshFromSync(), QStringLiteral("KartaDetail.refreshFromSync")); });
}

// A cubit already set, e.g. by a test, is kept. Otherwise it is looked up from the QML context
// before the first load starts.
void KartaDetailLogic::componentComplete() {
    if (!m_cubit)
        setCubit(appCubitOf(this));
    start();
}

// Runs once: a later call does not spawn a second initial load. It also freezes the karta property
// from here on.
void KartaDetailLogic::start() {
    if (m_started)
        return;
    m_started = true;
    app::spawn(refreshState(), QStringLiteral("KartaDetail.refreshState"));
}

// gridLines and longLines split m_lines by inGrid, each keeping the shown order.
QVariantList KartaDetailLogic::gridLines() const {
    QVariantList lines;
    for (const DetailLine& line : m_lines)
        if (line.inGrid)
            lines << lineValue(line);
    return lines;
}

QVariantList KartaDetailLogic::longLines() const {
    QVariantList lines;
    for (const DetailLine& line : m_lines)
        if (!line.inGrid)
            lines << lineValue(line);
    return lines;
}

// False until orders are loaded. True when any order has state 1, the state stornoObjed requires.
bool KartaDetailLogic::historieEnabled() const {
    if (!m_objednavky)
        return false;
    return std::any_of(m_objednavky->begin(), m_objednavky->end(),
                       [](const Objednavka& order) { return order.stav() == 1; });
}

// Rebuilds bare DetailLines from the QML maps with only key, inGrid and natural, which is all the
// base and layout computations read. Every given map counts as a grid line.
QVariantMap KartaDetailLogic::gridLayout(double width, const QVariantList& lines) const {
    QList<DetailLine> grid;
    QList<double> naturals;
    for (const QVariant& value : lines) {
        const QVariantMap line = value.toMap();
        grid << DetailLine{.key = line.value(QStringLiteral("key")).toString(),
                           .inGrid = true,
                           .natural = line.value(QStringLiteral("natural")).toDouble()};
        naturals << grid.last().natural;
    }
    const DetailsGridLayout layout = detailsGridLayout(width, detailsGridBase(grid), naturals);
    QVariantList boxes;
    for (const double box : layout.boxWidths)
        boxes << box;
    return {{QStringLiteral("columns"), layout.columns},
            {QStringLiteral("columnWidth"), layout.columnWidth},
            {QStringLiteral("boxWidths"), boxes}};
}

// Before the orders are loaded, the columns are fitted to an empty list.
QVariantList KartaDetailLogic::objedColumns(double width) const {
    return kartaColsToVariant(ui::objedCols(measurer(), m_objednavky.value_or(QList<Objednavka>()), width));
}

QVariantList KartaDetailLogic::poznColumns() const {
    return kartaColsToVariant(ui::poznCols(measurer(), m_poznamky.value_or(QList<Poznamka>())));
}

double KartaDetailLogic::swipeFraction(int actions) const {
    return swipePaneFraction(actions);
}

// Both return an empty string until a non-empty list is loaded. The text depends on the first
// item's state.
QString KartaDetailLogic::firstObjedTour(bool table) const {
    return m_objednavky && !m_objednavky->isEmpty() ? firstObjedTourText(m_objednavky->first().stav(), table)
                                                    : QString();
}

QString KartaDetailLogic::firstPoznTour(bool table) const {
    return m_poznamky && !m_poznamky->isEmpty() ? firstPoznTourText(m_poznamky->first().stav(), table)
                                                : QString();
}

// Example: embedded, tab 0, three orders gives karta_tabs, karta_list, karta_first_objed,
// karta_new_objed, karta_new_pozn, karta_historie. Any tab other than 0 or 1 gets no first-item
// step.
QStringList KartaDetailLogic::tourSteps(int tab) const {
    QStringList steps;
    if (!m_embedded)
        steps << QStringLiteral("karta_appbar") << QStringLiteral("karta_edit");
    steps << QStringLiteral("karta_tabs") << QStringLiteral("karta_list");
    if (tab == 0 && m_objednavky && !m_objednavky->isEmpty())
        steps << QStringLiteral("karta_first_objed");
    if (tab == 1 && m_poznamky && !m_poznamky->isEmpty())
        steps << QStringLiteral("karta_first_pozn");
    steps << QStringLiteral("karta_new_objed") << QStringLiteral("karta_new_pozn")
          << QStringLiteral("karta_historie");
    return steps;
}

// --- QML entries

void KartaDetailLogic::openLink(const QString& key) {
    // Keys are unique in the field table, so at most one line matches. A key with no link does
    // nothing.
    app::guardEntry(QStringLiteral("KartaDetail.openLink"), [&] {
        for (const DetailLine& line : m_lines)
            if (line.key == key && !line.link.isEmpty())
                ui::openLink(shell(), line.link);
    });
}

// newObjed, newPozn and editKarta do nothing once the card is gone, so nothing recreates or
// rewrites it.
void KartaDetailLogic::newObjed() {
    if (!m_gone)
        app::spawn(newObjedFlow(), QStringLiteral("KartaDetail.newObjed"));
}

void KartaDetailLogic::newPozn() {
    if (!m_gone)
        app::spawn(editPoznamkaAndRefresh(Poznamka::empty({.karta = m_karta}), QStringLiteral("new_pozn")),
                   QStringLiteral("KartaDetail.newPozn"));
}

// Re-checks historieEnabled, so a call while no confirmed order is loaded does nothing.
void KartaDetailLogic::openHistorie() {
    if (historieEnabled())
        app::spawn(openHistorieFlow(), QStringLiteral("KartaDetail.openHistorie"));
}

void KartaDetailLogic::editKarta() {
    if (!m_gone)
        app::spawn(openEditKarta(), QStringLiteral("KartaDetail.editKarta"));
}

// Indexes refer to the list as last loaded. An out-of-range index, or lists not yet loaded, does
// nothing.
void KartaDetailLogic::openObjed(int index) {
    if (const auto order = objednavkaAt(index))
        app::spawn(openObjedFlow(*order), QStringLiteral("KartaDetail.openObjed"));
}

void KartaDetailLogic::deleteObjed(int index) {
    // Only state 0 orders may be deleted and only state 1 orders stornoed; other states are
    // ignored here.
    if (const auto order = objednavkaAt(index); order && order->stav() == 0)
        app::spawn(deleteObjedFlow(*order), QStringLiteral("KartaDetail.deleteObjed"));
}

void KartaDetailLogic::stornoObjed(int index) {
    if (const auto order = objednavkaAt(index); order && order->stav() == 1)
        app::spawn(stornoObjedFlow(*order), QStringLiteral("KartaDetail.stornoObjed"));
}

void KartaDetailLogic::editPozn(int index) {
    if (const auto poznamka = poznamkaAt(index))
        app::spawn(editPoznamkaAndRefresh(*poznamka, QStringLiteral("edit_pozn")),
                   QStringLiteral("KartaDetail.editPozn"));
}

// Accepts only states 0 and 1, and only when the state actually changes.
void KartaDetailLogic::setPoznStav(int index, int stav) {
    if (const auto poznamka = poznamkaAt(index);
        poznamka && (stav == 0 || stav == 1) && poznamka->stav() != stav)
        app::spawn(setPoznStavFlow(*poznamka, stav), QStringLiteral("KartaDetail.setPoznStav"));
}

void KartaDetailLogic::deletePozn(int index) {
    if (const auto poznamka = poznamkaAt(index))
        app::spawn(deletePoznFlow(*poznamka), QStringLiteral("KartaDetail.deletePozn"));
}

// --- Reloads

QCoro::Task<void> KartaDetailLogic::refreshState() {
    // The card is copied so that both reads use the card as it was at the start, even if a reload
    // replaces m_karta during the awaits. Orders are read, then reminders, one after the other.
    const PageGuard guard(this);
    const Karta karta = m_karta;
    qCDebug(lcUi) << "refresh start";
    QElapsedTimer timer;
    timer.start();
    auto readOrders = DB::getObjednavky({.karta = karta});
    QList<Objednavka> orders = co_await std::move(readOrders);
    qCDebug(lcUi).noquote() << QStringLiteral("DB.getObjednavky for '%1' (%2), got #%3")
                                   .arg(karta.jmeno())
                                   .arg(karta.id_karty())
                                   .arg(orders.size())
                            << took(timer);
    timer.restart();
    auto readPoznamky = DB::getPoznamky({.karta = karta});
    QList<Poznamka> poznamky = co_await std::move(readPoznamky);
    qCDebug(lcUi).noquote()
        << QStringLiteral("DB.getPoznamky '%1', got #%2").arg(karta.jmeno()).arg(poznamky.size())
        << took(timer);
    qCDebug(lcUi) << "refresh end";
    // If the object died during the reads, the results are dropped; otherwise orders and then
    // reminders are applied.
    if (!guard.alive())
        co_return;
    applyObjednavky(std::move(orders));
    applyPoznamky(std::move(poznamky));
}

QCoro::Task<void> KartaDetailLogic::refreshObjed() {
    const PageGuard guard(this);
    const Karta karta = m_karta;
    QElapsedTimer timer;
    timer.start();
    auto read = DB::getObjednavky({.karta = karta});
    QList<Objednavka> orders = co_await std::move(read);
    qCDebug(lcUi).noquote() << QStringLiteral("DB.getObjednavky for '%1' (%2), got #%3")
                                   .arg(karta.jmeno())
                                   .arg(karta.id_karty())
                                   .arg(orders.size())
                            << took(timer);
    // The guard is checked only after the read, so the database call always completes.
    if (!guard.alive())
        co_return;
    applyObjednavky(std::move(orders));
    // Embedded or not: the unsent list and every other shown card of this customer (a pane under
    // this page, a page over the pane) follow the panels' reload.
    if (m_cubit)
        app::spawn(m_cubit->reloadPanely(), QStringLiteral("KartaDetail.reloadPanely"));
}

QCoro::Task<void> KartaDetailLogic::refreshPozn() {
    const PageGuard guard(this);
    const Karta karta = m_karta;
    QElapsedTimer timer;
    timer.start();
    auto read = DB::getPoznamky({.karta = karta});
    QList<Poznamka> poznamky = co_await std::move(read);
    qCDebug(lcUi).noquote()
        << QStringLiteral("DB.getPoznamky '%1', got #%2").arg(karta.jmeno()).arg(poznamky.size())
        << took(timer);
    if (!guard.alive())
        co_return;
    applyPoznamky(std::move(poznamky));
    // Unlike refreshObjed, which always reloads the panels, a reminder change reloads them only
    // when embedded.
    reloadListIfEmbedded();
}

QCoro::Task<void> KartaDetailLogic::refreshKarta() {
    const PageGuard guard(this);
    const Karta karta = m_karta;
    QElapsedTimer timer;
    timer.start();
    auto read = DB::getKarta(karta.id_karty(), true);
    const std::optional<Karta> found = co_await std::move(read);
    qCDebug(lcUi).noquote()
        << QStringLiteral("DB.getKarta for '%1' (%2)").arg(karta.jmeno()).arg(karta.id_karty())
        << took(timer);
    if (!found) {
        // Deleted on another device between the save and this read: the page keeps its card.
        if (guard.alive())
            setGone(true);
        // Thrown even when the page is gone, so the spawned task ends with this error after gone
        // is set.
        throw misc::Error(misc::ErrorKind::Record,
                          QStringLiteral("refreshKarta: card %1 no longer exists").arg(karta.id_karty()));
    }
    if (!guard.alive())
        co_return;
    applyKarta(*found);
    reloadListIfEmbedded();
}

// Reads the card first, then its lists with the fresh card, or with the last known card when it
// was not found. Everything is applied only after all three reads. setGone(!found) also clears
// gone if the card is found again.
QCoro::Task<void> KartaDetailLogic::refreshFromSync() {
    const PageGuard guard(this);
    const qint64 id = m_karta.id_karty();
    auto readKarta = DB::getKarta(id, true);
    const std::optional<Karta> found = co_await std::move(readKarta);
    if (!guard.alive())
        co_return;
    const Karta karta = found.value_or(m_karta);
    auto readOrders = DB::getObjednavky({.karta = karta});
    QList<Objednavka> orders = co_await std::move(readOrders);
    auto readPoznamky = DB::getPoznamky({.karta = karta});
    QList<Poznamka> poznamky = co_await std::move(readPoznamky);
    if (!guard.alive())
        co_return;
    if (found)
        applyKarta(*found);
    setGone(!found);
    applyObjednavky(std::move(orders));
    applyPoznamky(std::move(poznamky));
}

void KartaDetailLogic::reloadListIfEmbedded() {
    if (m_embedded && m_cubit)
        app::spawn(m_cubit->reloadPanely(), QStringLiteral("KartaDetail.reloadPanely"));
}

// --- Card actions

QCoro::Task<void> KartaDetailLogic::newObjedFlow() {
    // No editor means nothing happens. A nullopt order makes the editor start a new one. The
    // orders are reloaded after any return from the editor.
    OrderEditor* editor = orderEditor();
    if (!editor)
        co_return;
    const PageGuard guard(this);
    auto edit = editor->editObjednavka(std::nullopt, m_karta);
    co_await std::move(edit);
    if (guard.alive())
        co_await refreshObjed();
}

// Only a true result reloads the reminders; false or no result leaves the list as it is.
QCoro::Task<void> KartaDetailLogic::editPoznamkaAndRefresh(Poznamka poznamka, QString route) {
    Pages* target = pages();
    if (!target)
        co_return;
    const PageGuard guard(this);
    // Both editor routes open the one reminder editor.
    Q_UNUSED(route);
    auto edit = editPoznamka(*target, std::move(poznamka), m_karta);
    const std::optional<bool> result = co_await std::move(edit);
    qCDebug(lcUi).noquote() << "editPozn returned with"
                            << (result ? (*result ? QStringLiteral("true") : QStringLiteral("false"))
                                       : QStringLiteral("null"));
    if (result == true && guard.alive())
        co_await refreshPozn();
}

QCoro::Task<void> KartaDetailLogic::openHistorieFlow() {
    Pages* target = pages();
    if (!target)
        co_return;
    // Falls back to a history size of 10 without a cubit.
    const qint64 size = m_cubit ? m_cubit->state().historySize : 10;
    auto push = target->push(route::historie, {{QStringLiteral("karta"), QVariant::fromValue(m_karta)},
                                               {QStringLiteral("historySize"), size}});
    co_await std::move(push);
}

QCoro::Task<void> KartaDetailLogic::openEditKarta() {
    Pages* target = pages();
    if (!target)
        co_return;
    const PageGuard guard(this);
    auto edit = ui::editKarta(*target, m_karta);
    const std::optional<EditKartaResult> result = co_await std::move(edit);
    qCDebug(lcUi).noquote() << "editKarta returned with" << toString(result);
    if (!guard.alive() || !result)
        co_return;
    switch (*result) {
    case EditKartaResult::savedChanges:
        co_await refreshKarta();
        break;
    case EditKartaResult::deleted:
        // Embedded, the deleted card is unselected and the panels are reloaded through a local
        // QPointer rather than through this object's member. The page form instead asks QML to
        // close.
        if (m_embedded) {
            if (QPointer<AppCubit> cubit = m_cubit) {
                cubit->selectKarta(QVariant());
                co_await cubit->reloadPanely();
            }
        } else {
            emit closeRequested();
        }
        break;
    case EditKartaResult::nop:
        break;
    }
}

// --- Orders and reminders

QCoro::Task<void> KartaDetailLogic::openObjedFlow(Objednavka order) {
    OrderEditor* editor = orderEditor();
    if (!editor)
        co_return;
    const PageGuard guard(this);
    auto edit = editor->editObjednavka(std::move(order), m_karta);
    co_await std::move(edit);
    if (guard.alive())
        co_await refreshObjed();
}

QCoro::Task<void> KartaDetailLogic::deleteObjedFlow(Objednavka order) {
    Dialogs* ask = dialogs();
    if (!ask)
        co_return;
    const PageGuard guard(this);
    auto question = askYesNo(*ask, QStringLiteral("Ne, nechat"), QStringLiteral("Odstranit objednávku?"),
                             QStringLiteral("Ano, odstranit!"),
                             QStringLiteral("Skutečně chcete tuto objednávku odstranit?"));
    // Anything but an explicit yes, including a dismissed dialog, aborts before any write.
    if (co_await std::move(question) != true)
        co_return;
    // The list may be older than the database: a confirmed order is never deleted from here.
    auto remove = DB::rmUnsentObjednavka(std::move(order));
    const bool removed = co_await std::move(remove);
    if (!guard.alive())
        co_return;
    // The list is reloaded whether or not the removal happened, so an order confirmed or removed
    // elsewhere shows its current state.
    if (!removed && m_cubit)
        m_cubit->errSnack(QStringLiteral("Objednávku nelze odstranit, protože už byla potvrzena nebo "
                                         "odstraněna."));
    co_await refreshObjed();
}

QCoro::Task<void> KartaDetailLogic::stornoObjedFlow(Objednavka order) {
    Dialogs* ask = dialogs();
    if (!ask)
        co_return;
    const PageGuard guard(this);
    auto question = askYesNo(*ask, QStringLiteral("Ne, nechat."), QStringLiteral("Stornovat objednávku?"),
                             QStringLiteral("Ano, stornovat!"),
                             QStringLiteral("Objednávka nebude součástí týdenního výkazu, dokud ji znovu "
                                            "neodešlete!"));
    if (co_await std::move(question) != true)
        co_return;
    // As with the delete: only an order still stored confirmed is reopened.
    auto reopen = DB::reopenConfirmedObjednavka(std::move(order));
    const bool reopened = co_await std::move(reopen);
    if (!guard.alive())
        co_return;
    // A failed reopen shows a snack, and the list is reloaded either way, as with the delete.
    if (!reopened && m_cubit)
        m_cubit->errSnack(QStringLiteral("Objednávku nelze stornovat, protože už byla stornována nebo "
                                         "odstraněna."));
    co_await refreshObjed();
}

// No confirmation is asked; the state is written, then the reminders are reloaded if the object
// still lives.
QCoro::Task<void> KartaDetailLogic::setPoznStavFlow(Poznamka poznamka, qint64 stav) {
    const PageGuard guard(this);
    co_await DB::poznamkaStav(std::move(poznamka), stav);
    if (guard.alive())
        co_await refreshPozn();
}

QCoro::Task<void> KartaDetailLogic::deletePoznFlow(Poznamka poznamka) {
    Dialogs* ask = dialogs();
    if (!ask)
        co_return;
    const PageGuard guard(this);
    auto question = askYesNo(*ask, QStringLiteral("Ne, nechat"), QStringLiteral("Odstranit upomínku?"),
                             QStringLiteral("Ano, odstranit!"));
    if (co_await std::move(question) != true)
        co_return;
    // The reminder is removed only after a yes; the reload follows only if the object still lives.
    co_await DB::rmPoznamka(std::move(poznamka));
    if (guard.alive())
        co_await refreshPozn();
}

// --- State

void KartaDetailLogic::applyKarta(Karta karta) {
    m_karta = std::move(karta);
    // Detail lines are recomputed, and grid lines remeasured, on every card change.
    m_lines = ui::detailLines(m_karta, measurer());
    emit kartaChanged();
}

void KartaDetailLogic::applyObjednavky(QList<Objednavka> orders) {
    // Rows are rebuilt from scratch in list order, so a row's index from QML matches objednavkaAt.
    m_objednavkyRows.clear();
    for (const Objednavka& order : orders)
        m_objednavkyRows << QVariantMap{{QStringLiteral("id"), order.id_objed()},
                                        {QStringLiteral("stav"), order.stav()},
                                        {QStringLiteral("title"), objedTileTitle(order)},
                                        {QStringLiteral("subtitle"), objedTileSubtitle(order)},
                                        {QStringLiteral("cena"), order.cena()},
                                        {QStringLiteral("sleva"), order.sleva()},
                                        {QStringLiteral("cells"), objedTableCells(order)}};
    // Set even for an empty list, so objednavkyLoaded turns true after the first read.
    m_objednavky = std::move(orders);
    emit objednavkyChanged();
}

void KartaDetailLogic::applyPoznamky(QList<Poznamka> poznamky) {
    m_poznamkyRows.clear();
    for (const Poznamka& poznamka : poznamky)
        m_poznamkyRows << QVariantMap{{QStringLiteral("id"), poznamka.id_pozn()},
                                      {QStringLiteral("stav"), poznamka.stav()},
                                      {QStringLiteral("title"), poznTileTitle(poznamka)},
                                      {QStringLiteral("text"), poznamka.poznamka()},
                                      {QStringLiteral("date"), poznShortDate(poznamka)}};
    // As with orders: rows match poznamkaAt indexes, and an empty list still counts as loaded.
    m_poznamky = std::move(poznamky);
    emit poznamkyChanged();
}

void KartaDetailLogic::setGone(bool gone) {
    if (gone == m_gone)
        return;
    m_gone = gone;
    emit goneChanged();
}

// Returns a copy, so a flow keeps its order even when a reload replaces the list while it awaits.
std::optional<Objednavka> KartaDetailLogic::objednavkaAt(int index) const {
    if (!m_objednavky || index < 0 || index >= m_objednavky->size())
        return std::nullopt;
    return m_objednavky->at(index);
}

std::optional<Poznamka> KartaDetailLogic::poznamkaAt(int index) const {
    if (!m_poznamky || index < 0 || index >= m_poznamky->size())
        return std::nullopt;
    return m_poznamky->at(index);
}

// Pointers set by tests win; otherwise they are looked up through this object. The lookups take a
// non-const pointer, hence the const_cast.
Dialogs* KartaDetailLogic::dialogs() const {
    return m_dialogs ? m_dialogs : dialogsOf(const_cast<KartaDetailLogic*>(this));
}

Pages* KartaDetailLogic::pages() const {
    return m_pages ? m_pages : pagesOf(const_cast<KartaDetailLogic*>(this));
}

AppShell* KartaDetailLogic::shell() const {
    if (m_shell)
        return m_shell;
    // Without a set shell or a cubit, this returns null.
    return m_cubit ? m_cubit->shell().get() : nullptr;
}

const TextMeasurer& KartaDetailLogic::measurer() const {
    // Without a set measurer, the shared font measurer is used.
    return m_measurer ? *m_measurer : fontMeasurer();
}

} // namespace ui
