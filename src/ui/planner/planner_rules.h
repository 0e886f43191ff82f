#pragma once

#include "core/data_models/poznamka.h"
#include "ui/dialogs/date_picker_rules.h"
#include "ui/table/karta_col.h"
#include "ui/text/text_measurer.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ui::plan {

// The days the calendar offers: from 1 January 2020 to 730 days after `now`.
DayRange calendarRange(const QDateTime& now);

// The calendar's months as pages, the first month of the range on page 0.
int pageCount(const DayRange& range);
// The page of the month holding `day`, kept within the pages.
int pageOf(QDate day, const DayRange& range);
// The first day of the month on `page`, kept within the pages.
QDate monthOfPage(int page, const DayRange& range);

// The day that paging to the month of `month` focuses and selects: today in today's month, else the
// month's first day; within the range.
QDate pagedDay(QDate month, QDate today, const DayRange& range);

// The weeks of the grid that hold days of `month`: 4 to 6.
int weekRows(QDate month);

// The markers of one day: a dot per reminder (its done flag, in list order) for up to three, else
// counters of the done and the open ones (a counter of 0 is left out).
struct DayMarkers {
    QList<bool> dots{};
    int doneCount = 0;
    int openCount = 0;
    bool counters = false;

    friend bool operator==(const DayMarkers&, const DayMarkers&) = default;
};
DayMarkers dayMarkers(const QList<Poznamka>& day);

// The reminders of `month` due on `day`, in their order.
QList<Poznamka> remindersOn(const QList<Poznamka>& month, QDate day);

// One cell of the grid. Days of the neighbouring months are not shown.
struct DayCell {
    QDate date;
    bool inMonth = false;
    bool today = false;
    bool selected = false;
    bool weekend = false;
    DayMarkers markers{};
    QString name{}; // for screen readers: the day in words and, in the month, its reminders

    friend bool operator==(const DayCell&, const DayCell&) = default;
};
// The cells of the grid of `month` (six weeks from the Monday on or before its first day), the
// selected one the calendar day of `focused`.
QList<DayCell> dayCells(QDate month, QDate today, QDate focused, const QList<Poznamka>& reminders);

// "Dnes" takes the calendar back to today unless the focused day is today.
bool dnesEnabled(QDate focused, QDate today);

// The selected day's title above its list ("pátek, 10. května 2024"), only for a day in the focused
// day's month; empty otherwise.
QString selectedDayTitle(const std::optional<QDate>& selected, QDate focused);

// What the day list shows.
enum class DayListBody { NoDay, Empty, List };
DayListBody dayListBody(const std::optional<QDate>& selected, int count);
QString dayListEmptyText(DayListBody body);

// The name a reminder's card shows under: the card's name, or "Bez karty".
QString kartaName(const Poznamka& poznamka);
// "1 upomínka", "3 upomínky", "5 upomínek".
QString upominkyCount(int count);

// The day table's columns: number, actions, state, the card (fitted to the names, 60 to 200 wide)
// and the reminder's text.
QList<KartaCol> dayColumns(const TextMeasurer& measurer, const QList<Poznamka>& day);
// The table shows from this width on, when its columns fit.
inline constexpr double kDayTableThreshold = 480;

// The bubble texts of the planner's tour.
QString calendarTourText();
QString dayListTourText();
QString firstPoznTourText(bool table);
QString firstPoznKartaTourText();
QString newPoznTourText();

} // namespace ui::plan
