/*
 * Pure date rules behind the picker: range normalising, allowing and clamping, month paging, the
 * six-week grid and the Czech headings. Every range operation normalises first, so a reversed
 * range acts as its first day alone. Month arithmetic goes through a single month index, so paging
 * can step, compare and clamp months as plain integers.
 */
#include "ui/dialogs/date_picker_rules.h"

#include <QLocale>

#include <algorithm>

namespace ui {

namespace {

const QLocale& czech() {
    // Built once, on first use, and shared by every heading.
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

// Months since year 0, for comparing and stepping months.
int monthIndex(QDate day) {
    // December 2026 gives 2026 × 12 + 11 = 24323; monthAt(24323) gives year 24323 / 12 = 2026 and
    // month 11 + 1 = 12.
    return day.year() * 12 + day.month() - 1;
}

QDate monthAt(int index) {
    return QDate(index / 12, index % 12 + 1, 1);
}

} // namespace

DayRange DayRange::normalized() const {
    if (first.isValid() && last.isValid() && last < first)
        return {first, first};
    return *this;
}

bool DayRange::allows(QDate day) const {
    const DayRange r = normalized();
    // An invalid day is never allowed; an invalid bound leaves its side open.
    return day.isValid() && (!r.first.isValid() || day >= r.first) && (!r.last.isValid() || day <= r.last);
}

QDate DayRange::clamp(QDate day) const {
    const DayRange r = normalized();
    // With both bounds open, an invalid day stays invalid.
    if (!day.isValid())
        return r.first.isValid() ? r.first : r.last;
    if (r.first.isValid() && day < r.first)
        return r.first;
    if (r.last.isValid() && day > r.last)
        return r.last;
    return day;
}

QDate monthOf(QDate day) {
    return day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
}

QDate pageMonth(QDate month, int delta, const DayRange& range) {
    if (!month.isValid())
        return QDate();
    const DayRange r = range.normalized();
    // Example: from January 2027 with delta -1 and the first day 2027-01-10, the index is raised
    // back to January, so the month does not change.
    int index = monthIndex(month) + delta;
    if (r.first.isValid())
        index = std::max(index, monthIndex(r.first));
    if (r.last.isValid())
        index = std::min(index, monthIndex(r.last));
    return monthAt(index);
}

bool canPageMonth(QDate month, int delta, const DayRange& range) {
    const QDate to = pageMonth(month, delta, range);
    // True only when paging really moves the month; delta 0 is always false.
    return to.isValid() && (delta > 0 ? to > monthOf(month) : delta < 0 && to < monthOf(month));
}

QList<QDate> monthGrid(QDate month) {
    QList<QDate> days;
    if (!month.isValid())
        return days;
    const QDate first = monthOf(month);
    // If the month starts on a Thursday (4), the grid starts three days earlier, on Monday. 42
    // cells always cover the month, since 6 leading days plus 31 days is 37.
    const QDate start = first.addDays(1 - first.dayOfWeek()); // Qt numbers Monday 1 … Sunday 7
    days.reserve(42);
    for (int i = 0; i < 42; ++i)
        days.append(start.addDays(i));
    return days;
}

QDate moveDay(QDate day, int days, const DayRange& range) {
    // An invalid day is passed on as it is, so clamp turns it into a bound of the range.
    return range.clamp(day.isValid() ? day.addDays(days) : day);
}

QString monthTitle(QDate month) {
    if (!month.isValid())
        return {};
    // The stand-alone form is the nominative month name used alone in a heading.
    return czech().standaloneMonthName(month.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(month.year());
}

const QStringList& weekdayHeaders() {
    static const QStringList names = [] {
        QStringList list;
        for (int day = 1; day <= 7; ++day)
            list.append(czech().dayName(day, QLocale::ShortFormat));
        return list;
    }();
    return names;
}

QString pickedDayTitle(QDate day) {
    if (!day.isValid())
        return {};
    return czech().dayName(day.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
           QString::number(day.day()) + QStringLiteral(". ") +
           czech().monthName(day.month(), QLocale::LongFormat);
}

} // namespace ui
