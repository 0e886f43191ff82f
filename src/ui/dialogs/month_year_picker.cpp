/*
 * The month and year picker and the choice from a list, both built on Dialogs. Months travel as
 * integers, year × 12 + month: the request sends the range and initial month as such numbers, and
 * showMonthYearPicker splits the answered index back into a year and a month. Both MonthRange
 * constructors keep first not after last. pickSelDialog returns the tapped row only when its index
 * lies within the titles.
 */
#include "ui/dialogs/month_year_picker.h"

#include "core/misc/dates.h"

#include <QDateTime>

#include <algorithm>

namespace ui {

MonthRange MonthRange::of(QDate first, QDate last) {
    MonthRange range{monthIndex(first.year(), first.month()), monthIndex(last.year(), last.month())};
    // Example: first 2027-03 and last 2026-05 give a one-month range holding March 2027 only.
    range.last = std::max(range.last, range.first);
    return range;
}

MonthRange MonthRange::fromArgs(const QVariantMap& args) {
    // Missing arguments read as 0.
    MonthRange range{args.value(QStringLiteral("first")).toInt(), args.value(QStringLiteral("last")).toInt()};
    range.last = std::max(range.last, range.first);
    return range;
}

bool MonthRange::contains(int year, int month) const {
    const int index = monthIndex(year, month);
    // The month check is needed because the index of month 13 of 2026 equals that of January 2027.
    return month >= 1 && month <= 12 && index >= first && index <= last;
}

int MonthRange::clampYear(int year) const {
    return std::clamp(year, firstYear(), lastYear());
}

QString csMonthName(int month) {
    static const misc::DateFormat standalone(QStringLiteral("LLLL"), misc::DateFormat::Names::Czech);
    // Only the month of the date matters to the LLLL pattern; an out-of-range month is pulled to 1
    // or 12.
    return standalone.format(QDateTime(QDate(2000, std::clamp(month, 1, 12), 1), QTime(0, 0)));
}

DialogRequest monthYearPickerRequest(QDate first, QDate initial, QDate last) {
    const MonthRange range = MonthRange::of(first, last);
    return {dialog_kind::monthYear,
            {{QStringLiteral("first"), range.first},
             {QStringLiteral("last"), range.last},
             {QStringLiteral("initial"), monthIndex(initial.year(), initial.month())},
             {QStringLiteral("title"), QStringLiteral("Vyberte měsíc a rok výkazu:")}}};
}

QCoro::Task<std::optional<QDate>> showMonthYearPicker(Dialogs& dialogs, QDate first, QDate initial,
                                                      QDate last) {
    DialogRequest request = monthYearPickerRequest(first, initial, last);
    // The question is sent here; the task is then awaited by moving it.
    auto ask = dialogs.ask(std::move(request));
    const std::optional<QVariant> answer = co_await std::move(ask);
    if (!answer)
        co_return std::nullopt;
    bool ok = false;
    const int index = answer->toInt(&ok);
    if (!ok)
        co_return std::nullopt;
    // December 2026 is 2026 × 12 + 12 = 24324: (24323 % 12) + 1 = 12 and (24324 − 12) / 12 = 2026.
    // January 2027, 24325, gives 24324 % 12 + 1 = 1 and year 2027.
    const int month = (index - 1) % 12 + 1;
    const int year = (index - month) / 12;
    const QDate picked(year, month, 1);
    // An index of 0 gives month (−1 % 12) + 1 = 0, an invalid date, so it counts as cancelled.
    if (!picked.isValid())
        co_return std::nullopt;
    co_return picked;
}

QCoro::Task<std::optional<int>> pickSelDialog(Dialogs& dialogs, QStringList titles, QStringList subtitles,
                                              QString icon, QString title, QString cancelTxt) {
    // The count bounds the answered index below.
    const qsizetype count = titles.size();
    DialogRequest request{dialog_kind::pickSel,
                          {{QStringLiteral("titles"), titles},
                           {QStringLiteral("subtitles"), subtitles},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("cancelTxt"), cancelTxt}}};
    auto ask = dialogs.ask(std::move(request));
    const std::optional<QVariant> answer = co_await std::move(ask);
    if (!answer)
        co_return std::nullopt;
    bool ok = false;
    const int index = answer->toInt(&ok);
    // An answer that is not a number, or that points past the titles, counts as cancelled.
    if (!ok || index < 0 || index >= count)
        co_return std::nullopt;
    co_return index;
}

} // namespace ui
