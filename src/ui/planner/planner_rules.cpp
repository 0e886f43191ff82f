/*
 * Pure rules for the planner's month calendar and day list: the day range and its paging by month,
 * the grid cells with reminder markers and spoken names, the day list's empty states and table
 * columns, and the tour texts. Months are numbered year × 12 + month − 1, so page arithmetic is
 * plain subtraction and needs no date stepping. Nothing here keeps state; every result is
 * recomputed from its arguments.
 */
#include "ui/planner/planner_rules.h"

#include "core/misc/dates.h"
#include "ui/text/table_fit.h"
#include "ui/theme/text_style.h"

#include <algorithm>

namespace ui::plan {

namespace {

// 730 × 86,400 seconds, added to `now` to find the range's last day.
constexpr qint64 kRangeSeconds = 63'072'000; // 730 days

// E.g. March 2024 gives 2024 × 12 + 2 = 24290. Consecutive months differ by 1, across a year's end
// too.
int monthIndex(QDate day) {
    return day.year() * 12 + day.month() - 1;
}

// The start of the day, as the date formatters take a QDateTime.
QDateTime midnight(QDate day) {
    return QDateTime(day, QTime(0, 0));
}

} // namespace

DayRange calendarRange(const QDateTime& now) {
    return {QDate(2020, 1, 1), now.addSecs(kRangeSeconds).date()};
}

int pageCount(const DayRange& range) {
    const DayRange r = range.normalized();
    // Months are counted inclusively on the normalized range. E.g. January 2020 (24240) to March
    // 2022 (24266) gives 27 pages. The result is never below 1.
    return std::max(monthIndex(r.last) - monthIndex(r.first) + 1, 1);
}

int pageOf(QDate day, const DayRange& range) {
    // An invalid date goes to page 0. A valid day before or after the range lands on the first or
    // last page.
    if (!day.isValid())
        return 0;
    return std::clamp(monthIndex(day) - monthIndex(range.normalized().first), 0, pageCount(range) - 1);
}

QDate monthOfPage(int page, const DayRange& range) {
    // Out-of-range pages are clamped, so page −1 gives the range's first month.
    const int clamped = std::clamp(page, 0, pageCount(range) - 1);
    return monthOf(range.normalized().first).addMonths(clamped);
}

QDate pagedDay(QDate month, QDate today, const DayRange& range) {
    const QDate first = monthOf(month);
    // The first day of the range's first and last months lies inside the range; clamp still guards
    // today's date when today is outside it.
    return range.clamp(first == monthOf(today) ? today : first);
}

int weekRows(QDate month) {
    const QDate first = monthOf(month);
    if (!first.isValid())
        return 6;
    // Leading days before the 1st (Monday gives 0) plus the month's days, rounded up to whole
    // weeks. A 31-day month starting on Sunday: (6 + 31 + 6) / 7 = 6 rows. A 28-day February
    // starting on Monday: (0 + 28 + 6) / 7 = 4 rows. An invalid month assumes 6.
    return (first.dayOfWeek() - 1 + first.daysInMonth() + 6) / 7;
}

DayMarkers dayMarkers(const QList<Poznamka>& day) {
    DayMarkers markers;
    for (const Poznamka& p : day) {
        // stav 1 counts as done; any other value counts as open.
        const bool done = p.stav() == 1;
        (done ? markers.doneCount : markers.openCount) += 1;
        markers.dots.append(done);
    }
    // Three reminders show three dots, but four switch to counters only, with the dots cleared.
    markers.counters = day.size() > 3;
    if (markers.counters)
        markers.dots.clear();
    return markers;
}

QList<Poznamka> remindersOn(const QList<Poznamka>& month, QDate day) {
    // Matching is textual: a reminder's final date must equal the database string of the day's
    // midnight.
    const QString date = misc::fmtDbDate(midnight(day));
    QList<Poznamka> out;
    for (const Poznamka& p : month)
        if (p.date_final() == date)
            out.append(p);
    return out;
}

QList<DayCell> dayCells(QDate month, QDate today, QDate focused, const QList<Poznamka>& reminders) {
    QList<DayCell> cells;
    const QDate first = monthOf(month);
    // Days of neighbouring months are marked as not in the month and get neither markers nor a
    // reminder count.
    for (const QDate& date : monthGrid(month)) {
        DayCell cell{.date = date,
                     .inMonth = monthOf(date) == first,
                     .today = date == today,
                     .selected = date == focused,
                     .weekend = date.dayOfWeek() >= 6};
        // A date the long formatter cannot render gets an empty name.
        cell.name = misc::fmtCsLongDate(midnight(date)).value_or(QString());
        if (cell.inMonth) {
            const QList<Poznamka> day = remindersOn(reminders, date);
            cell.markers = dayMarkers(day);
            if (!day.isEmpty())
                cell.name += QStringLiteral(", ") + upominkyCount(int(day.size()));
        }
        cells.append(std::move(cell));
    }
    return cells;
}

bool dnesEnabled(QDate focused, QDate today) {
    return focused != today;
}

QString selectedDayTitle(const std::optional<QDate>& selected, QDate focused) {
    // No title for no selection, an invalid date, or a selection outside the focused day's month.
    if (!selected || !selected->isValid() || monthOf(*selected) != monthOf(focused))
        return {};
    return misc::fmtCsLongDate(midnight(*selected)).value_or(QString());
}

DayListBody dayListBody(const std::optional<QDate>& selected, int count) {
    if (count > 0)
        return DayListBody::List;
    // Any reminders give the list. Otherwise a valid selected day gives Empty, and no selection
    // gives NoDay.
    return selected && selected->isValid() ? DayListBody::Empty : DayListBody::NoDay;
}

QString dayListEmptyText(DayListBody body) {
    switch (body) {
    case DayListBody::NoDay:
        return QStringLiteral(u"Pro zobrazení upomínek vyberte den v kalendáři.");
    case DayListBody::Empty:
        return QStringLiteral(u"Žádné upomínky pro tento den.\n\nUpomínku bez karty přidáte tlačítkem vpravo "
                              u"dole, upomínku ke kartě na stránce té karty.");
    case DayListBody::List:
        break;
    }
    return {};
}

QString kartaName(const Poznamka& poznamka) {
    return poznamka.karta() ? poznamka.karta()->jmeno() : QStringLiteral("Bez karty");
}

QString upominkyCount(int count) {
    // Czech plural forms: 1, then 2 to 4, then everything else, including 0 and 5 or more.
    const QString word = count == 1                 ? QStringLiteral(u"upomínka")
                         : count >= 2 && count <= 4 ? QStringLiteral(u"upomínky")
                                                    : QStringLiteral(u"upomínek");
    return QString::number(count) + QLatin1Char(' ') + word;
}

QList<KartaCol> dayColumns(const TextMeasurer& measurer, const QList<Poznamka>& day) {
    QStringList names;
    for (const Poznamka& p : day)
        names << kartaName(p);
    // The header "Karta" is measured in the header style, at least 60 wide; that width is the card
    // column's minimum.
    const double header =
        fitWidth(measurer, {QStringLiteral("Karta")}, {.min = 60, .style = kartaHeaderStyle()});
    // The card names are fitted no narrower than the header and capped at 200.
    const double karta = std::min(fitWidth(measurer, names, {.min = header}), 200.0);
    QList<KartaCol> cols = fitKartaCols(
        measurer, {kartaColNumber(int(day.size())), kartaColAkcePlan(), kartaColStav(), kartaColUpominka()});
    // Index 3 puts the card column after number, actions and state, and before the reminder's
    // text, as the four fitted columns come in that order.
    cols.insert(3, KartaCol{.header = QStringLiteral("Karta"), .width = karta});
    return cols;
}

QString calendarTourText() {
    return QStringLiteral(
        u"Hlavním prvkem panelu Plánovač je Plánovací kalendář.\n\nPlánovací kalendář "
        u"zobrazuje upomínky na jednotlivé dny.\n\nKliknutím na nějaký den zobrazíte detaily "
        u"upomínek pro daný den. Tlačítkem Dnes se vrátíte na dnešek.");
}

QString dayListTourText() {
    return QStringLiteral(u"Zde se zobrazuje seznam upomínek ke dni vybraném v kalendáři.");
}

// The table variant explains the Akce column's buttons; the tiles variant explains the swipe
// panel.
QString firstPoznTourText(bool table) {
    return QStringLiteral(u"Klepnutím na upomínku otevřete okno kde můžete tuto upomínku upravit.\n\n") +
           (table ? QStringLiteral(u"Tlačítky ve sloupci Akce ji potvrdíte nebo odstraníte.")
                  : QStringLiteral(u"Zatáhnete-li za tuto upomínku směrem zleva doprava, otevře se panel s "
                                   u"dalšími akcemi."));
}

QString firstPoznKartaTourText() {
    return QStringLiteral(u"Tímto tlačítkem otevřete kartu, ke které upomínka patří.");
}

QString newPoznTourText() {
    return QStringLiteral(u"Tímto tlačítkem vytvoříte upomínku, která nepatří k žádné kartě — třeba osobní "
                          u"úkol na vybraný den.");
}

} // namespace ui::plan
