// The planner: its months and day cells, the markers, the texts of the day's list and its table, and
// its flows over a real database with scripted dialogs and pages: paging and selection through the
// holder, the reminder actions, and the reminders keeping their cards through the editor.
#include "app_fixture.h"
#include "core/misc/qt_printers.h"
#include "support/coro.h"
#include "ui/card_editors/edit_poznamka_logic.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/editor_pages.h"
#include "ui/planner/planner_rules.h"
#include "ui/planner/planovac_logic.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ui;
using test::run;

namespace {

// Parses a "YYYY-MM-DD" text. A text that does not parse gives an invalid QDate, not an error.
QDate isoDay(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Sets only the key, due date and state of a reminder and leaves the rest default. The key
// defaults to -1, the same key a new, unstored reminder carries further down.
Poznamka planReminder(const char* date, qint64 stav, qint64 id = -1) {
    return Poznamka(PoznamkaFields{.id_pozn = id, .date_final = QString::fromLatin1(date), .stav = stav});
}

// The range is taken at noon on 1 May 2024. It runs from 1 January 2020 to 1 May 2026, one page
// per month: 72 pages for 2020–2025 plus January to May 2026 gives 77, numbered 0 to 76. February
// 2024 is page 4·12+1 = 49.
TEST(PlannerRules, RangeAndPages) {
    const DayRange range = plan::calendarRange(QDateTime(isoDay("2024-05-01"), QTime(12, 0)));
    EXPECT_EQ(range.first, isoDay("2020-01-01"));
    EXPECT_EQ(range.last, isoDay("2026-05-01")); // 730 days on
    EXPECT_EQ(plan::pageCount(range), 6 * 12 + 5);

    struct Case {
        const char* day;
        int page;
        const char* month;
    };
    // Days outside the range clamp to the nearest page. 31 December 2019 lands on page 0 and 1
    // June 2026 on page 76.
    for (const Case& c : {Case{"2020-01-31", 0, "2020-01-01"}, Case{"2019-12-31", 0, "2020-01-01"},
                          Case{"2024-02-29", 49, "2024-02-01"}, Case{"2026-05-01", 76, "2026-05-01"},
                          Case{"2026-06-01", 76, "2026-05-01"}}) {
        EXPECT_EQ(plan::pageOf(isoDay(c.day), range), c.page) << c.day;
        EXPECT_EQ(plan::monthOfPage(c.page, range), isoDay(c.month)) << c.day;
    }
    // Page numbers outside 0..76 clamp the same way to the first or last month.
    EXPECT_EQ(plan::monthOfPage(-1, range), isoDay("2020-01-01"));
    EXPECT_EQ(plan::monthOfPage(77, range), isoDay("2026-05-01"));

    // Paging focuses today in today's month, else the month's first day.
    const QDate today = isoDay("2024-05-17");
    EXPECT_EQ(plan::pagedDay(isoDay("2024-05-01"), today, range), today);
    EXPECT_EQ(plan::pagedDay(isoDay("2024-06-01"), today, range), isoDay("2024-06-01"));
    // The range's first day is also a month's first day, so paging there focuses it.
    EXPECT_EQ(plan::pagedDay(isoDay("2020-01-01"), today, range), isoDay("2020-01-01"));
}

// Every month is laid out as 42 cells starting on a Monday, while weekRows counts only the rows
// the month fills. September 2024 begins on a Sunday, so 6 leading days plus 30 gives 36 cells,
// which is 6 rows. February 2021 begins on a Monday and has 28 days, which is exactly 4 rows.
TEST(PlannerRules, SixWeeksFromMondayTheNeighboursHidden) {
    struct Case {
        const char* month;
        const char* firstShown;
        int daysInMonth;
        int weeks;
    };
    // January 2024 and February 2021 start on a Monday; February 2024 is a leap month.
    for (const Case& c : {Case{"2024-01-01", "2024-01-01", 31, 5}, Case{"2024-02-01", "2024-01-29", 29, 5},
                          Case{"2023-02-01", "2023-01-30", 28, 5}, Case{"2021-02-01", "2021-02-01", 28, 4},
                          Case{"2024-09-01", "2024-08-26", 30, 6}, Case{"2024-12-01", "2024-11-25", 31, 6}}) {
        const QDate month = isoDay(c.month);
        EXPECT_EQ(plan::weekRows(month), c.weeks) << c.month;
        // No today, no selection and no reminders, so only the layout is under test.
        const QList<plan::DayCell> cells = plan::dayCells(month, QDate(), QDate(), {});
        ASSERT_EQ(cells.size(), 42);
        EXPECT_EQ(cells.first().date, isoDay(c.firstShown)) << c.month;
        EXPECT_EQ(cells.first().date.dayOfWeek(), 1) << c.month;
        const auto inMonth =
            std::count_if(cells.begin(), cells.end(), [](const auto& cell) { return cell.inMonth; });
        EXPECT_EQ(inMonth, c.daysInMonth) << c.month;
        // Number of neighbouring days shown before the 1st. For February 2024 that is 29–31
        // January, so 3.
        const int leading = int(isoDay(c.firstShown).daysTo(month));
        EXPECT_EQ(cells[leading].date, month) << c.month;
        if (leading > 0) {
            EXPECT_FALSE(cells[leading - 1].inMonth) << c.month;
        }
        // The month's last day and the cell after it. At most 6 + 31 = 37 cells are used, so the
        // next index always lies inside the 42.
        EXPECT_TRUE(cells[leading + c.daysInMonth - 1].inMonth) << c.month;
        EXPECT_FALSE(cells[leading + c.daysInMonth].inMonth) << c.month;
    }
}

// Up to three reminders show as dots in list order, true for a done one (state 1) and false for an
// open one. From four reminders on, the dots give way to done and open counters. An empty day gets
// default markers.
TEST(PlannerRules, MarkersByCount) {
    struct Case {
        QList<qint64> stavy;
        plan::DayMarkers markers;
    };
    const QList<Case> cases{
        {{}, {}},
        {{0}, {.dots = {false}, .openCount = 1}},
        {{1, 0, 0}, {.dots = {true, false, false}, .doneCount = 1, .openCount = 2}},
        {{0, 1, 0, 0}, {.doneCount = 1, .openCount = 3, .counters = true}},
        {{0, 0, 0, 0, 0}, {.openCount = 5, .counters = true}},
        {{1, 1, 1, 1}, {.doneCount = 4, .counters = true}},
    };
    for (const Case& c : cases) {
        QList<Poznamka> day;
        for (const qint64 stav : c.stavy)
            day << planReminder("2024-05-10", stav);
        // The comparison uses the markers' equality, so dots, both counts and the counters flag
        // must all match.
        EXPECT_EQ(plan::dayMarkers(day), c.markers) << c.stavy.size() << " reminders";
    }
}

// February 2024 with today on the 29th and the 1st selected. Today and selection are separate
// flags, so the leap day is today but not selected.
TEST(PlannerRules, CellsAroundMonthEndsAndLeapDays) {
    // The February load reaches into March (day 31 of February by calendar arithmetic).
    const QList<Poznamka> month{planReminder("2024-03-01", 0), planReminder("2024-02-29", 1),
                                planReminder("2024-02-29", 0), planReminder("2024-02-01", 0)};
    const QList<plan::DayCell> cells =
        plan::dayCells(isoDay("2024-02-01"), isoDay("2024-02-29"), isoDay("2024-02-01"), month);
    // Looks up a cell by date. The February grid runs from 29 January to 10 March, so every date
    // asked for here is in it.
    const auto at = [&](const char* iso) {
        return *std::find_if(cells.begin(), cells.end(),
                             [&](const auto& c) { return c.date == isoDay(iso); });
    };
    const plan::DayCell leap = at("2024-02-29");
    EXPECT_TRUE(leap.today);
    EXPECT_FALSE(leap.selected);
    // The two leap-day reminders are done then open, and the dots keep that order.
    EXPECT_EQ(leap.markers.dots, QList<bool>({true, false}));
    // The cell's spoken name adds the count of reminders, declined like upominkyCount.
    EXPECT_EQ(leap.name, QStringLiteral(u"čtvrtek, 29. února 2024, 2 upomínky"));
    const plan::DayCell first = at("2024-02-01");
    EXPECT_TRUE(first.selected);
    EXPECT_EQ(first.markers.dots, QList<bool>({false}));
    // A day of the next month is neither shown nor marked.
    const plan::DayCell march = at("2024-03-01");
    EXPECT_FALSE(march.inMonth);
    EXPECT_TRUE(march.markers.dots.isEmpty());
    // The March cell's name has no count because it carries no markers.
    EXPECT_EQ(march.name, QStringLiteral(u"pátek, 1. března 2024"));
    // 3 and 4 February 2024 are a Saturday and a Sunday.
    EXPECT_TRUE(at("2024-02-03").weekend);
    EXPECT_TRUE(at("2024-02-04").weekend);
    EXPECT_FALSE(at("2024-02-05").weekend);
    EXPECT_EQ(at("2024-02-05").name, QStringLiteral(u"pondělí, 5. února 2024"));
}

// The title is empty when there is no selection or the selected day lies outside the shown month.
// The body is NoDay without a selection, Empty with zero reminders and List otherwise, and only
// the first two have a text.
TEST(PlannerRules, DayTexts) {
    const QDate may10 = isoDay("2024-05-10");
    EXPECT_EQ(plan::selectedDayTitle(may10, isoDay("2024-05-01")), QStringLiteral(u"pátek, 10. května 2024"));
    EXPECT_EQ(plan::selectedDayTitle(may10, isoDay("2024-06-01")), QString());
    EXPECT_EQ(plan::selectedDayTitle(std::nullopt, may10), QString());

    EXPECT_EQ(plan::dayListBody(std::nullopt, 0), plan::DayListBody::NoDay);
    EXPECT_EQ(plan::dayListBody(may10, 0), plan::DayListBody::Empty);
    EXPECT_EQ(plan::dayListBody(may10, 2), plan::DayListBody::List);
    EXPECT_EQ(plan::dayListEmptyText(plan::DayListBody::NoDay),
              QStringLiteral(u"Pro zobrazení upomínek vyberte den v kalendáři."));
    EXPECT_EQ(plan::dayListEmptyText(plan::DayListBody::Empty),
              QStringLiteral(u"Žádné upomínky pro tento den.\n\nUpomínku bez karty přidáte tlačítkem vpravo "
                             u"dole, upomínku ke kartě na stránce té karty."));
    EXPECT_EQ(plan::dayListEmptyText(plan::DayListBody::List), QString());

    // Judging by these two calls, the button is enabled only when the focused day differs from
    // today.
    EXPECT_TRUE(plan::dnesEnabled(isoDay("2024-05-02"), isoDay("2024-05-01")));
    EXPECT_FALSE(plan::dnesEnabled(isoDay("2024-05-01"), isoDay("2024-05-01")));

    // Czech plural forms: 1 takes "upomínka", 2–4 take "upomínky", 5 and up take "upomínek". 22
    // falls in the last group here.
    for (const auto& [count, text] :
         {std::pair{1, u"1 upomínka"}, std::pair{2, u"2 upomínky"}, std::pair{4, u"4 upomínky"},
          std::pair{5, u"5 upomínek"}, std::pair{22, u"22 upomínek"}})
        EXPECT_EQ(plan::upominkyCount(count), QString::fromUtf16(text));

    // The true form speaks of the Akce column buttons. The false form ends with the swipe hint.
    EXPECT_EQ(plan::firstPoznTourText(true),
              QStringLiteral(u"Klepnutím na upomínku otevřete okno kde můžete tuto upomínku upravit.\n\n"
                             u"Tlačítky ve sloupci Akce ji potvrdíte nebo odstraníte."));
    EXPECT_TRUE(plan::firstPoznTourText(false).endsWith(QStringLiteral(
        u"Zatáhnete-li za tuto upomínku směrem zleva doprava, otevře se panel s dalšími akcemi.")));
}

// Column widths come from the measurer at 7 px per character. A reminder without a card is named
// "Bez karty".
TEST(PlannerRules, DayTableColumnsAndItsThreshold) {
    const test::FixedMeasurer measurer;
    const Karta shortName(KartaFields{.id_karty = 1, .jmeno = QStringLiteral("Coop")});
    const Karta longName(KartaFields{.id_karty = 2, .jmeno = QString(60, QLatin1Char('x'))});
    Poznamka withShort(PoznamkaFields{.id_pozn = 1, .karta = shortName});
    Poznamka bezKarty(PoznamkaFields{.id_pozn = 2});
    Poznamka withLong(PoznamkaFields{.id_pozn = 3, .karta = longName});
    EXPECT_EQ(plan::kartaName(bezKarty), QStringLiteral("Bez karty"));

    const QList<KartaCol> cols = plan::dayColumns(measurer, {withShort, bezKarty});
    QStringList headers;
    for (const KartaCol& col : cols)
        headers << col.header;
    EXPECT_EQ(headers, QStringList({"#", "Akce", "Stav", "Karta", u"Upomínka"_qs}));
    // The actions column has a fixed width whatever the content.
    EXPECT_EQ(cols[1].width, 152.0);
    // "Bez karty": 9 characters of 7 px, with padding, wider than the 60 of the header.
    EXPECT_EQ(cols[3].width, 72.0);
    EXPECT_FALSE(cols[4].width.has_value());
    // The reminder column has no fixed width, only a minimum, so it takes the remaining space.
    EXPECT_GE(cols[4].minWidth, 72.0);
    // A long name is cut at 200; a short one keeps at least 60.
    EXPECT_EQ(plan::dayColumns(measurer, {withLong})[3].width, 200.0);
    EXPECT_EQ(plan::dayColumns(measurer, {withShort})[3].width, 60.0);

    const QList<KartaCol> fitting = plan::dayColumns(measurer, {withShort});
    // The table's minimum width must fit in 480 first, or the width test below would fail for that
    // reason instead.
    ASSERT_LE(kartaTableMinWidth(fitting), 480.0);
    // For this table the switch between table and list falls between 479 and 480 px. A false first
    // argument hides the table even at 1000 px.
    EXPECT_TRUE(showKartaTable(true, 480, plan::kDayTableThreshold, fitting));
    EXPECT_FALSE(showKartaTable(true, 479, plan::kDayTableThreshold, fitting));
    EXPECT_FALSE(showKartaTable(false, 1000, plan::kDayTableThreshold, fitting));
}

// The planner over a real database on 1 May 2024: the card "Jednota" with an open reminder and a
// reminder without a card on 10 May, a done one on the 31st.
class PlannerFlows : public test::AppTest {
protected:
    // Fakes that record dialog and page requests and return scripted answers, plus the fixed 7 px
    // measurer.
    test::ScriptedDialogs dialogs;
    test::ScriptedPages pages;
    test::FixedMeasurer measurer;
    PlanovacLogic logic;
    // Holds -1 until SetUp stores the card.
    qint64 idJednota = -1;

    // The rows are written before the holder is made and its panels first load, so its first read
    // already sees them. The planner logic is then given the fakes and the holder.
    void SetUp() override {
        AppTest::SetUp();
        idJednota = addKarta(QStringLiteral("Jednota"));
        addPoznamka(karta(idJednota), "2024-05-10", 0, QStringLiteral("zavolat"));
        addPoznamka(std::nullopt, "2024-05-10", 0, QStringLiteral("koupit dárek"));
        addPoznamka(karta(idJednota), "2024-05-31", 1, QStringLiteral("vyzvednout"));
        makeCubit();
        run(cubit->reloadPanely());
        logic.setDialogs(&dialogs);
        logic.setPages(&pages);
        logic.setMeasurer(&measurer);
        logic.setCubit(cubit.get());
    }

    // Writes straight to the database, bypassing the holder. The planner sees such a row only
    // after it rereads the month, which the flows below use to tell whether a reload happened.
    qint64 addPoznamka(std::optional<Karta> karta, const char* date, qint64 stav, const QString& text) {
        return run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = std::move(karta),
                                                            .poznamka = text,
                                                            .date_final = QString::fromLatin1(date),
                                                            .stav = stav})));
    }
    QDate focusedDay() const { return state().planFocusedDay.date(); }
    // Returns an invalid QDate when no day is selected.
    QDate selectedDay() const { return state().planSelectedDay ? state().planSelectedDay->date() : QDate(); }
    QStringList dayTexts() const {
        QStringList texts;
        for (const Poznamka& p : logic.dayList())
            texts << p.poznamka();
        return texts;
    }
    // Each stored reminder as "text:card key:state", the card -1 for none.
    QStringList rows() {
        // Sorting by date and then text puts "koupit dárek" before "zavolat" on 10 May, so index 1
        // of the result is "zavolat".
        return onDb([](db::Sql& sql) {
            QStringList out;
            for (const auto& row : sql.select(QStringLiteral(
                     "SELECT poznamka, id_karty, stav FROM poznamka ORDER BY date_final, poznamka")))
                out << QStringLiteral("%1:%2:%3")
                           .arg(row.text(u"poznamka").value_or(QString()))
                           .arg(row.integer(u"id_karty").value_or(-1))
                           .arg(row.integer(u"stav").value_or(-1));
            return out;
        });
    }
    // Taps a day as the view would, by its ISO text, then lets the queued work finish.
    void pick(const char* iso) {
        logic.pickDay(QString::fromLatin1(iso));
        test::settle();
    }
};

TEST_F(PlannerFlows, PagingAndSelectionThroughTheHolder) {
    EXPECT_EQ(focusedDay(), isoDay("2024-05-01"));
    EXPECT_FALSE(logic.dnesEnabled());
    EXPECT_EQ(logic.monthTitle(), QStringLiteral(u"květen 2024"));
    EXPECT_EQ(logic.emptyText(),
              plan::dayListEmptyText(plan::DayListBody::Empty)); // today has no reminders

    // A tap selects without reloading; the day's list follows.
    pick("2024-05-10");
    EXPECT_EQ(focusedDay(), isoDay("2024-05-10"));
    EXPECT_EQ(selectedDay(), isoDay("2024-05-10"));
    EXPECT_EQ(dayTexts(), QStringList({u"zavolat"_qs, u"koupit dárek"_qs}));
    EXPECT_TRUE(logic.dnesEnabled());
    EXPECT_EQ(logic.selectedTitle(), QStringLiteral(u"pátek, 10. května 2024"));

    // The arrow keys cross the month's end: June is loaded, and back again.
    pick("2024-05-31");
    // One day past 31 May is 1 June. June has no reminders, so the loaded month is empty.
    logic.moveSelection(1);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2024-06-01"));
    EXPECT_TRUE(state().planPoznMonth.isEmpty());
    // Seven days back from 1 June is 25 May. May is read again with its 3 reminders.
    logic.moveSelection(-7);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2024-05-25"));
    EXPECT_EQ(state().planPoznMonth.size(), 3);

    // Paging: the first day of another month, today in today's month.
    logic.pageBy(1);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2024-06-01"));
    EXPECT_EQ(selectedDay(), isoDay("2024-06-01"));
    logic.pageBy(-1);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2024-05-01"));
    EXPECT_FALSE(logic.dnesEnabled());

    // The ends of the range.
    logic.showPage(0);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2020-01-01"));
    EXPECT_FALSE(logic.canPagePrev());
    // At the first day of page 0, paging and moving back change nothing.
    logic.pageBy(-1);
    logic.moveSelection(-1);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2020-01-01"));
    // pageCount() − 1 is page 76, May 2026. It is not today's month, so its first day is focused.
    logic.showPage(logic.pageCount() - 1);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2026-05-01"));
    EXPECT_FALSE(logic.canPageNext());
    // 8 May 2026 lies past the range's end, so the move is refused, as is the next page.
    logic.moveSelection(7);
    logic.pageBy(1);
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2026-05-01"));

    // "Dnes" brings back today's month with today selected.
    logic.dnes();
    test::settle();
    EXPECT_EQ(focusedDay(), isoDay("2024-05-01"));
    EXPECT_EQ(selectedDay(), isoDay("2024-05-01"));
    EXPECT_EQ(state().planPoznMonth.size(), 3);
}

TEST_F(PlannerFlows, MonthCellsCarryTheMarkersOfTheShownMonthOnly) {
    // The page of today's month.
    const int may = logic.currentPage();
    // Each cell is a map with "iso", "dots", "today" and "selected". A date not found gives an
    // empty map, which reads as false and as no dots.
    const auto cellOf = [&](int page, const char* iso) {
        for (const QVariant& cell : logic.cells(page))
            if (cell.toMap().value("iso").toString() == QLatin1String(iso))
                return cell.toMap();
        return QVariantMap();
    };
    // Two open reminders on 10 May, and one done on the 31st.
    EXPECT_EQ(cellOf(may, "2024-05-10").value("dots").toList(), QVariantList({false, false}));
    EXPECT_EQ(cellOf(may, "2024-05-31").value("dots").toList(), QVariantList({true}));
    EXPECT_TRUE(cellOf(may, "2024-05-01").value("today").toBool());
    EXPECT_TRUE(cellOf(may, "2024-05-01").value("selected").toBool());
    // June shows no reminders of May, and no selection.
    EXPECT_TRUE(cellOf(may + 1, "2024-06-10").value("dots").toList().isEmpty());
    EXPECT_FALSE(cellOf(may + 1, "2024-06-01").value("selected").toBool());
}

// The first entry of 10 May is "zavolat", the one with the card, as the paging test shows.
TEST_F(PlannerFlows, DoneAndOpenAgainKeepTheCard) {
    pick("2024-05-10");
    // Fetches the full reminder by its key from the loaded day.
    const Poznamka withKarta = *logic.dayPoznamka(logic.dayList()[0].id_pozn());
    ASSERT_TRUE(withKarta.karta());
    run(logic.setPoznStavFlow(withKarta, 1));
    // Only the state changed: the card key of Jednota is still on the row.
    EXPECT_EQ(rows(), QStringList({u"koupit dárek:-1:0"_qs, QStringLiteral("zavolat:%1:1").arg(idJednota),
                                   QStringLiteral("vyzvednout:%1:1").arg(idJednota)}));
    // The month is read again: the day's list and its marker show it done.
    EXPECT_EQ(logic.dayList()[0].stav(), 1);
    EXPECT_EQ(plan::dayMarkers(logic.dayList()).dots, QList<bool>({true, false}));
    // Changing the state asks nothing.
    EXPECT_TRUE(dialogs.requests.isEmpty());

    run(logic.setPoznStavFlow(logic.dayList()[0], 0));
    EXPECT_EQ(rows()[1], QStringLiteral("zavolat:%1:0").arg(idJednota));
}

// Index 1 of 10 May is "koupit dárek". A dismissed dialog and a "no" each ask once and delete
// nothing.
TEST_F(PlannerFlows, DeleteAsksAndOnlyYesDeletes) {
    pick("2024-05-10");
    dialogs.answer(std::nullopt); // dismissed
    run(logic.deletePoznFlow(logic.dayList()[1]));
    dialogs.answer(QVariant(false));
    run(logic.deletePoznFlow(logic.dayList()[1]));
    EXPECT_EQ(count("poznamka"), 3);
    ASSERT_EQ(dialogs.requests.size(), 2);
    const QVariantMap args = dialogs.requests[0].args;
    EXPECT_EQ(args.value("title").toString(), QStringLiteral(u"Odstranit tuto upomínku?"));
    EXPECT_EQ(args.value("yesLabel").toString(), QStringLiteral("Ano, odstranit!"));
    EXPECT_EQ(args.value("noLabel").toString(), QStringLiteral("Ne, nechat"));

    // Only a true answer deletes, leaving "zavolat" alone on the day.
    dialogs.answer(QVariant(true));
    run(logic.deletePoznFlow(logic.dayList()[1]));
    EXPECT_EQ(count("poznamka"), 2);
    EXPECT_EQ(dayTexts(), QStringList({u"zavolat"_qs}));
}

TEST_F(PlannerFlows, EditedInTheEditorTheReminderKeepsItsCard) {
    pick("2024-05-10");
    // Leaving the editor without saving reloads nothing.
    addPoznamka(std::nullopt, "2024-05-10", 0, QStringLiteral("mezitím"));
    pages.result(QVariant(false));
    run(logic.editPoznFlow(logic.dayList()[0]));
    // Still two entries: the false result reread nothing.
    EXPECT_EQ(logic.dayList().size(), 2);
    ASSERT_EQ(pages.pushes.size(), 1);
    EXPECT_EQ(pages.pushes[0].route, route::editPoznamka);
    // The editor's arguments carry the reminder's card as well as the reminder.
    EXPECT_EQ(editPoznamkaKartaOf(pages.pushes[0].args)->id_karty(), idJednota);

    // The real editor on what the planner pushed: the saved reminder stays on its card.
    EditPoznamkaLogic editor;
    editor.setDialogs(&dialogs);
    editor.setCubit(cubit.get());
    editor.setArgs(pages.pushes[0].args);
    QSignalSpy closes(&editor, &EditPoznamkaLogic::closeRequested);
    editor.setText(QStringLiteral("zavolat znovu"));
    editor.save();
    test::settle();
    ASSERT_EQ(closes.size(), 1);
    EXPECT_TRUE(rows().contains(QStringLiteral("zavolat znovu:%1:0").arg(idJednota)))
        << rows().join(' ').toStdString();

    // Saved: the month is read again.
    pages.result(QVariant(true));
    run(logic.editPoznFlow(logic.dayList()[0]));
    EXPECT_EQ(logic.dayList().size(), 3);
}

TEST_F(PlannerFlows, NewReminderWithoutACardForTheSelectedDayAndTheCardPage) {
    pick("2024-05-31");
    addPoznamka(std::nullopt, "2024-05-31", 0, QStringLiteral("mezitím"));
    // A missing result still rereads: 31 May then holds "vyzvednout" and "mezitím".
    pages.result(std::nullopt); // left by Escape: the month reloads all the same
    run(logic.newPoznamkaBezKartyFlow(selectedDay()));
    ASSERT_EQ(pages.pushes.size(), 1);
    const Poznamka fresh = editPoznamkaOf(pages.pushes[0].args);
    // -1 marks a reminder not yet stored. It is due on the selected day and has no card, in the
    // reminder or in the arguments.
    EXPECT_EQ(fresh.id_pozn(), -1);
    EXPECT_EQ(fresh.date_final(), QStringLiteral("2024-05-31"));
    EXPECT_FALSE(fresh.karta());
    EXPECT_FALSE(editPoznamkaKartaOf(pages.pushes[0].args));
    EXPECT_EQ(logic.dayList().size(), 2);
    // Without a selected day the new reminder is due today.
    run(logic.newPoznamkaBezKartyFlow(std::nullopt));
    EXPECT_EQ(editPoznamkaOf(pages.pushes[1].args).date_final(), QStringLiteral("2024-05-01"));

    // The card page: the reminder's card, then the home panels reload.
    const qint64 revision = state().dataRevision;
    // On 31 May only "vyzvednout" has a card, Jednota.
    const auto withKarta = std::find_if(logic.dayList().begin(), logic.dayList().end(),
                                        [](const Poznamka& p) { return p.karta().has_value(); });
    ASSERT_NE(withKarta, logic.dayList().end());
    run(logic.openKartaFlow(*withKarta->karta()));
    ASSERT_EQ(pages.pushes.size(), 3);
    EXPECT_EQ(pages.pushes[2].route, route::karta);
    EXPECT_EQ(pages.pushes[2].args.value("karta").value<Karta>().id_karty(), idJednota);
    // Opening the card page raises the data revision by exactly one, which the home panels follow.
    EXPECT_EQ(state().dataRevision, revision + 1);
}

TEST_F(PlannerFlows, FailedWritesSayItAndJournal) {
    pick("2024-05-10");
    // Triggers make every UPDATE and DELETE on reminders fail inside the database, as a broken
    // disk would.
    onDb([](db::Sql& sql) {
        for (const char* when : {"UPDATE", "DELETE"})
            sql.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON poznamka BEGIN SELECT RAISE(ABORT, "
                                    "'disk I/O error'); END")
                         .arg(QLatin1String(when)));
    });
    // The failed state change leaves a message and no change.
    run(logic.setPoznStavFlow(logic.dayList()[0], 1));
    ASSERT_TRUE(state().snack);
    EXPECT_EQ(state().snack->text(),
              QStringLiteral(u"Upomínku se nepodařilo uložit. Zkuste to prosím znovu."));
    // The delete is confirmed, so it reaches the database and fails there.
    dialogs.answer(QVariant(true));
    run(logic.deletePoznFlow(logic.dayList()[0]));
    test::settle();
    EXPECT_EQ(state().snack->text(),
              QStringLiteral(u"Upomínku se nepodařilo odstranit. Zkuste to prosím znovu."));
    const QStringList lines = journal();
    // Each failed write is journalled exactly once under its flow's name.
    EXPECT_TRUE(lines.filter("Planovac.setPoznStav").size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("Planovac.deletePozn").size() == 1) << lines.join('\n').toStdString();
    EXPECT_EQ(count("poznamka"), 3);
    // All 3 rows remain, and the day still shows the reminder open.
    EXPECT_EQ(logic.dayList()[0].stav(), 0);
}

} // namespace
