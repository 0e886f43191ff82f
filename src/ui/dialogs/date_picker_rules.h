#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// The days a date picker offers: from `first` to `last`, both included. A range whose last day lies
// before its first holds the first day only; an invalid bound leaves that side open.
struct DayRange {
    QDate first;
    QDate last;

    DayRange normalized() const;
    bool allows(QDate day) const;
    // The allowed day nearest to `day`; an invalid day gives the first day (or the last when the
    // range is open below).
    QDate clamp(QDate day) const;
};

// The first day of the month of `day`.
QDate monthOf(QDate day);

// Paging by whole months: the month `delta` months from `month`, kept within the months that hold
// an allowed day.
QDate pageMonth(QDate month, int delta, const DayRange& range);
bool canPageMonth(QDate month, int delta, const DayRange& range);

// The days of the grid that shows the month of `month`: whole weeks from Monday to Sunday, six of
// them, starting with the Monday on or before the month's first day.
QList<QDate> monthGrid(QDate month);

// A day moved by `days` and kept within the range (the arrow keys of the picker).
QDate moveDay(QDate day, int days, const DayRange& range);

// The month as the picker's heading names it: the stand-alone Czech month name and the year,
// "prosinec 2026".
QString monthTitle(QDate month);
// The day names above the grid, from Monday: "po", "út", … "ne".
const QStringList& weekdayHeaders();
// The chosen day in the picker's heading: "čt 17. 12." style, the short Czech day name, day and month.
QString pickedDayTitle(QDate day);

} // namespace ui
