/*
 * Backs the planner page: it follows an AppCubit's planner state, derives calendar pages, grid
 * cells, titles and the selected day's reminders through the plan rules, and turns paging, picking
 * and reminder actions into cubit calls or coroutine flows. Cubit signals call refreshDay, which
 * re-reads the selected day's reminders, and bump, which raises a revision counter and emits
 * revisionChanged. The cubit is set explicitly or found while the QML component is built. Each
 * switch drops the old cubit's connections and scroller before following the new one. Reminder
 * actions look their reminder up in the cached day list only.
 */
#include "ui/planner/planovac_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"
#include "ui/card_editors/editor_support.h"
#include "ui/cards/card_context.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/page_scope.h"
#include "ui/navigation/pages.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/table/karta_table_qml.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

// The tab under which this object registers its scroll-to-top callback with the cubit.
constexpr int kTab = 1;

QDateTime midnight(QDate day) {
    return QDateTime(day, QTime(0, 0));
}

// Flattens a cell into the map handed to QML. The ISO date is what pickDay later receives back.
QVariantMap cellValue(const plan::DayCell& cell) {
    QVariantList dots;
    for (const bool done : cell.markers.dots)
        dots << done;
    return {{QStringLiteral("iso"), cell.date.toString(Qt::ISODate)},
            {QStringLiteral("day"), cell.date.day()},
            {QStringLiteral("inMonth"), cell.inMonth},
            {QStringLiteral("today"), cell.today},
            {QStringLiteral("selected"), cell.selected},
            {QStringLiteral("weekend"), cell.weekend},
            {QStringLiteral("dots"), dots},
            {QStringLiteral("doneCount"), cell.markers.doneCount},
            {QStringLiteral("openCount"), cell.markers.openCount},
            {QStringLiteral("counters"), cell.markers.counters},
            {QStringLiteral("name"), cell.name}};
}

} // namespace

PlanovacLogic::PlanovacLogic(QObject* parent)
    : QObject(parent) {}

PlanovacLogic::~PlanovacLogic() {
    // Registers an empty function under this tab, so the cubit keeps no callback into a destroyed
    // object.
    if (m_cubit)
        m_cubit->regScroller(kTab, {});
}

void PlanovacLogic::setCubit(AppCubit* cubit) {
    if (m_cubit) {
        // Disconnects every signal of the old cubit from this object before following the new one,
        // so no signal from both can reach it.
        disconnect(m_cubit, nullptr, this, nullptr);
        m_cubit->regScroller(kTab, {});
    }
    m_cubit = cubit;
    // follow returns at once for a null cubit.
    follow();
}

void PlanovacLogic::classBegin() {
    // Before the page's bindings choose the table or the tiles.
    if (!m_cubit)
        setCubit(appCubitOf(this));
}

void PlanovacLogic::componentComplete() {
    // Tries the lookup again in case classBegin found no cubit; warns if there is still none.
    if (!m_cubit)
        setCubit(appCubitOf(this));
    if (!m_cubit)
        qCWarning(lcUi, "PlanovacLogic: no AppCubit");
}

void PlanovacLogic::follow() {
    if (!m_cubit)
        return;
    // Month and selected-day changes alter the day list, so both refresh it before bumping. A
    // focus change only bumps.
    connect(m_cubit, &AppCubit::planPoznMonthChanged, this, [this] {
        refreshDay();
        bump();
    });
    connect(m_cubit, &AppCubit::planFocusedDayChanged, this, &PlanovacLogic::bump);
    connect(m_cubit, &AppCubit::planSelectedDayChanged, this, [this] {
        refreshDay();
        bump();
    });
    connect(m_cubit, &AppCubit::listStyleChanged, this, &PlanovacLogic::listStyleChanged);
    const QPointer<PlanovacLogic> self(this);
    // The callback holds a QPointer, so a scroll request arriving after this object is gone does
    // nothing.
    m_cubit->regScroller(kTab, [self] {
        if (self)
            emit self->scrollTopRequested();
    });
    // Whatever read the properties before this read them without the holder.
    emit listStyleChanged();
    // Refreshes and bumps at once, so the day list and derived values reflect the new cubit
    // without waiting for a signal.
    refreshDay();
    bump();
}

void PlanovacLogic::bump() {
    ++m_revision;
    emit revisionChanged();
    // The page count follows the clock, because the range ends 730 days after now. Each bump
    // rechecks it and signals only on a change.
    if (const int count = pageCount(); count != m_pageCount) {
        m_pageCount = count;
        emit pageCountChanged();
    }
}

void PlanovacLogic::refreshDay() {
    // Without a cubit the day list is empty. m_day receives the same list, and dayChanged follows
    // both.
    m_dayList = m_cubit ? m_cubit->state().poznForDay(m_cubit->state().planSelectedDay) : QList<Poznamka>();
    m_day.update(m_dayList);
    emit dayChanged();
}

QDate PlanovacLogic::today() const {
    return misc::now().date();
}

QDate PlanovacLogic::focused() const {
    // Without a cubit, today stands in for the focused day.
    return m_cubit ? m_cubit->state().planFocusedDay.date() : today();
}

std::optional<QDate> PlanovacLogic::selected() const {
    if (!m_cubit || !m_cubit->state().planSelectedDay)
        return std::nullopt;
    return m_cubit->state().planSelectedDay->date();
}

DayRange PlanovacLogic::range() const {
    // Recomputed on every call from the current time, so the range's end moves with the clock.
    return plan::calendarRange(misc::now());
}

int PlanovacLogic::pageCount() const {
    return plan::pageCount(range());
}

QVariantList PlanovacLogic::monthPages() const {
    QVariantList out;
    const int count = pageCount();
    out.reserve(count);
    // The pages are just the indices 0 to count − 1.
    for (int page = 0; page < count; ++page)
        out << page;
    return out;
}

int PlanovacLogic::currentPage() const {
    return plan::pageOf(focused(), range());
}

QString PlanovacLogic::monthTitle() const {
    return ui::monthTitle(monthOf(focused()));
}

bool PlanovacLogic::dnesEnabled() const {
    return plan::dnesEnabled(focused(), today());
}

QString PlanovacLogic::selectedTitle() const {
    return plan::selectedDayTitle(selected(), focused());
}

QString PlanovacLogic::emptyText() const {
    return plan::dayListEmptyText(plan::dayListBody(selected(), int(m_dayList.size())));
}

bool PlanovacLogic::preferTables() const {
    return m_cubit && m_cubit->state().listStyle == vzhled::ListStyle::tabulka;
}

QVariantList PlanovacLogic::cells(int page) const {
    const QDate month = plan::monthOfPage(page, range());
    // Only the focused month's page gets the month's reminders and a focused date. Other pages get
    // an invalid date and an empty list, so they show no selection and no markers. `none` is
    // static so the conditional can bind a reference to it.
    const bool shown = month == monthOf(focused());
    static const QList<Poznamka> none;
    const QList<plan::DayCell> cells =
        plan::dayCells(month, today(), shown ? focused() : QDate(),
                       shown && m_cubit ? m_cubit->state().planPoznMonth : none);
    QVariantList out;
    out.reserve(cells.size());
    for (const plan::DayCell& cell : cells)
        out << cellValue(cell);
    return out;
}

QVariantList PlanovacLogic::columns() const {
    return kartaColsToVariant(plan::dayColumns(measurer(), m_dayList));
}

bool PlanovacLogic::showTable(double width, const QVariantList& cols) const {
    // The columns come back from QML as variants. The list style's preference, the width and the
    // 480 threshold are passed on with them.
    return showKartaTable(preferTables(), width, plan::kDayTableThreshold, kartaColsFromVariant(cols));
}

// --- The calendar

void PlanovacLogic::focusDay(QDate day, bool reload) {
    // Without a cubit, or for an invalid day, nothing happens.
    if (!m_cubit || !day.isValid())
        return;
    // A month change goes through plannerPageChanged. Within the month, the same midnight is
    // passed twice to plannerDayPick, as the log in pickDay shows it becoming both the selected
    // and the focused day.
    if (reload)
        m_cubit->plannerPageChanged(midnight(day));
    else
        m_cubit->plannerDayPick(midnight(day), midnight(day));
}

void PlanovacLogic::showPage(int page) {
    app::guardEntry(QStringLiteral("Planovac.showPage"), [&] {
        const DayRange r = range();
        const QDate month = plan::monthOfPage(page, r);
        // Paging to the month already focused keeps the focused day untouched.
        if (month != monthOf(focused()))
            focusDay(plan::pagedDay(month, today(), r), true);
    });
}

void PlanovacLogic::pageBy(int months) {
    // showPage clamps the page, so paging past either end stays on the end page. There the month
    // equals the focused one, so nothing changes.
    showPage(currentPage() + months);
}

void PlanovacLogic::pickDay(const QString& iso) {
    app::guardEntry(QStringLiteral("Planovac.pickDay"), [&] {
        // An ISO string naming a day the range does not allow is ignored.
        const QDate day = QDate::fromString(iso, Qt::ISODate);
        if (!range().allows(day))
            return;
        qCDebug(lcUi).noquote() << "userPickedDay: selectedDay=" + iso + " focusedDay=" + iso;
        // A day of another month (never shown, but a key could reach one) pages there.
        focusDay(day, monthOf(day) != monthOf(focused()));
    });
}

void PlanovacLogic::moveSelection(int days) {
    app::guardEntry(QStringLiteral("Planovac.moveSelection"), [&] {
        // moveDay keeps the day within the range. No movement, e.g. at the range's edge, does
        // nothing, and crossing into another month reloads.
        const QDate day = moveDay(focused(), days, range());
        if (day != focused())
            focusDay(day, monthOf(day) != monthOf(focused()));
    });
}

void PlanovacLogic::dnes() {
    app::guardEntry(QStringLiteral("Planovac.dnes"), [&] {
        // Nothing happens when today is already focused.
        if (dnesEnabled())
            focusDay(today(), true);
    });
}

// --- Reminder actions

std::optional<Poznamka> PlanovacLogic::dayPoznamka(qint64 idPozn) const {
    // Only reminders in the cached day list can be acted on; any other id gives nullopt and the
    // action is skipped.
    for (const Poznamka& p : m_dayList)
        if (p.id_pozn() == idPozn)
            return p;
    return std::nullopt;
}

void PlanovacLogic::editPozn(qint64 idPozn) {
    if (const auto p = dayPoznamka(idPozn))
        app::spawn(editPoznFlow(*p), QStringLiteral("Planovac.editPozn"));
}

void PlanovacLogic::openKarta(qint64 idPozn) {
    if (const auto p = dayPoznamka(idPozn); p && p->karta())
        app::spawn(openKartaFlow(*p->karta()), QStringLiteral("Planovac.openKarta"));
}

void PlanovacLogic::setPoznStav(qint64 idPozn, int stav) {
    // Only a stav of 0 or 1 that differs from the reminder's current one starts a write.
    if (const auto p = dayPoznamka(idPozn); p && (stav == 0 || stav == 1) && p->stav() != stav)
        app::spawn(setPoznStavFlow(*p, stav), QStringLiteral("Planovac.setPoznStav"));
}

void PlanovacLogic::deletePozn(qint64 idPozn) {
    if (const auto p = dayPoznamka(idPozn))
        app::spawn(deletePoznFlow(*p), QStringLiteral("Planovac.deletePozn"));
}

void PlanovacLogic::newPoznamkaBezKarty() {
    app::spawn(newPoznamkaBezKartyFlow(selected()), QStringLiteral("Planovac.newPoznamkaBezKarty"));
}

QCoro::Task<void> PlanovacLogic::setPoznStavFlow(Poznamka poznamka, qint64 stav) {
    // The cubit is held as a QPointer across the await, so a cubit destroyed during the write is
    // not touched. The plan reloads only after a successful write.
    const QPointer<AppCubit> cubit = m_cubit;
    auto write = writeOrReport(cubit, DB::poznamkaStav(std::move(poznamka), stav),
                               QStringLiteral("Planovac.setPoznStav"),
                               QStringLiteral(u"Upomínku se nepodařilo uložit. Zkuste to prosím znovu."));
    if (!co_await std::move(write))
        co_return;
    if (cubit)
        co_await cubit->reloadPlan();
}

QCoro::Task<void> PlanovacLogic::deletePoznFlow(Poznamka poznamka) {
    Dialogs* ask = dialogs();
    // Without dialogs the deletion is not even asked about.
    if (!ask)
        co_return;
    const QPointer<AppCubit> cubit = m_cubit;
    auto question = askYesNo(*ask, QStringLiteral("Ne, nechat"), QStringLiteral(u"Odstranit tuto upomínku?"),
                             QStringLiteral("Ano, odstranit!"));
    // Only an explicit yes goes on; a no or no answer at all cancels.
    if (co_await std::move(question) != true)
        co_return;
    auto write =
        writeOrReport(cubit, DB::rmPoznamka(std::move(poznamka)), QStringLiteral("Planovac.deletePozn"),
                      QStringLiteral(u"Upomínku se nepodařilo odstranit. Zkuste to prosím "
                                     u"znovu."));
    if (!co_await std::move(write))
        co_return;
    if (cubit)
        co_await cubit->reloadPlan();
}

QCoro::Task<void> PlanovacLogic::editPoznFlow(Poznamka poznamka) {
    Pages* target = pages();
    if (!target)
        co_return;
    const QPointer<AppCubit> cubit = m_cubit;
    // The month's reminders are read with their cards, so the editor saves the reminder on its card.
    const std::optional<Karta> karta = poznamka.karta();
    auto edit = editPoznamka(*target, std::move(poznamka), karta);
    // The editor may return no result. The plan reloads only on true.
    const std::optional<bool> result = co_await std::move(edit);
    qCDebug(lcUi).noquote() << "editPozn returned with"
                            << (result ? (*result ? QStringLiteral("true") : QStringLiteral("false"))
                                       : QStringLiteral("null"));
    if (result == true && cubit)
        co_await cubit->reloadPlan();
}

QCoro::Task<void> PlanovacLogic::openKartaFlow(Karta karta) {
    Pages* target = pages();
    if (!target)
        co_return;
    const QPointer<AppCubit> cubit = m_cubit;
    // Waits until the card page is done, then reloads the panels whatever happened on it.
    auto push = target->push(route::karta, {{QStringLiteral("karta"), QVariant::fromValue(karta)}});
    co_await std::move(push);
    if (cubit)
        co_await cubit->reloadPanely();
}

QCoro::Task<void> PlanovacLogic::newPoznamkaBezKartyFlow(std::optional<QDate> day) {
    Pages* target = pages();
    if (!target)
        co_return;
    const QPointer<AppCubit> cubit = m_cubit;
    // The new reminder is dated at the selected day's midnight, or left undated when no day is
    // selected.
    Poznamka poznamka = Poznamka::empty({.date = day ? std::optional(midnight(*day)) : std::nullopt});
    auto edit = editPoznamka(*target, std::move(poznamka), std::nullopt);
    const std::optional<bool> result = co_await std::move(edit);
    qCDebug(lcUi).noquote() << "newPozn returned with"
                            << (result ? (*result ? QStringLiteral("true") : QStringLiteral("false"))
                                       : QStringLiteral("null"));
    // Unlike editing, the plan reloads whatever the editor returned.
    if (cubit)
        co_await cubit->reloadPlan();
}

Dialogs* PlanovacLogic::dialogs() const {
    // A set m_dialogs takes precedence. The lookup needs a non-const object, hence the const_cast.
    return m_dialogs ? m_dialogs : dialogsOf(const_cast<PlanovacLogic*>(this));
}

Pages* PlanovacLogic::pages() const {
    return m_pages ? m_pages : pagesOf(const_cast<PlanovacLogic*>(this));
}

const TextMeasurer& PlanovacLogic::measurer() const {
    // Without a set measurer, the program's font measurer is used.
    return m_measurer ? *m_measurer : fontMeasurer();
}

} // namespace ui
