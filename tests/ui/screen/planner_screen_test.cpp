// The planner tab on the root screen over a seeded database on 1 May 2024, driven with the mouse and
// the keyboard: paging the months by the arrows, the keys, a swipe and "Dnes", picking a day, adding
// a reminder without a card in the real editor, marking one done (its marker turns green), deleting
// one; the tiles and the table, light and dark, wide and narrow.
#include "app_fixture.h"
#include "manual_timers.h"
#include "support/coro.h"
#include "ui/screen/screen.h"
#include "ui/tour/help_keys.h"
#include "ui/tour/tour_scope.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <cmath>
#include <gtest/gtest.h>

using test::run;

namespace {

// Timers run on a manual clock passed to the cubit, so nothing fires on the wall clock.
// `idJednota` is kept to check which card a reminder belongs to.
class PlannerScreen : public test::AppTest {
protected:
    misc::ManualClock clock;
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
    std::unique_ptr<test::Screen> screen;
    qint64 idJednota = -1;

    void SetUp() override {
        AppTest::SetUp();
        ui::ensureEmbeddedShowcaseScope();
        // The probe binds a free local port and releases it. The server URL then points at a
        // loopback port on which nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));

        // Seeded reminders: 10 May has two open ones, one on Jednota and one without a card. 14
        // May has one done one. 21 May has four on Coop, of which only "Návštěva" is done.
        idJednota = addKarta(QStringLiteral(u"Jednota, spotřební družstvo"));
        const qint64 idCoop = addKarta(QStringLiteral("Coop Brno"));
        addPoznamka(idJednota, "2024-05-10", 0, u"Zavolat kvůli akci na jaro");
        addPoznamka(-1, "2024-05-10", 0, u"Koupit dárek");
        addPoznamka(idCoop, "2024-05-14", 1, u"Předat katalog");
        for (const char16_t* text : {u"Návštěva", u"Objednávka", u"Reklamace", u"Sortiment"})
            addPoznamka(idCoop, "2024-05-21", text[0] == u'N' ? 1 : 0, text);
    }
    void TearDown() override {
        screen.reset();
        AppTest::TearDown();
    }

    // A negative card id stores the reminder without a card. Otherwise the card is loaded by id.
    // The date is an ISO string.
    void addPoznamka(qint64 idKarty, const char* date, qint64 stav, const char16_t* text) {
        run(DB::savePoznamka(
            Poznamka(PoznamkaFields{.karta = idKarty >= 0 ? std::optional(karta(idKarty)) : std::nullopt,
                                    .poznamka = QString::fromUtf16(text),
                                    .date_final = QString::fromLatin1(date),
                                    .stav = stav})));
    }

    // The start state carries three settings, the user name and a password hash, plus the given
    // list style. The same timers go to the cubit before the root screen shows.
    void open(int width, vzhled::ListStyle style) {
        AppState start = startState(
            {{"Username", "ada"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}});
        start.listStyle = style;
        makeCubit(std::move(start), timers);
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = 800, .cubit = cubit.get(), .root = true});
        ASSERT_TRUE(screen->waitFor(QStringLiteral("homeTabs")));
        clickName(QStringLiteral("tabPlanovac"));
        ASSERT_TRUE(screen->waitFor(QStringLiteral("planCalendar")));
        onTab();
    }

    // Waits until the home screen's pages have slid to the planner's tab.
    void onTab() {
        // The calendar's left edge reaching exactly 8 px in scene coordinates is taken as the tabs
        // having come to rest. Any other value means they are still sliding.
        QQuickItem* calendar = screen->find(QStringLiteral("planCalendar"));
        ASSERT_TRUE(calendar);
        ASSERT_TRUE(screen->waitUntil([&] { return calendar->mapToScene(QPointF(0, 0)).x() == 8; }));
        screen->settle();
    }
    QString text(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    QVariantMap cell(const char* iso) const {
        QQuickItem* item = screen->find(QStringLiteral("planDay_") + QLatin1String(iso));
        // Day cells are named "planDay_" plus the ISO date. A missing cell gives an empty map, so
        // every `value` lookup is invalid.
        return item ? item->property("info").toMap() : QVariantMap();
    }
    void clickName(const QString& name) {
        QQuickItem* item = screen->waitFor(name);
        ASSERT_TRUE(item) << qPrintable(name);
        screen->click(item);
        screen->settle();
    }
    bool monthIs(const QString& title) const {
        return screen->waitUntil([&] { return text(QStringLiteral("planMonthTitle")) == title; });
    }
    QDate focusedDay() const { return state().planFocusedDay.date(); }
    // Waits until the months have slid to the shown month.
    void monthsStill() const {
        QQuickItem* months = screen->find(QStringLiteral("planMonths"));
        ASSERT_TRUE(months);
        EXPECT_TRUE(screen->waitUntil([&] {
            // A page's offset is its index times the view's width. For example, index 2 in a 600
            // px view means 1200 px past `originX`. The view is still when it is not moving and
            // within 0.5 px of that offset.
            const double page = months->property("currentIndex").toInt() * months->width();
            return !months->property("moving").toBool() &&
                   std::abs(months->property("contentX").toDouble() - months->property("originX").toDouble() -
                            page) < 0.5;
        }));
    }
    void bothThemes(const QString& name) { screen->screenshotBothThemes(name, *cubit); }
    void expectClean() {
        EXPECT_TRUE(screen->qmlWarnings().isEmpty()) << qPrintable(screen->qmlWarnings().join('\n'));
        EXPECT_TRUE(screen->unnamedControls().isEmpty()) << qPrintable(screen->unnamedControls().join('\n'));
    }
};

} // namespace

TEST_F(PlannerScreen, PagesMonthsWithTheMouseAndTheKeys) {
    open(1200, vzhled::ListStyle::dlazdice);
    EXPECT_TRUE(monthIs(QStringLiteral(u"květen 2024")));
    // "Dnes" is disabled while today's month is shown.
    EXPECT_FALSE(screen->find(QStringLiteral("planDnes"))->isEnabled());
    // Markers: two open dots; a done one; four reminders as counters.
    EXPECT_EQ(cell("2024-05-10").value("dots").toList(), QVariantList({false, false}));
    EXPECT_EQ(cell("2024-05-14").value("dots").toList(), QVariantList({true}));
    EXPECT_TRUE(cell("2024-05-21").value("counters").toBool());
    bothThemes(QStringLiteral("planner_month_wide"));

    clickName(QStringLiteral("planNext"));
    EXPECT_TRUE(monthIs(QStringLiteral(u"červen 2024")));
    // Paging to a month focuses its first day.
    EXPECT_EQ(focusedDay(), QDate(2024, 6, 1));
    EXPECT_TRUE(screen->find(QStringLiteral("planDnes"))->isEnabled());
    screen->key(Qt::Key_PageDown);
    EXPECT_TRUE(monthIs(QStringLiteral(u"červenec 2024")));
    screen->key(Qt::Key_PageUp);
    screen->key(Qt::Key_PageUp);
    EXPECT_TRUE(monthIs(QStringLiteral(u"květen 2024")));
    // The arrow keys move the selected day, across the month's start into April.
    screen->key(Qt::Key_Left);
    EXPECT_TRUE(monthIs(QStringLiteral(u"duben 2024")));
    EXPECT_EQ(focusedDay(), QDate(2024, 4, 30));
    // Up moves one week: 30 − 7 = 23 April.
    screen->key(Qt::Key_Up);
    EXPECT_TRUE(screen->waitUntil([&] { return focusedDay() == QDate(2024, 4, 23); }));

    // A swipe to the left shows the next month.
    monthsStill();
    QQuickItem* months = screen->waitFor(QStringLiteral("planMonths"));
    // The press is at 80 % of the width, and the drag moves 400 px left in 20 px steps, 10 ms
    // apart. From April, the next month is May.
    const QPoint from = months->mapToScene(QPointF(months->width() * 0.8, months->height() / 2)).toPoint();
    QTest::mousePress(&screen->window(), Qt::LeftButton, {}, from);
    for (int dx = 20; dx <= 400; dx += 20)
        QTest::mouseMove(&screen->window(), from - QPoint(dx, 0), 10);
    QTest::mouseRelease(&screen->window(), Qt::LeftButton, {}, from - QPoint(400, 0), 10);
    monthsStill();
    EXPECT_TRUE(monthIs(QStringLiteral(u"květen 2024")));
    screen->settle();

    clickName(QStringLiteral("planNext"));
    EXPECT_TRUE(monthIs(QStringLiteral(u"červen 2024")));
    clickName(QStringLiteral("planDnes"));
    EXPECT_TRUE(monthIs(QStringLiteral(u"květen 2024")));
    // "Dnes" focuses today, 1 May.
    EXPECT_EQ(focusedDay(), QDate(2024, 5, 1));
    EXPECT_TRUE(screen->waitUntil([&] { return !screen->find(QStringLiteral("planDnes"))->isEnabled(); }));
    EXPECT_TRUE(cell("2024-05-01").value("selected").toBool());
    expectClean();
}

TEST_F(PlannerScreen, PickAddMarkDoneAndDelete) {
    open(1200, vzhled::ListStyle::dlazdice);
    clickName(QStringLiteral("planDay_2024-05-10"));
    EXPECT_EQ(text(QStringLiteral("planDayTitle")), QStringLiteral(u"pátek, 10. května 2024"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planTile1")));
    // The seeded order of the two 10 May tiles is not checked, so either one may carry the card
    // button.
    EXPECT_TRUE(screen->find(QStringLiteral("planTileKarta0")) ||
                screen->find(QStringLiteral("planTileKarta1")));
    bothThemes(QStringLiteral("planner_day_tiles_wide"));

    // A reminder without a card for that day, in the real editor.
    clickName(QStringLiteral("newPoznBezKarty"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("editPoznamkaPage")));
    // Typing starts only after the editor's transition has finished.
    screen->waitForPages();
    EXPECT_EQ(text(QStringLiteral("poznamkaHeading")), QStringLiteral("Bez karty"));
    screen->type(QStringLiteral(u"Objednat vánoční zboží"));
    clickName(QStringLiteral("editPoznamkaSave"));
    screen->waitForPages();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planTile2")));
    const QList<Poznamka> day = run(DB::getPoznamky(
        {.date_from = QStringLiteral("2024-05-10"), .date_to = QStringLiteral("2024-05-10")}));
    // The two seeded reminders and the new one make three.
    ASSERT_EQ(day.size(), 3);
    const auto added = std::find_if(day.begin(), day.end(), [](const Poznamka& p) {
        return p.poznamka() == QStringLiteral(u"Objednat vánoční zboží");
    });
    ASSERT_NE(added, day.end());
    EXPECT_FALSE(added->karta());
    EXPECT_EQ(cell("2024-05-10").value("dots").toList().size(), 3);

    // Marked done in the table: the marker turns green, the reminder keeps its card.
    cubit->setListStyle(vzhled::ListStyle::tabulka);
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planRow0")));
    screen->settle();
    bothThemes(QStringLiteral("planner_day_table_wide"));
    // A reminder without a card keeps no empty place for the card's button, and the short list (so
    // its scrollbar) ends with its rows.
    const auto sceneX = [&](const QString& name) {
        QQuickItem* i = screen->find(name);
        return i ? i->mapToScene(QPointF(0, 0)).x() : -1.0;
    };
    for (int i = 0; i < 3; ++i) {
        QQuickItem* karta = screen->find(QStringLiteral("planKarta%1").arg(i));
        const bool hasKarta = karta && karta->isVisible();
        // Relative to the edit button, a row with a card has its done button twice as far as its
        // card button. A row without a card has it one gap away, the size of row 0's edit-to-card
        // gap. For example, with 40 px gaps that is 80 px with a card and 40 px without.
        EXPECT_EQ(sceneX(QStringLiteral("planDone%1").arg(i)) - sceneX(QStringLiteral("planEdit%1").arg(i)),
                  hasKarta ? 2 * (sceneX(QStringLiteral("planKarta%1").arg(i)) -
                                  sceneX(QStringLiteral("planEdit%1").arg(i)))
                           : sceneX(QStringLiteral("planKarta0")) - sceneX(QStringLiteral("planEdit0")))
            << "row " << i;
    }
    QQuickItem* list = screen->find(QStringLiteral("planList"));
    QQuickItem* row = screen->find(QStringLiteral("planRow2"));
    ASSERT_TRUE(list && row);
    // The list's bottom edge must meet the third row's bottom edge exactly.
    EXPECT_EQ(list->mapToScene(QPointF(0, list->height())).y(),
              row->mapToScene(QPointF(0, row->height())).y());
    const QObject* view = list->property("listView").value<QObject*>();
    ASSERT_TRUE(view);
    EXPECT_LE(view->property("contentHeight").toReal() + view->property("bottomMargin").toReal(),
              view->property("height").toReal())
        << "nothing to scroll";
    // `forceLoadKarty` loads each reminder's card, so later checks can read `karta()` after a row
    // is marked done.
    const qint64 first = run(DB::getPoznamky({.date_from = QStringLiteral("2024-05-10"),
                                              .date_to = QStringLiteral("2024-05-10"),
                                              .forceLoadKarty = true}))
                             .size();
    ASSERT_EQ(first, 3);
    clickName(QStringLiteral("planDone0"));
    EXPECT_TRUE(screen->waitFor(QStringLiteral("planReopen0")));
    // The cell is polled until one of its dots turns true, meaning done.
    EXPECT_TRUE(screen->waitUntil([&] { return cell("2024-05-10").value("dots").toList().contains(true); }));
    const QList<Poznamka> after = run(DB::getPoznamky({.date_from = QStringLiteral("2024-05-10"),
                                                       .date_to = QStringLiteral("2024-05-10"),
                                                       .forceLoadKarty = true}));
    const auto done =
        std::find_if(after.begin(), after.end(), [](const Poznamka& p) { return p.stav() == 1; });
    ASSERT_NE(done, after.end());
    // The first row of the day is the one the table shows first; with a card it keeps it.
    const auto withKarta =
        std::find_if(after.begin(), after.end(), [](const Poznamka& p) { return p.karta(); });
    ASSERT_NE(withKarta, after.end());
    EXPECT_EQ(withKarta->karta()->id_karty(), idJednota);

    // Deleting asks; "Ano, odstranit!" deletes.
    const qint64 before = count("poznamka");
    clickName(QStringLiteral("planDelete0"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("askYesNoDialog")));
    clickName(QStringLiteral("askYes"));
    EXPECT_TRUE(screen->waitUntil([&] { return count("poznamka") == before - 1; }));
    // Three rows become two, so the row named "planRow2" must disappear.
    EXPECT_TRUE(screen->waitUntil([&] { return !screen->find(QStringLiteral("planRow2")); }));
    expectClean();
}

TEST_F(PlannerScreen, WideWithTheDefaultListStyleShowsTheTable) {
    open(1200, vzhled::ListStyle::tabulka); // "Tabulka, když se vejde", the default
    clickName(QStringLiteral("planDay_2024-05-10"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planRow1")));
    // In the table style no tile is created at all, not just hidden.
    EXPECT_FALSE(screen->find(QStringLiteral("planTile0")));
    EXPECT_TRUE(screen->find(QStringLiteral("planTableHeader"))->isVisible());
    expectClean();
}

TEST_F(PlannerScreen, NarrowLayoutTilesAndTable) {
    open(420, vzhled::ListStyle::dlazdice);
    clickName(QStringLiteral("planDay_2024-05-10"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planTile1")));
    bothThemes(QStringLiteral("planner_day_tiles_narrow"));
    // A tile dragged to the right shows its pane; its check marks the reminder done and the pane closes.
    QQuickItem* tile = screen->find(QStringLiteral("planTile0"));
    // The reminder's text is kept to find the same record in the database after the swipe.
    const QString poznamka = tile->property("poznamka").toString();
    // The press is 8 px in at mid-height, and the drag goes 300 px right in 10 px steps, 10 ms
    // apart, which uncovers the tile's pane.
    const QPoint from = tile->mapToScene(QPointF(8, tile->height() / 2)).toPoint();
    QTest::mousePress(&screen->window(), Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 300; dx += 10)
        QTest::mouseMove(&screen->window(), from + QPoint(dx, 0), 10);
    QTest::mouseRelease(&screen->window(), Qt::LeftButton, {}, from + QPoint(300, 0));
    screen->settle();
    clickName(QStringLiteral("swipeAction_check"));
    EXPECT_TRUE(screen->waitUntil([&] {
        // The database is queried on every poll. The lambda returns false while the reminder is
        // missing or not yet done.
        for (const Poznamka& p : run(DB::getPoznamky(
                 {.date_from = QStringLiteral("2024-05-10"), .date_to = QStringLiteral("2024-05-10")})))
            if (p.poznamka() == poznamka)
                return p.stav() == 1;
        return false;
    }));
    EXPECT_TRUE(screen->waitUntil([&] {
        // The tile is found again on every poll. The pane counts as closed once the swipe's
        // position is within 0.001 of 0.
        QQuickItem* shown = screen->find(QStringLiteral("planTile0"));
        QObject* swipe = shown ? shown->property("swipe").value<QObject*>() : nullptr;
        return swipe && qAbs(swipe->property("position").toReal()) < 0.001;
    }));
    // Too narrow for the table: tiles stay.
    cubit->setListStyle(vzhled::ListStyle::tabulka);
    screen->settle();
    EXPECT_TRUE(screen->find(QStringLiteral("planTile0")));
    EXPECT_FALSE(screen->find(QStringLiteral("planRow0")));
    // 690 px is wide enough for the table, and the tabs are waited on again because the resize
    // moves the calendar.
    screen->resize(690, 900);
    onTab();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planRow0")));
    bothThemes(QStringLiteral("planner_day_table_stacked"));
    // An empty day says how to add a reminder.
    clickName(QStringLiteral("planDay_2024-05-11"));
    EXPECT_TRUE(screen->waitUntil([&] {
        // Only the start of the message is checked.
        return text(QStringLiteral("planEmpty")).startsWith(QStringLiteral(u"Žádné upomínky pro tento den."));
    }));
    expectClean();
}

TEST_F(PlannerScreen, TheTabsTourWalksTheCalendarTheDaysRemindersAndItsButton) {
    open(1200, vzhled::ListStyle::dlazdice);
    clickName(QStringLiteral("planDay_2024-05-10"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("planTile1")));
    // The tour's root scope comes from the "Tours" QML singleton of the tour module registered
    // with the engine.
    ui::TourScope* scope =
        screen->engine().singletonInstance<ui::Tours*>(qmlTypeId("Tarvik.Tour", 1, 0, "Tours"))->root();
    clickName(QStringLiteral("helpButton"));
    ASSERT_TRUE(screen->waitUntil([&] { return scope->stepKey() == ui::help_keys::p1_planovac_icon; }));
    // The day's first reminder belongs to a card: six steps, its card's button among them.
    EXPECT_EQ(scope->stepCount(), 6);
    const QList<std::pair<QString, QString>> steps{
        {ui::help_keys::p1_calendar, u"Hlavním prvkem panelu Plánovač je Plánovací kalendář."_qs},
        {ui::help_keys::p1_seznam_pozn, u"Zde se zobrazuje seznam upomínek ke dni vybraném v kalendáři."_qs},
        {ui::help_keys::p1_prvni_pozn, u"Klepnutím na upomínku otevřete okno"_qs},
        {ui::help_keys::p1_prvni_pozn_karta, u"Tímto tlačítkem otevřete kartu"_qs},
        {ui::help_keys::p1_float_pozn,
         u"Tímto tlačítkem vytvoříte upomínku, která nepatří k žádné kartě"_qs}};
    // Each Next must move to the listed step, and the bubble's text must start with the given
    // words.
    for (const auto& [key, start] : steps) {
        clickName(QStringLiteral("tourNext"));
        EXPECT_EQ(scope->stepKey(), key);
        EXPECT_TRUE(text(QStringLiteral("tourBubbleText")).startsWith(start)) << qPrintable(key);
        if (key == ui::help_keys::p1_prvni_pozn_karta) {
            screen->screenshot(QStringLiteral("planner_tour_karta"));
        }
    }
    // The Next on the last step ends the tour.
    clickName(QStringLiteral("tourNext"));
    EXPECT_FALSE(scope->active());

    // The card's button opens the reminder's card as a page; Escape comes back.
    const int depth = screen->pageDepth();
    // The first tile's card button opens Jednota, the card of the day's first reminder.
    clickName(QStringLiteral("planTileKarta0"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("kartaPage")));
    screen->waitForPages();
    EXPECT_EQ(screen->topPage()->property("title").toString(),
              QStringLiteral(u"Jednota, spotřební družstvo"));
    screen->key(Qt::Key_Escape);
    screen->waitForPages();
    EXPECT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == depth; }));
    expectClean();
}
