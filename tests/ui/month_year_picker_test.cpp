// The month and year picker's range and names, and the two list dialogs' answers.
#include "core/misc/dates.h"
#include "core/misc/qt_printers.h"
#include "ui/dialogs/month_year_picker.h"
#include "ui/dialogs/month_year_picker_qml.h"
#include "ui/fakes/scripted_dialogs.h"

#include "support/coro.h"

#include <gtest/gtest.h>

using namespace ui;
using test::run;

TEST(MonthYearPicker, TheRangeHoldsItsEndMonthsAndIsNeverInverted) {
    struct Case {
        const char* name;
        QDate first;
        QDate last;
        QList<std::pair<int, int>> in;
        QList<std::pair<int, int>> out;
    };
    const Case cases[] = {
        {"31 December to 1 January: two months",
         QDate(2024, 12, 31),
         QDate(2025, 1, 1),
         {{2024, 12}, {2025, 1}},
         {{2024, 11}, {2025, 2}}},
        {"one month", QDate(2025, 3, 9), QDate(2025, 3, 20), {{2025, 3}}, {{2025, 2}, {2025, 4}}},
        // The first after the last: the last becomes the first.
        {"inverted", QDate(2025, 6, 1), QDate(2025, 2, 1), {{2025, 6}}, {{2025, 2}, {2025, 5}, {2025, 7}}},
    };
    for (const Case& c : cases) {
        // Whatever order the dates come in, `first` never exceeds `last`; an inverted pair keeps
        // only the first date's month, so February, May and July 2025 all fall outside.
        const MonthRange range = MonthRange::of(c.first, c.last);
        EXPECT_LE(range.first, range.last) << c.name;
        for (const auto& [year, month] : c.in)
            EXPECT_TRUE(range.contains(year, month)) << c.name << " " << year << "/" << month;
        for (const auto& [year, month] : c.out)
            EXPECT_FALSE(range.contains(year, month)) << c.name << " " << year << "/" << month;
    }
    // The dialog guards itself too: an inverted request offers the first month only.
    const MonthYearPickerLogic logic;
    // The dialog's args carry month indexes rather than dates; given a first month after the last,
    // the dialog still treats June 2025 as the whole range and starts on its year.
    const QVariantMap inverted{{"first", monthIndex(2025, 6)}, {"last", monthIndex(2025, 2)}, {"initial", 0}};
    EXPECT_TRUE(logic.selectable(inverted, 2025, 6));
    EXPECT_FALSE(logic.selectable(inverted, 2025, 2));
    EXPECT_EQ(logic.startYear(inverted), 2025);
}

TEST(MonthYearPicker, TheYearLineStartsWithinTheRangeAndItsArrowsStopAtItsEnds) {
    const MonthYearPickerLogic logic;
    // The second date is the initial month and the third is the range's end. The range runs from
    // November 2023 to April 2025, and the initial February 2026 lies after it.
    const DialogRequest request =
        monthYearPickerRequest(QDate(2023, 11, 30), QDate(2026, 2, 1), QDate(2025, 4, 30));
    EXPECT_EQ(request.kind, dialog_kind::monthYear);
    EXPECT_EQ(request.args.value("title").toString(), "Vyberte měsíc a rok výkazu:");
    // An initial month after the range shows the range's last year; the choice stays the initial month.
    EXPECT_EQ(logic.startYear(request.args), 2025);
    EXPECT_EQ(request.args.value("initial").toInt(), monthIndex(2026, 2));
    // Year arrows show only where the range holds another year: 2025 has 2024 before it and
    // nothing after, and 2023 is the reverse.
    EXPECT_TRUE(logic.hasYearBefore(request.args, 2025));
    EXPECT_FALSE(logic.hasYearAfter(request.args, 2025));
    EXPECT_FALSE(logic.hasYearBefore(request.args, 2023));
    EXPECT_TRUE(logic.hasYearAfter(request.args, 2023));
    // Both end months are selectable, and the months just outside them are not.
    EXPECT_FALSE(logic.selectable(request.args, 2023, 10));
    EXPECT_TRUE(logic.selectable(request.args, 2023, 11));
    EXPECT_TRUE(logic.selectable(request.args, 2025, 4));
    EXPECT_FALSE(logic.selectable(request.args, 2025, 5));

    const QVariantMap oneYear =
        monthYearPickerRequest(QDate(2025, 1, 1), QDate(2025, 5, 1), QDate(2025, 9, 1)).args;
    // January to September 2025 lie in one year, so neither arrow shows for 2025.
    EXPECT_FALSE(logic.hasYearBefore(oneYear, 2025));
    EXPECT_FALSE(logic.hasYearAfter(oneYear, 2025));
}

TEST(MonthYearPicker, MonthsAreNominativeInThePickerAndGenitiveInTitles) {
    const QStringList nominative = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                    "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
    // csMonthName counts months from 1.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(csMonthName(m), nominative[m - 1]) << m;
    EXPECT_EQ(misc::fmtCsMonthDate(QDateTime(QDate(2025, 1, 1), QTime(0, 0))), QStringLiteral("ledna 2025"));
    EXPECT_EQ(misc::fmtCsMonthDate(QDateTime(QDate(2025, 7, 1), QTime(0, 0))),
              QStringLiteral("července 2025"));
}

TEST(MonthYearPicker, AnswersAreTheFirstDayOfThePickedMonthOrNothing) {
    struct Case {
        const char* name;
        std::optional<QVariant> answer;
        std::optional<QDate> expected;
    };
    // The dialog answers a month index, and the result is the first day of that month. A cancelled
    // dialog or a non-numeric answer gives nothing. The December 2024 answer is returned as given;
    // it lies within the January 2024 to June 2025 range.
    const Case cases[] = {
        {"a month", QVariant(monthIndex(2024, 12)), QDate(2024, 12, 1)},
        {"January", QVariant(monthIndex(2025, 1)), QDate(2025, 1, 1)},
        {"cancelled", std::nullopt, std::nullopt},
        {"not a number", QVariant(QStringLiteral("leden")), std::nullopt},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        // Every case sends exactly one request, and its initial month is May 2024, the middle
        // date, whatever the answer.
        EXPECT_EQ(run(showMonthYearPicker(dialogs, QDate(2024, 1, 1), QDate(2024, 5, 1), QDate(2025, 6, 1))),
                  c.expected)
            << c.name;
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].args.value("initial").toInt(), monthIndex(2024, 5));
    }
}

TEST(PickSelDialog, AnswersTheIndexOfARowOrNothing) {
    struct Case {
        const char* name;
        std::optional<QVariant> answer;
        std::optional<int> expected;
    };
    // With two rows only indexes 0 and 1 count; 2 and -1 give nothing, as a dismissed dialog does.
    const Case cases[] = {
        {"the second row", QVariant(1), 1},
        {"dismissed", std::nullopt, std::nullopt},
        {"beyond the rows", QVariant(2), std::nullopt},
        {"negative", QVariant(-1), std::nullopt},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        EXPECT_EQ(run(pickSelDialog(dialogs, {"Jitřenka", "Morvane"}, {}, "shopping_cart", "Velkoobchod")),
                  c.expected)
            << c.name;
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].kind, dialog_kind::pickSel);
        // Every request is a pickSel dialog with the same cancel label, whatever the answer.
        EXPECT_EQ(dialogs.requests[0].args.value("cancelTxt").toString(), "Zrušit změnu");
    }
}
