/*
 * Exposes the MonthRange rules to the picker's QML. Each call rebuilds the range from the request
 * arguments, so the QML passes only the args map and the year or month it asks about.
 */
#include "ui/dialogs/month_year_picker_qml.h"

#include "ui/dialogs/month_year_picker.h"

namespace ui {

int MonthYearPickerLogic::startYear(const QVariantMap& args) const {
    const int initial = args.value(QStringLiteral("initial")).toInt();
    // Subtracting one maps December into its own year: 2026 × 12 + 12 = 24324, and 24323 / 12 =
    // 2026.
    return MonthRange::fromArgs(args).clampYear((initial - 1) / 12);
}

bool MonthYearPickerLogic::selectable(const QVariantMap& args, int year, int month) const {
    return MonthRange::fromArgs(args).contains(year, month);
}

bool MonthYearPickerLogic::hasYearBefore(const QVariantMap& args, int year) const {
    return MonthRange::fromArgs(args).firstYear() < year;
}

bool MonthYearPickerLogic::hasYearAfter(const QVariantMap& args, int year) const {
    return year < MonthRange::fromArgs(args).lastYear();
}

QString MonthYearPickerLogic::monthName(int month) const {
    return csMonthName(month);
}

int MonthYearPickerLogic::monthIndex(int year, int month) const {
    return ui::monthIndex(year, month);
}

} // namespace ui
