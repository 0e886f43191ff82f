#pragma once

#include "ui/dialogs/dialogs.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

namespace ui {

// The months a picker offers, both ends included; a month is year × 12 + month (1 to 12).
struct MonthRange {
    int first = 0;
    int last = 0;

    // The range of the first and last dates' months; never inverted: when the first month lies
    // after the last, the last is the first.
    static MonthRange of(QDate first, QDate last);
    static MonthRange fromArgs(const QVariantMap& args);

    int firstYear() const { return (first - 1) / 12; }
    int lastYear() const { return (last - 1) / 12; }
    bool contains(int year, int month) const;
    // A year clamped to the range's years.
    int clampYear(int year) const;
};

inline int monthIndex(int year, int month) {
    return year * 12 + month;
}

// The stand-alone Czech name of month 1 to 12: "leden", …, "prosinec".
QString csMonthName(int month);

// The request of the month and year picker (first and last month, initial year and month).
DialogRequest monthYearPickerRequest(QDate first, QDate initial, QDate last);

// The picker: the first day of the picked month, or nothing when it was cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showMonthYearPicker(Dialogs& dialogs, QDate first, QDate initial,
                                                      QDate last);

// A choice from a list: a row per title (with its subtitle when it has one and the icon before it);
// the index of the row tapped, or nothing when cancelled, dismissed or answered out of range.
QCoro::Task<std::optional<int>> pickSelDialog(Dialogs& dialogs, QStringList titles, QStringList subtitles,
                                              QString icon, QString title,
                                              QString cancelTxt = QStringLiteral("Zrušit změnu"));

} // namespace ui
