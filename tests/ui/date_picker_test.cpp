/*
 * Tests the date picker at three levels: the pure rules on a `DayRange`, the `DatePickerLogic`
 * object a view binds to, and the `dialogDate` coroutine that asks through a dialog interface. The
 * rules handle clamping, inclusive bounds, month paging, the Monday-first six-week grid, Czech
 * titles and arrow-key moves. The logic object takes and returns ISO date strings and reads
 * "today" from the clock installed with `ScopedClock`. `ScriptedDialogs` hands out its queued
 * answers one per request, in order, and records every request for later checks.
 */
#include "core/misc/clock.h"
#include "core/misc/qt_printers.h"
#include "support/coro.h"
#include "ui/dialogs/date_dialog.h"
#include "ui/dialogs/date_picker_logic.h"
#include "ui/dialogs/date_picker_rules.h"
#include "ui/fakes/scripted_dialogs.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Builds a `QDate` in one short call so the case tables stay compact; components that do not form
// a real date give an invalid `QDate`.
QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// The shared range runs from 2026-12-17 to 2028-12-16, both ends inclusive, and includes the leap
// day 2028-02-29.
const DayRange kRange{d(2026, 12, 17), d(2028, 12, 16)};

} // namespace

// The cases cover each way clamping can go: a day before the range moves to its first day, a day
// after it moves to its last, and no day also gives the first day. A reversed range always yields
// its first day, and an invalid last day leaves the range open above.
TEST(DatePickerRules, ClampKeepsTheInitialDayWithinTheRange) {
    struct Case {
        const char* what;
        DayRange range;
        QDate day;
        QDate expected;
    };
    const Case cases[] = {
        {"inside", kRange, d(2027, 3, 1), d(2027, 3, 1)},
        {"the first day", kRange, d(2026, 12, 17), d(2026, 12, 17)},
        {"the last day", kRange, d(2028, 12, 16), d(2028, 12, 16)},
        {"yesterday", kRange, d(2026, 12, 16), d(2026, 12, 17)},
        {"far ahead, from another device's clock", kRange, d(2099, 1, 1), d(2028, 12, 16)},
        {"no day", kRange, QDate(), d(2026, 12, 17)},
        {"a reversed range holds its first day",
         {d(2027, 1, 10), d(2027, 1, 1)},
         d(2027, 1, 5),
         d(2027, 1, 10)},
        {"open above", {d(2027, 1, 1), QDate()}, d(2099, 1, 1), d(2099, 1, 1)},
    };
    // Each case checks two things: the clamped value, and that `allows` accepts it. `clamp` and
    // `allows` must agree even for the reversed and the open-ended range.
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.clamp(c.day), c.expected) << c.what;
        EXPECT_TRUE(c.range.allows(c.range.clamp(c.day))) << c.what;
    }
}

// Both ends are allowed and their neighbours are not; an invalid date is never allowed.
TEST(DatePickerRules, AllowedDaysAreTheRangeWithBothEnds) {
    EXPECT_FALSE(kRange.allows(d(2026, 12, 16)));
    EXPECT_TRUE(kRange.allows(d(2026, 12, 17)));
    EXPECT_TRUE(kRange.allows(d(2028, 2, 29)));
    EXPECT_TRUE(kRange.allows(d(2028, 12, 16)));
    EXPECT_FALSE(kRange.allows(d(2028, 12, 17)));
    EXPECT_FALSE(kRange.allows(QDate()));
}

// Months are given as their first day. Paging stops on the month of the range's first or last day.
// `canPageMonth` is true only when the resulting month differs, so a delta of 0 reports false.
TEST(DatePickerRules, MonthPagingStopsAtTheMonthsOfTheRange) {
    struct Case {
        QDate month;
        int delta;
        QDate expected;
        bool can;
    };
    const Case cases[] = {
        {d(2026, 12, 1), -1, d(2026, 12, 1), false}, // the first day's month
        {d(2026, 12, 1), 1, d(2027, 1, 1), true},    // over the year's end
        {d(2027, 1, 1), -1, d(2026, 12, 1), true},
        {d(2028, 12, 1), 1, d(2028, 12, 1), false}, // the last day's month
        {d(2028, 11, 1), 1, d(2028, 12, 1), true},
        {d(2027, 6, 1), -12, d(2026, 12, 1), true}, // a jump past the first month stops on it
        {d(2027, 6, 1), 0, d(2027, 6, 1), false},
    };
    // The `month` and `delta` are streamed into the failure message so a failing row can be
    // identified.
    for (const Case& c : cases) {
        EXPECT_EQ(pageMonth(c.month, c.delta, kRange), c.expected)
            << c.month.toString(Qt::ISODate).toStdString() << " " << c.delta;
        EXPECT_EQ(canPageMonth(c.month, c.delta, kRange), c.can)
            << c.month.toString(Qt::ISODate).toStdString() << " " << c.delta;
    }
}

// The grid holds 42 cells, six whole weeks, and starts on the Monday on or before the 1st. For
// example, 2026-03-01 is a Sunday, so the grid starts six days earlier, on 2026-02-23, and ends 41
// days after that.
TEST(DatePickerRules, GridStartsOnMondayAndHoldsSixWeeks) {
    struct Case {
        QDate month;
        QDate firstCell;
    };
    const Case cases[] = {
        {d(2026, 12, 1), d(2026, 11, 30)}, // a Tuesday first
        {d(2026, 6, 1), d(2026, 6, 1)},    // a Monday first: no days of May
        {d(2026, 3, 1), d(2026, 2, 23)},   // a Sunday first: six days of February
    };
    for (const Case& c : cases) {
        const QList<QDate> grid = monthGrid(c.month);
        ASSERT_EQ(grid.size(), 42);
        EXPECT_EQ(grid.first(), c.firstCell) << c.month.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(grid.first().dayOfWeek(), Qt::Monday);
        EXPECT_EQ(grid.last(), c.firstCell.addDays(41));
        // Six weeks are enough even for the worst case: a 31-day month starting on a Sunday fills
        // 6 + 31 = 37 cells.
        EXPECT_TRUE(grid.contains(c.month.addMonths(1).addDays(-1))) << "the month's last day";
    }
    // The weekday headers are the short Czech names, with Monday first to match the grid.
    EXPECT_EQ(
        weekdayHeaders(),
        (QStringList{QStringLiteral("po"), QStringLiteral(u"út"), QStringLiteral("st"), QStringLiteral(u"čt"),
                     QStringLiteral(u"pá"), QStringLiteral("so"), QStringLiteral("ne")}));
    EXPECT_EQ(monthTitle(d(2026, 12, 1)), QStringLiteral("prosinec 2026"));         // stand-alone form
    EXPECT_EQ(pickedDayTitle(d(2026, 12, 17)), QStringLiteral(u"čt 17. prosince")); // format form
}

// `moveDay` adds days across month and year ends, then clamps. From 2026-12-20, moving -7 gives
// 2026-12-13, which clamps to 2026-12-17. From 2028-12-14, moving +7 gives 2028-12-21, which
// clamps to 2028-12-16.
TEST(DatePickerRules, ArrowKeysMoveTheDayWithinTheRange) {
    EXPECT_EQ(moveDay(d(2026, 12, 31), 1, kRange), d(2027, 1, 1));
    EXPECT_EQ(moveDay(d(2026, 12, 20), -7, kRange), d(2026, 12, 17));
    EXPECT_EQ(moveDay(d(2028, 12, 14), 7, kRange), d(2028, 12, 16));
}

TEST(DatePickerLogic, OpensOnTheClampedDayAndPagesWithoutLosingIt) {
    // A manual clock fixed on the range's first day makes the "today" flag of the cells
    // deterministic.
    misc::ManualClock clock;
    clock.setDateTime(QDateTime(d(2026, 12, 17), QTime(10, 0)));
    // `inUse` keeps the manual clock installed until the end of the test, so it must outlive every
    // call on `logic`.
    const misc::ScopedClock inUse(clock);
    DatePickerLogic logic;
    // The paging buttons follow the range even when the shown month stays.
    QSignalSpy paging(&logic, &DatePickerLogic::monthChanged);
    // Setting the first day alone is enough to emit `monthChanged` and to block paging back here.
    logic.setFirst("2026-12-17");
    EXPECT_GE(paging.size(), 1);
    EXPECT_FALSE(logic.canPagePrev());
    logic.setLast("2028-12-16");
    // An initial day past the last day is clamped to 2028-12-16, which shows December 2028 and
    // blocks paging forward.
    logic.setInitial("2031-05-05");
    EXPECT_EQ(logic.selected(), QStringLiteral("2028-12-16"));
    EXPECT_EQ(logic.monthTitle(), QStringLiteral("prosinec 2028"));
    EXPECT_FALSE(logic.canPageNext());
    EXPECT_TRUE(logic.canPagePrev());

    // Paging changes only the shown month; the selected day stays even when it is off screen.
    logic.page(-1);
    EXPECT_EQ(logic.monthTitle(), QStringLiteral("listopad 2028"));
    EXPECT_EQ(logic.selected(), QStringLiteral("2028-12-16"));
    logic.pick("2028-11-03");
    EXPECT_EQ(logic.selected(), QStringLiteral("2028-11-03"));

    // The cells: Monday first, the range and the chosen day marked.
    logic.setInitial("2026-12-20");
    // The new initial day lies inside the range, so it is kept and December 2026 is shown. Each
    // cell is a map with the keys `iso`, `inMonth`, `allowed`, `today`, `selected` and `name`.
    const QVariantList days = logic.days();
    ASSERT_EQ(days.size(), 42);
    const QVariantMap first = days.first().toMap();
    EXPECT_EQ(first.value("iso").toString(), QStringLiteral("2026-11-30"));
    EXPECT_FALSE(first.value("inMonth").toBool());
    // A linear search over the cells; a day that is not in the grid gives an empty map, whose
    // flags all read false.
    auto cell = [&](const QString& iso) {
        for (const QVariant& day : days)
            if (day.toMap().value("iso").toString() == iso)
                return day.toMap();
        return QVariantMap();
    };
    EXPECT_FALSE(cell("2026-12-16").value("allowed").toBool());
    EXPECT_TRUE(cell("2026-12-17").value("allowed").toBool());
    // "today" comes from the manual clock set above, not from the system date.
    EXPECT_TRUE(cell("2026-12-17").value("today").toBool());
    EXPECT_TRUE(cell("2026-12-20").value("selected").toBool());
    // `name` is the cell's full spoken form: the weekday, the day with the month in its format
    // form, and the year.
    EXPECT_EQ(cell("2026-12-20").value("name").toString(), QStringLiteral(u"neděle, 20. prosince 2026"));

    logic.pick("2026-12-16"); // before the first day: ignored
    EXPECT_EQ(logic.selected(), QStringLiteral("2026-12-20"));
    // 2026-12-20 minus 30 days is 2026-11-20, which clamps to the first day, 2026-12-17.
    logic.move(-30);
    EXPECT_EQ(logic.selected(), QStringLiteral("2026-12-17"));
}

// The three queued answers are used one per call, in order. An answer outside the range yields
// `nullopt`, just as the cancelled one does.
TEST(DatePickerLogic, DialogAsksWithTheClampedDayAndReadsTheAnswer) {
    test::ScriptedDialogs dialogs;
    dialogs.answer(QStringLiteral("2027-02-01"));
    dialogs.answer(std::nullopt);                 // "Zrušit"
    dialogs.answer(QStringLiteral("2026-01-01")); // outside the range
    // The initial day 2030-01-01 is clamped to 2028-12-16 before the dialog is asked, as the
    // request's `initial` argument shows below.
    EXPECT_EQ(test::run(dialogDate(dialogs, kRange.first, kRange.last, d(2030, 1, 1))),
              std::optional<QDate>(d(2027, 2, 1)));
    EXPECT_EQ(test::run(dialogDate(dialogs, kRange.first, kRange.last, d(2027, 1, 1))), std::nullopt);
    EXPECT_EQ(test::run(dialogDate(dialogs, kRange.first, kRange.last, d(2027, 1, 1))), std::nullopt);
    // A request is recorded for every call, including the cancelled and the rejected one.
    ASSERT_EQ(dialogs.requests.size(), 3);
    EXPECT_EQ(dialogs.requests.first().kind, dialog_kind::date);
    EXPECT_EQ(dialogs.requests.first().args.value("first").toString(), QStringLiteral("2026-12-17"));
    EXPECT_EQ(dialogs.requests.first().args.value("last").toString(), QStringLiteral("2028-12-16"));
    EXPECT_EQ(dialogs.requests.first().args.value("initial").toString(), QStringLiteral("2028-12-16"));
}
