// The report tab as a person uses it: a December of several weeks and wholesalers in a wide and a
// narrow window, the month change through the picker, the report sent, in both themes.
#include "app_fixture.h"
#include "core/misc/dates.h"
#include "manual_timers.h"
#include "ui/screen/screen.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

// A report-tab fixture with a manual clock and timers and a fake server, all shared with the
// cubit. The test decides when timed work runs and can read which server calls were made.
class VykazScreen : public test::AppTest {
protected:
    misc::ManualClock clock;
    // The timers are built on the clock member, which is declared first and so exists before them.
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
    std::shared_ptr<test::FakeServer> server = std::make_shared<test::FakeServer>();
    std::unique_ptr<test::Screen> screen;

    // November and December 2025: two wholesalers, one with two discounts, and an order of
    // 30 December in ISO week 1.
    void seed() {
        // Every order gets its own card and the single catalogue TO. The confirmed helper stores
        // each with state 1.
        const TObjed to = addKatalog();
        const Velkoobchod jitrenka = addVelkoobchod(3, QStringLiteral("Jitřenka"), 10);
        const Velkoobchod morvane = addVelkoobchod(4, QStringLiteral("Velkoobchod Morava"), 12);
        const auto confirmed = [&](const char* karta, const Velkoobchod& vo, const char* zavoz, qint64 cena,
                                   qint64 sleva) {
            const Objednavka o = order(addKarta(QString::fromUtf8(karta)), to, vo, zavoz, cena, sleva, 1);
            // Visited the day before the delivery, at nine.
            const QDateTime visit = misc::parseDate(QString::fromUtf8(zavoz))->addDays(-1).addSecs(9 * 3600);
            test::run(DB::saveObjednavka(o.copyWith({.time_navstevy = double(visit.toSecsSinceEpoch())})));
        };
        // Prices are in hundredths: 1234500 shows as "12345,-" in the week table.
        confirmed("Potraviny Alfa", jitrenka, "2025-12-02", 1234500, 0);
        confirmed("Smíšené zboží Beta a synové", jitrenka, "2025-12-03", 20050, 5);
        confirmed("Gama", morvane, "2025-12-10", 50000, 0);
        // 30 December 2025 is a Tuesday in ISO week 1 of 2026, so December's report gets a week-1
        // tab.
        confirmed("Drogerie Delta", jitrenka, "2025-12-30", 30000, 5);
        // The only November order, on the 12th, makes November the earliest month the picker
        // offers.
        confirmed("Listopadová prodejna", morvane, "2025-11-12", 41000, 0);
    }

    // Seeds the data, then builds the cubit with a stored login and the first help already marked
    // as shown, so the home screen opens without the first-run welcome. The report date is set to
    // 1 December 2025.
    void open(int width, int height = 800) {
        seed();
        AppState start = startState(
            {{"Username", "ada"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}});
        start.vykazDate = QDateTime(QDate(2025, 12, 1), QTime(0, 0));
        // test::settle lets the cubit's start-up work finish before the screen attaches to it.
        cubit = std::make_unique<AppCubit>(std::move(start), engine, server, timers);
        test::settle();
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get(), .root = true});
        ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
        screen->click(screen->find(QStringLiteral("tabVykaz")));
        screen->settle();
        // Waits until the statement is in the state and the tab of week 49, which covers 1 to 7
        // December, has appeared.
        ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().vypis && screen->find("vykazTab49"); }));
        // The home screen's pages slide into place.
        ASSERT_TRUE(screen->waitUntil([&] {
            QQuickItem* page = screen->find(QStringLiteral("vykazPage"));
            // The check is exact: the page counts as in place only once its left edge sits at
            // scene x 0.
            return page && page->mapToScene(QPointF(0, 0)).x() == 0;
        }));
        screen->settle();
    }
    void setDark(bool dark) {
        cubit->setAppTheme(dark ? vzhled::AppThemeEnum::dark : vzhled::AppThemeEnum::light);
        screen->settle();
    }
    // Reads the header texts from the table's view property rather than from drawn items.
    QStringList headerTitles() const {
        QStringList titles;
        const QVariantMap view = screen->find(QStringLiteral("vykazWeekTable"))->property("view").toMap();
        for (const QVariant& cell : view.value("header").toList())
            titles.push_back(cell.toMap().value("text").toString());
        return titles;
    }
    bool visible(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item && item->isVisible();
    }

    void TearDown() override {
        screen.reset();
        AppTest::TearDown();
    }
};

TEST_F(VykazScreen, AWideWindowShowsTheWeeksTheirTablesAndTheTotals) {
    open(1200);
    // The tabs are week 49 (1 to 7 December), week 50 (8 to 14 December), week 1 for the 30
    // December order, and the totals tab.
    for (const char* tab : {"vykazTab1", "vykazTab49", "vykazTab50", "vykazTabCelkem"})
        EXPECT_TRUE(visible(tab)) << tab;
    // The first tab is week 1, of the order of 30 December, headed by the report's year.
    EXPECT_EQ(screen->find("vykazTab1")->property("current").toBool(), true);
    screen->click(screen->find("vykazTab49"));
    screen->settle();
    // Week 49 holds one of the wholesaler's orders without a discount and one with 5%. The last
    // two headers are one column for each.
    EXPECT_EQ(headerTitles(), (QStringList{"#", "Návštěva", "Karta", "Cena", "Velkoobchod", "Sleva", "Závoz",
                                           "Jitřenka", "Jitřenka (5%)"}));
    EXPECT_FALSE(visible("vykazTableScrollBar"));
    const QVariantList rows =
        screen->find(QStringLiteral("vykazWeekTable"))->property("view").toMap().value("rows").toList();
    // Only the orders of 2 and 3 December fall in week 49.
    ASSERT_EQ(rows.size(), 2);
    QStringList first;
    for (const QVariant& cell : rows[0].toMap().value("cells").toList())
        first.push_back(cell.toMap().value("text").toString());
    // The first row is the 2 December order. It shows the visit a day earlier, the price 1234500
    // hundredths as "12345,-", an empty discount for 0, and the price again under its wholesaler's
    // no-discount column.
    EXPECT_EQ(first, (QStringList{"1", "1. 12.", "Potraviny Alfa", "12345,-", "Jitřenka", "", "2. 12.",
                                  "12345,-", ""}));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("vykaz_week_wide_light");
    setDark(true);
    screen->screenshot("vykaz_week_wide_dark");

    screen->click(screen->find("vykazTabCelkem"));
    screen->settle();
    EXPECT_TRUE(visible("vykazSumTable"));
    EXPECT_TRUE(visible("vykazVyuctovaniTable"));
    screen->screenshot("vykaz_celkem_wide_dark");
    setDark(false);
    screen->screenshot("vykaz_celkem_wide_light");
}

TEST_F(VykazScreen, ANarrowWindowHidesColumnGroupsAndScrollsWhatStillDoesNotFit) {
    // At 420 px the week table drops the wholesaler column and the per-discount columns but keeps
    // the card column.
    open(420);
    screen->click(screen->find("vykazTab49"));
    screen->settle();
    const QStringList narrow = headerTitles();
    EXPECT_FALSE(narrow.contains("Jitřenka (5%)"));
    EXPECT_FALSE(narrow.contains("Velkoobchod"));
    EXPECT_TRUE(narrow.contains("Karta"));
    screen->screenshot("vykaz_week_narrow_light");
    setDark(true);
    screen->screenshot("vykaz_week_narrow_dark");

    // Below the table's minimum it keeps its width and scrolls sideways.
    screen->resize(330, 800);
    screen->settle();
    EXPECT_TRUE(screen->waitUntil([&] {
        return screen->find("vykazPage")->mapToScene(QPointF(0, 0)).x() == 0;
    })) << screen->find("vykazPage")->mapToScene(QPointF(0, 0)).x()
        << " width " << screen->find("vykazPage")->width();
    EXPECT_TRUE(screen->waitUntil([&] { return visible("vykazTableScrollBar"); }));
    screen->screenshot("vykaz_week_330_dark");
}

TEST_F(VykazScreen, TheMonthChangeOffersTheOrdersMonthsAndShowsThePickedOne) {
    open(1200);
    // The picker opens on the report's year.
    screen->click(screen->find("fabZmenitDatum"));
    ASSERT_TRUE(screen->waitFor("dialogMonthYear"));
    screen->settle();
    EXPECT_EQ(screen->find("yearText")->property("text").toString(), "2025");
    // November (the earliest order's month) and December; the first of the previous day's month is
    // not reached, as the earliest order is on the twelfth.
    EXPECT_TRUE(screen->find("month11")->isEnabled());
    EXPECT_TRUE(screen->find("month12")->isEnabled());
    // No order falls in October, so its month is off, as is any later year.
    EXPECT_FALSE(screen->find("month10")->isEnabled());
    EXPECT_FALSE(screen->find("yearAfter")->isEnabled());
    EXPECT_EQ(screen->find("month1")->property("text").toString(), "leden");
    screen->screenshot("vykaz_picker_light");
    setDark(true);
    screen->screenshot("vykaz_picker_dark");
    setDark(false);

    screen->click(screen->find("month11"));
    screen->key(Qt::Key_Return); // as "OK"
    ASSERT_TRUE(
        screen->waitUntil([&] { return cubit->state().vypis && cubit->state().vypis->month() == 11; }));
    screen->settle();
    // The report date moves to the first of the picked month, at midnight.
    EXPECT_EQ(cubit->state().vykazDate, QDateTime(QDate(2025, 11, 1), QTime(0, 0)));
    // November's only order, on the 12th, lies in ISO week 46 (10 to 16 November).
    EXPECT_TRUE(visible("vykazTab46"));
    EXPECT_FALSE(visible("vykazTab49"));
    // The first tab is the new month's week, with its order.
    ASSERT_TRUE(visible("vykazWeek46"));
    EXPECT_EQ(screen->find("vykazWeekTable")->property("view").toMap().value("rows").toList().size(), 1);
    screen->click(screen->find("vykazTabCelkem"));
    EXPECT_TRUE(visible("vykazVyuctovaniTable"));
    screen->click(screen->find("vykazTab46"));
    screen->screenshot("vykaz_november_light");
}

TEST_F(VykazScreen, TheReportIsSentOnceAndTheSummaryAsksForTheWholesaler) {
    open(1200);
    screen->click(screen->find("fabOdeslatVykaz"));
    ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().snack.has_value(); }));
    // Sending makes exactly one call to the fake server, and the snack text confirms the report
    // was sent.
    EXPECT_EQ(server->calls, QStringList{"generate_vypis_unpickled"});
    EXPECT_EQ(cubit->state().snack->text(), "Výkaz úspěšně odeslán. Do několika minut Vám přijde na mail.");
    screen->settle();
    screen->screenshot("vykaz_sent_light");

    screen->click(screen->find("fabSouhrnZbozi"));
    ASSERT_TRUE(screen->waitFor("dialogPickSel"));
    screen->settle();
    EXPECT_TRUE(visible("pickSelRow0"));
    EXPECT_TRUE(visible("pickSelRow1"));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    setDark(true);
    screen->screenshot("vykaz_souhrn_vo_dark");
    // Escape closes the picker.
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(screen->waitUntil([&] { return !visible("dialogPickSel"); }));
    // The launcher is pressable again once its dialog is gone.
    EXPECT_TRUE(screen->waitUntil([&] { return screen->find("fabSouhrnZbozi")->isEnabled(); }));
}

// Not a check but the figure of docs/performance.md: a week tab of 500 orders, whose rows are built
// when the statement arrives, from the click on its tab to the next frame. Prints the times.
TEST_F(VykazScreen, SwitchingToAWeekOf500OrdersTakesOneFrame) {
    open(1200);
    QList<Objednavka> orders;
    const Velkoobchod vo(VelkoobchodFields{.id = 3, .jmeno = QStringLiteral("Jitřenka"), .marze = 10});
    // 500 orders fill week 11, with i % 7 spreading them over 10 to 16 March. The 501st, on 18
    // March, makes a week-12 tab for each round to switch away from first.
    for (int i = 0; i < 501; ++i) {
        // 500 orders in ISO week 11 of 2025 (10 to 16 March), one in week 12.
        const QDate delivery = i == 500 ? QDate(2025, 3, 18) : QDate(2025, 3, 10 + i % 7);
        orders.append(Objednavka(ObjednavkaFields{
            .id_objed = i + 1,
            .karta =
                Karta(KartaFields{.id_karty = i + 1, .jmeno = QStringLiteral("Prodejna č. %1").arg(i + 1)}),
            .velkoobchod = vo,
            .time_navstevy = double(QDateTime(delivery.addDays(-1), QTime(9, 0)).toSecsSinceEpoch()),
            .date_zavozu = delivery.toString(Qt::ISODate),
            .stav = 1,
            .sleva = (i % 3) * 5,
            .cena = 10000 + qint64(i) * 7919 % 2000000}));
    }
    // The report date moves to March, then the statement is put straight into the state without
    // the server. The tabs are therefore built from these rows.
    cubit->setVykazDate(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    cubit->update([&](const AppState& s) { return s.copyWith({.vypis = Vypis(2025, 3, orders)}); });
    ASSERT_TRUE(screen->waitFor(QStringLiteral("vykazTab12")));
    screen->settle();

    QList<qint64> times;
    // Seven rounds. Each first switches to week 12, then times a click on week 11 until the window
    // swaps its next frame.
    for (int round = 0; round < 7; ++round) {
        screen->click(screen->find(QStringLiteral("vykazTab12")));
        QQuickItem* tab = screen->find(QStringLiteral("vykazTab11"));
        // The spy is created before the click, so the first frame after the click is not missed.
        QSignalSpy drawn(&screen->window(), &QQuickWindow::frameSwapped);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(&screen->window(), Qt::LeftButton, Qt::NoModifier,
                          tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
        ASSERT_TRUE(drawn.wait(test::kPatienceMs));
        times.push_back(clock.elapsed());
        EXPECT_TRUE(tab->property("current").toBool());
        screen->settle();
    }
    // Sorting makes times[3] the median of the seven rounds.
    std::sort(times.begin(), times.end());
    std::cout << "click on a week tab of 500 orders to the next frame, ms: min " << times.first()
              << ", median " << times[times.size() / 2] << ", max " << times.last() << std::endl;
    screen->screenshot("vykaz_week_500_light");
}

} // namespace
