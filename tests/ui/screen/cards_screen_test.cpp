// The cards tab and the customer card on the root screen over a seeded database, driven with the
// mouse and the keyboard: the list's Czech order and search without diacritics, the pane beside the
// list appearing and going across 700 px, a card opened as a page, deleted from the pane, an order
// deleted and opened again, a reminder marked done.
#include "app_fixture.h"
#include "manual_timers.h"
#include "support/coro.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/order_editor.h"
#include "ui/navigation/pages.h"
#include "ui/screen/screen.h"
#include "ui/tour/tour_scope.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <gtest/gtest.h>

using test::run;

namespace {

// Stands in for the order editor installed through ui::setOrderEditor: it records which order each
// call was for and returns false without showing anything.
class FakeOrderEditor final : public ui::OrderEditor {
public:
    QList<std::optional<qint64>> opened; // the order's key, nothing for a new one

    // Records the order's id_objed, or nothing when called without an order, as for a new one; the
    // Karta argument is not used.
    QCoro::Task<std::optional<bool>> editObjednavka(std::optional<Objednavka> objednavka, Karta) override {
        opened << (objednavka ? std::optional<qint64>(objednavka->id_objed()) : std::nullopt);
        co_return false;
    }
};

// Fixture over a seeded database of five cards, one of them with full details, two orders and one
// reminder for that card, with manual timers and the fake order editor installed.
class CardsScreen : public test::AppTest {
protected:
    // The clock the manual timers run on; open() passes the timers to the cubit.
    misc::ManualClock clock;
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
    std::unique_ptr<test::Screen> screen;
    FakeOrderEditor editor;
    qint64 idCapek = -1;

    void SetUp() override {
        AppTest::SetUp();
        ui::ensureEmbeddedShowcaseScope(); // as the program's start-up does
        // listen() with no port takes a free local port; the probe is closed at once, so serverUrl
        // names a local port the probe no longer listens on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));

        // Four plain cards, then the detailed one: addKarta creates its row and saveKarta below
        // fills the other fields under the same id.
        for (const char* jmeno : {"Hrubý a syn", "Chalupa", "Cibulka", "Zelenina Brno"})
            addKarta(QString::fromUtf8(jmeno));
        idCapek = addKarta(QStringLiteral(u"Čapek, potraviny"));
        const Karta capek(KartaFields{.id_karty = idCapek,
                                      .jmeno = QStringLiteral(u"Čapek, potraviny"),
                                      .ico = QStringLiteral("12345678"),
                                      .tel1 = QStringLiteral("+420 777 123 456"),
                                      .fak_adr = QStringLiteral(u"Náměstí 1, Brno"),
                                      .dod_adr = QStringLiteral(u"Skladová 5, Brno"),
                                      .vedouci = QStringLiteral(u"Jana Nováková"),
                                      .poznamka = QStringLiteral(u"Zboží přebírá jen dopoledne.")});
        run(DB::saveKarta(capek));
        const Velkoobchod vo = addVelkoobchod(1, QStringLiteral("Makro"), 10);
        const TObjed to = addKatalog();
        // Two orders for the detailed card with different trailing arguments; the order test finds
        // a delete button only on row 0 and a storno button on row 1.
        run(DB::saveObjednavka(order(idCapek, to, vo, QStringLiteral("2024-04-02"), 125000, 5, 1)));
        run(DB::saveObjednavka(order(idCapek, to, vo, QStringLiteral("2024-05-06"), 48000)));
        run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = karta(idCapek),
                                                     .poznamka = QStringLiteral(u"Zavolat kvůli akci"),
                                                     .date_final = QStringLiteral("2024-05-03")})));
        // Installed for the whole test and unset in TearDown, since the fixture owns the editor.
        ui::setOrderEditor(&editor);
    }
    void TearDown() override {
        // The screen goes first, then the order editor is unset, then the base fixture tears down.
        screen.reset();
        ui::setOrderEditor(nullptr);
        AppTest::TearDown();
    }

    // Starts from a state holding a user name, a SHA-512 password hash and Tarvik2FirstHelp set,
    // applies `change` when one is given, builds the cubit with the manual timers and shows the
    // root screen.
    void open(int width = 1200, const std::function<void(AppState&)>& change = {}) {
        AppState start = startState(
            {{"Username", "ada"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}});
        if (change)
            change(start);
        makeCubit(std::move(start), timers);
        show(width);
    }
    // A new root screen over the same holder.
    void show(int width) {
        // The old screen is destroyed before the new one is built, so only one root screen exists
        // over the cubit at a time.
        screen.reset();
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = 800, .cubit = cubit.get(), .root = true});
        // Both editor routes open FakeEditorPage.qml instead, so tests read its args and close it
        // with a chosen result rather than driving the real editors.
        screen->setRoute(ui::route::editKarta, test::testQml("FakeEditorPage.qml"));
        screen->setRoute(ui::route::editPoznamka, test::testQml("FakeEditorPage.qml"));
        // The list appearing marks the screen as ready; a list that never appears fails the test
        // here.
        ASSERT_TRUE(screen->waitFor(QStringLiteral("kartyList")));
        screen->settle();
    }

    // The names of the list's rows from the top, as drawn.
    QStringList rowNames() const {
        QStringList names;
        auto* list = screen->find(QStringLiteral("kartyList"));
        if (!list)
            return names;
        QList<QQuickItem*> rows;
        // Only visible children named kartaRow_ count, sorted by y because child order need not
        // match the order drawn.
        auto* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* item : content->childItems())
            if (item->objectName().startsWith(QLatin1String("kartaRow_")) && item->isVisible())
                rows << item;
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        for (QQuickItem* row : rows)
            names << row->objectName().mid(9);
        return names;
    }
    QString text(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    bool visible(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item && item->isVisible();
    }
    void clickName(const QString& name) {
        // Fails the test with the item's name when it never appears; otherwise clicks it and lets
        // the screen settle.
        QQuickItem* item = screen->waitFor(name);
        ASSERT_TRUE(item) << qPrintable(name);
        screen->click(item);
        screen->settle();
    }
    void bothThemes(const QString& name) { screen->screenshotBothThemes(name, *cubit); }
    // Most tests end here: no QML warnings and no control without a name.
    void expectClean() {
        EXPECT_TRUE(screen->qmlWarnings().isEmpty()) << qPrintable(screen->qmlWarnings().join('\n'));
        EXPECT_TRUE(screen->unnamedControls().isEmpty()) << qPrintable(screen->unnamedControls().join('\n'));
    }
};

} // namespace

// Rows follow Czech order: a name starting with Č comes after those starting with C, and Ch comes
// after H; search ignores diacritics and case on every keystroke.
TEST_F(CardsScreen, CzechOrderAndSearchWithoutDiacritics) {
    open(1200);
    const QStringList all{u"Cibulka"_qs, u"Čapek, potraviny"_qs, u"Hrubý a syn"_qs, u"Chalupa"_qs,
                          u"Zelenina Brno"_qs};
    EXPECT_EQ(rowNames(), all);
    bothThemes(QStringLiteral("cards_list_wide"));

    // Every keystroke searches; no diacritics and no capitals needed.
    clickName(QStringLiteral("kartySearch"));
    screen->type(QStringLiteral("capek"));
    EXPECT_TRUE(screen->waitUntil([&] { return rowNames() == QStringList{u"Čapek, potraviny"_qs}; }))
        << qPrintable(rowNames().join(", "));
    // lastQuery keeps the text as typed, in lower case and without diacritics.
    EXPECT_EQ(state().lastQuery, QStringLiteral("capek"));

    // Five Backspaces remove the five letters typed, emptying the field.
    for (int i = 0; i < 5; ++i)
        screen->key(Qt::Key_Backspace);
    screen->type(QStringLiteral("HRUBY"));
    EXPECT_TRUE(screen->waitUntil([&] { return rowNames() == QStringList{u"Hrubý a syn"_qs}; }))
        << qPrintable(rowNames().join(", "));

    // " nic" extends the query until nothing matches; the message quotes the query as typed,
    // capitals kept.
    screen->type(QStringLiteral(" nic"));
    EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("kartyNoMatch")); }));
    EXPECT_EQ(text(QStringLiteral("kartyNoMatch")),
              QStringLiteral(u"Žádné karty odpovídající \"HRUBY nic\"."));
    screen->screenshot(QStringLiteral("cards_no_match"));

    // The clear button brings every card back.
    clickName(QStringLiteral("kartySearchClear"));
    EXPECT_TRUE(screen->waitUntil([&] { return rowNames() == all; }));
    EXPECT_EQ(text(QStringLiteral("kartySearch")), QString());
    expectClean();
}

// The scrollbar shows while the list holds more than it shows, and the rows keep their width.
TEST_F(CardsScreen, TheScrollbarShowsOnlyWhileTheListHasMoreThanItShows) {
    // Forty more cards make the list longer than a 420 by 800 screen can show.
    onDb([](db::Sql& sql) {
        for (int i = 0; i < 40; ++i)
            db::saveKarta(sql, Karta(KartaFields{.jmeno = QStringLiteral(u"Zákazník %1").arg(i)}));
    });
    open(420);
    EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("kartyScrollbar")); }));
    // Row width while the scrollbar shows; the check below wants the same width after it hides.
    const qreal rowWidth = screen->find(QStringLiteral("kartaRow_Cibulka"))->width();

    clickName(QStringLiteral("kartySearch"));
    screen->type(QStringLiteral("cibul"));
    EXPECT_TRUE(screen->waitUntil([&] { return rowNames() == QStringList{u"Cibulka"_qs}; }))
        << qPrintable(rowNames().join(", "));
    screen->settle();
    EXPECT_FALSE(visible(QStringLiteral("kartyScrollbar")));
    EXPECT_EQ(screen->find(QStringLiteral("kartaRow_Cibulka"))->width(), rowWidth);
    expectClean();
}

// A root screen rebuilt over the same cubit shows the search text its list is still filtered by,
// and editing goes on from that text.
TEST_F(CardsScreen, ARebuiltHomeScreenShowsTheSearchItsListIsFilteredBy) {
    open(1200);
    clickName(QStringLiteral("kartySearch"));
    screen->type(QStringLiteral("capek"));
    ASSERT_TRUE(screen->waitUntil([&] { return rowNames() == QStringList{u"Čapek, potraviny"_qs}; }));

    show(1200);
    EXPECT_EQ(text(QStringLiteral("kartySearch")), QStringLiteral("capek"));
    EXPECT_EQ(rowNames(), QStringList{u"Čapek, potraviny"_qs});
    // Typing on goes on from the shown text.
    clickName(QStringLiteral("kartySearch"));
    screen->key(Qt::Key_End);
    screen->key(Qt::Key_Backspace);
    // End then Backspace drops the last letter, so the query becomes "cape".
    EXPECT_TRUE(screen->waitUntil([&] { return state().lastQuery == QStringLiteral("cape"); }));
    expectClean();
}

// At 1200 px the pane shows the selected card; at 650 px the pane hides while the selection stays
// and a tap pushes the card page; back at 1200 px the pane returns with the same card.
TEST_F(CardsScreen, PaneBesideTheListOnlyWhenWideAndThePageWhenNarrow) {
    open(1200);
    EXPECT_TRUE(visible(QStringLiteral("kartaPlaceholder")));
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    ASSERT_TRUE(
        screen->waitUntil([&] { return text(QStringLiteral("kartaJmeno")) == u"Čapek, potraviny"_qs; }));
    EXPECT_EQ(state().selectedKartaId, idCapek);
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("objedRow1")); }));
    EXPECT_TRUE(visible(QStringLiteral("detail_tel1")));
    bothThemes(QStringLiteral("cards_pane_wide"));

    // The card's help button tours the card in its own overlay: no page bar when embedded.
    clickName(QStringLiteral("kartaHelp"));
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("kartaTourOverlay")); }));
    EXPECT_TRUE(text(QStringLiteral("tourBubbleText")).startsWith(u"Zde můžete vybrat jestli"));
    screen->screenshot(QStringLiteral("cards_pane_tour"));
    // At most six Next clicks, stopping as soon as the overlay closes, so a shorter tour does not
    // leave clicks on a missing button.
    for (int step = 0; step < 6 && visible(QStringLiteral("kartaTourOverlay")); ++step)
        clickName(QStringLiteral("tourNext"));
    EXPECT_FALSE(visible(QStringLiteral("kartaTourOverlay")));

    // Below 700 px the pane goes; the selection stays in the state, and a tap opens the page.
    screen->resize(650, 800);
    screen->settle();
    EXPECT_FALSE(visible(QStringLiteral("kartaDetailPane")));
    EXPECT_EQ(state().selectedKartaId, idCapek);
    screen->screenshot(QStringLiteral("cards_list_narrow"));
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    screen->waitForPages();
    ASSERT_EQ(screen->pageDepth(), 2);
    EXPECT_EQ(screen->topPage()->objectName(), QStringLiteral("kartaPage"));
    // Tile 0 or row 0, depending on the list style the page uses at this width.
    ASSERT_TRUE(screen->waitUntil(
        [&] { return visible(QStringLiteral("objedTile0")) || visible(QStringLiteral("objedRow0")); }));
    bothThemes(QStringLiteral("cards_page_narrow"));
    // Escape pops the card page back to depth 1.
    screen->key(Qt::Key_Escape);
    screen->waitForPages();
    EXPECT_EQ(screen->pageDepth(), 1);

    // Wide again: the pane is back with the same card.
    screen->resize(1200, 800);
    screen->settle();
    EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("kartaDetailPane")); }));
    EXPECT_EQ(text(QStringLiteral("kartaJmeno")), QStringLiteral(u"Čapek, potraviny"));
    expectClean();
}

// A message bar over a selected card must overlap none of the floating buttons, wide or narrow,
// and once closed the buttons drop back down.
TEST_F(CardsScreen, TheMessageBarCoversNoneOfTheCardsFloatingButtons) {
    // Scene rectangle of a visible item, or an empty rectangle for a missing or hidden one, which
    // expectUncovered treats as a failure.
    const auto rect = [&](const QString& name) {
        QQuickItem* i = screen->find(name);
        return i && i->isVisible() ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    };
    const QStringList fabs{"fab_new_objed", "fab_new_pozn", "fab_historie"};
    // Waits for the bar and settles so the buttons have moved, then requires each button to exist,
    // stay clear of the bar and end within the window's height.
    const auto expectUncovered = [&] {
        ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("messageBar")); }));
        screen->settle();
        const QRectF bar = rect(QStringLiteral("messageBar"));
        for (const QString& fab : fabs) {
            SCOPED_TRACE(fab.toStdString());
            const QRectF button = rect(fab);
            ASSERT_FALSE(button.isEmpty());
            EXPECT_FALSE(button.intersects(bar));
            EXPECT_LE(button.bottom(), screen->window().height());
        }
    };
    // As after the first start: a message over the cards tab.
    open(1200);
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("fab_new_objed")); }));
    // The same message is shown through the cubit in both layouts; the messageBar item is what
    // displays it.
    cubit->goodSnack(QStringLiteral(u"Aplikace byla úspěšně aktualizována."), std::chrono::minutes(1));
    ASSERT_NO_FATAL_FAILURE(expectUncovered());
    bothThemes(QStringLiteral("cards_message_bar_wide"));

    screen->resize(650, 800);
    screen->settle();
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    screen->waitForPages();
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("fab_new_objed")); }));
    cubit->goodSnack(QStringLiteral(u"Aplikace byla úspěšně aktualizována."), std::chrono::minutes(1));
    ASSERT_NO_FATAL_FAILURE(expectUncovered());
    bothThemes(QStringLiteral("cards_message_bar_narrow"));

    // Closed, the buttons go back down to the window's edge, and Escape still leaves the page.
    const qreal lifted = rect(QStringLiteral("fab_new_objed")).bottom();
    clickName(QStringLiteral("messageBarClose"));
    ASSERT_TRUE(screen->waitUntil([&] { return !visible(QStringLiteral("messageBar")); }));
    screen->settle();
    EXPECT_GT(rect(QStringLiteral("fab_new_objed")).bottom(), lifted);
    screen->key(Qt::Key_Escape);
    screen->waitForPages();
    EXPECT_EQ(screen->pageDepth(), 1);
    expectClean();
}

// Editing from the pane opens the fake editor with the card in its args; the card is removed in
// the database and the page closed with result deleted, after which the pane drops the selection
// and the list loses the row.
TEST_F(CardsScreen, CardDeletedFromThePane) {
    open(1200);
    clickName(QStringLiteral("kartaRow_Cibulka"));
    clickName(QStringLiteral("kartaEditEmbedded"));
    screen->waitForPages();
    ASSERT_EQ(screen->topPage()->objectName(), QStringLiteral("fakeEditorPage"));
    const Karta edited = ui::editKartaOf(screen->topPage()->property("args").toMap());
    EXPECT_EQ(edited.jmeno(), QStringLiteral("Cibulka"));

    // The editor deletes the card and says so.
    run(DB::rmKarta(edited.id_karty()));
    // The result goes as the enum's int value wrapped in a QVariant.
    QMetaObject::invokeMethod(screen->topPage(), "close",
                              Q_ARG(QVariant, QVariant(int(ui::EditKartaResult::deleted))));
    screen->waitForPages();
    EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("kartaPlaceholder")); }));
    EXPECT_FALSE(state().selectedKartaId);
    EXPECT_TRUE(screen->waitUntil([&] { return !rowNames().contains(u"Cibulka"_qs); }));
    // Five seeded cards minus the deleted one.
    EXPECT_EQ(rowNames().size(), 4);
    expectClean();
}

// Only the first order offers delete and the second storno; No keeps both, Yes removes one; orders
// reach the fake editor with an id when opened and without one from the new-order button; the
// reminder is marked done from its row.
TEST_F(CardsScreen, OrderDeletedAndOpenedAgainReminderMarkedDone) {
    open(1200);
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("objedDelete0")));
    EXPECT_TRUE(visible(QStringLiteral("objedStorno1")));
    EXPECT_FALSE(screen->find(QStringLiteral("objedDelete1")));

    // Deleting asks; "Ne, nechat" keeps the order, "Ano, odstranit!" deletes it.
    clickName(QStringLiteral("objedDelete0"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("askYesNoDialog")));
    screen->screenshot(QStringLiteral("cards_delete_order_question"));
    clickName(QStringLiteral("askNo"));
    // Still two orders: No changed nothing.
    EXPECT_EQ(count("objednavka"), 2);
    clickName(QStringLiteral("objedDelete0"));
    clickName(QStringLiteral("askYes"));
    EXPECT_TRUE(screen->waitUntil(
        [&] { return count("objednavka") == 1 && !screen->find(QStringLiteral("objedRow1")); }));

    // The remaining (confirmed) order opens in the editor, which gets it and the card.
    clickName(QStringLiteral("objedOpen0"));
    ASSERT_TRUE(screen->waitUntil([&] { return editor.opened.size() == 1; }));
    // Opened with the remaining order's id.
    EXPECT_TRUE(editor.opened[0].has_value());
    clickName(QStringLiteral("fab_new_objed"));
    ASSERT_TRUE(screen->waitUntil([&] { return editor.opened.size() == 2; }));
    // The new-order button passes no order.
    EXPECT_FALSE(editor.opened[1].has_value());

    // The reminder is marked done from its row.
    clickName(QStringLiteral(u"kartaTab_Upomínky"));
    clickName(QStringLiteral("poznDone0"));
    EXPECT_TRUE(screen->waitUntil([&] { return screen->find(QStringLiteral("poznReopen0")) != nullptr; }));
    // Empty filters read every reminder, here only the seeded one, which now has stav 1.
    EXPECT_EQ(run(DB::getPoznamky({})).first().stav(), 1);
    bothThemes(QStringLiteral("cards_reminders_wide"));
    expectClean();
}

// Tile style with card actions in the header and both quick buttons on: wide shows the header
// action and no floating button, narrow puts quick buttons on rows, and a right drag on a reminder
// tile shows its actions.
TEST_F(CardsScreen, TilesAndHeaderActions) {
    open(1200, [](AppState& s) {
        s.listStyle = vzhled::ListStyle::dlazdice;
        s.kartaActions = vzhled::KartaActions::vZahlavi;
        s.showQuickObjednavka = true;
        s.showQuickPoznamka = true;
    });
    // Quick buttons only in the narrow layout.
    EXPECT_FALSE(visible(QStringLiteral("quickObjednavka_Cibulka")));
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("objedTile0")));
    EXPECT_TRUE(visible(QStringLiteral("headerAction_new_objed")));
    EXPECT_FALSE(visible(QStringLiteral("fab_new_objed")));
    bothThemes(QStringLiteral("cards_tiles_header_actions"));

    screen->resize(650, 800);
    screen->settle();
    EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("quickObjednavka_Cibulka")); }));
    EXPECT_TRUE(visible(QStringLiteral("quickPoznamka_Cibulka")));
    bothThemes(QStringLiteral("cards_list_quick_buttons"));
    clickName(QStringLiteral("quickObjednavka_Cibulka"));
    EXPECT_TRUE(screen->waitUntil([&] { return editor.opened.size() == 1; }));

    // On the card's page a reminder tile dragged to the right from its left edge shows its actions;
    // the check marks it done and closes the pane.
    clickName(QStringLiteral(u"kartaRow_Čapek, potraviny"));
    screen->waitForPages();
    clickName(QStringLiteral(u"kartaTab_Upomínky"));
    QQuickItem* tile = screen->waitFor(QStringLiteral("poznTile0"));
    ASSERT_TRUE(tile);
    // Pressed 8 px in from the tile's left edge at half its height, then dragged right in 10 px
    // steps up to 300 px with 10 ms between moves, so the tile gets a gradual drag rather than one
    // jump.
    const QPoint from = tile->mapToScene(QPointF(8, tile->height() / 2)).toPoint();
    QTest::mousePress(&screen->window(), Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 300; dx += 10)
        QTest::mouseMove(&screen->window(), from + QPoint(dx, 0), 10);
    QTest::mouseRelease(&screen->window(), Qt::LeftButton, {}, from + QPoint(300, 0));
    screen->settle();
    screen->screenshot(QStringLiteral("cards_reminder_swiped"));
    clickName(QStringLiteral("swipeAction_check"));
    // Marking done writes stav 1, and the tile is still there afterwards.
    EXPECT_TRUE(screen->waitUntil([&] { return run(DB::getPoznamky({})).first().stav() == 1; }));
    EXPECT_TRUE(screen->waitFor(QStringLiteral("poznTile0")));
    screen->key(Qt::Key_Escape);
    screen->waitForPages();
    EXPECT_EQ(screen->pageDepth(), 1);
    expectClean();
}

// Timings of the cards tab, run by hand (--gtest_also_run_disabled_tests --gtest_filter='*Timing*'):
// they print their figures for docs/performance.md and fail only far beyond their targets.
namespace {

// Adds frame timing: the time from an action to the first frame swapped after the screen reaches a
// wanted state, and the median of such times.
class CardsTiming : public CardsScreen {
protected:
    // Milliseconds from `act` to the first frame drawn after `ready` holds.
    double timeToFrame(const std::function<void()>& act, const std::function<bool()>& ready) {
        bool readySeen = false;
        std::optional<qint64> frameAt;
        QElapsedTimer timer;
        // Only the first swap after readySeen is recorded, so frames drawn before the state
        // changed do not count.
        const QMetaObject::Connection frames =
            QObject::connect(&screen->window(), &QQuickWindow::frameSwapped, [&] {
                if (readySeen && !frameAt)
                    frameAt = timer.nsecsElapsed();
            });
        timer.start();
        act();
        EXPECT_TRUE(screen->waitUntil([&] {
            if (!readySeen && ready()) {
                readySeen = true;
                // Requests a frame once the state holds, so a swap follows even on a window with
                // nothing else to redraw and the wait does not run out.
                screen->window().update();
            }
            return frameAt.has_value();
        }));
        QObject::disconnect(frames);
        // Nanoseconds to milliseconds; 0 when no frame came within the wait, with the failed
        // expectation already reported.
        return frameAt.value_or(0) / 1e6;
    }
    // Middle element of a sorted copy, the upper of the two middle ones for an even count: {3, 1,
    // 4, 2} sorts to {1, 2, 3, 4} and gives 3; 0 for no values.
    static double median(QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0 : values[values.size() / 2];
    }
};

} // namespace

// Ten thousand extra cards; each of the 11 characters of "zakaznik 12" is timed from its keystroke
// until lastQuery equals the text so far and a frame follows, over five rounds, 55 samples in all.
TEST_F(CardsTiming, DISABLED_SearchKeystrokeWithTenThousandCards) {
    onDb([](db::Sql& sql) {
        for (int i = 0; i < 10000; ++i)
            db::saveKarta(sql, Karta(KartaFields{.jmeno = QStringLiteral(u"Zákazník %1 Šumava").arg(i)}));
    });
    open(1200);
    clickName(QStringLiteral("kartySearch"));
    QList<double> times;
    const QString typed = QStringLiteral("zakaznik 12");
    for (int round = 0; round < 5; ++round) {
        QString query;
        for (const QChar c : typed) {
            query += c;
            times << timeToFrame([&] { screen->type(QString(c)); },
                                 [&] { return state().lastQuery == query; });
        }
        // The field is emptied and the empty query awaited, so each round starts from the full
        // list.
        for (int i = 0; i < typed.size(); ++i)
            screen->key(Qt::Key_Backspace);
        screen->waitUntil([&] { return state().lastQuery.isEmpty(); });
        screen->settle();
    }
    std::printf("search keystroke, 10,000 cards: median %.1f ms, max %.1f ms over %d keys\n", median(times),
                *std::max_element(times.begin(), times.end()), int(times.size()));
    // Fails only when the median is 500 ms or more.
    EXPECT_LT(median(times), 500);
}

// 200 orders for the detailed card, 202 with the two seeded; each of seven rounds first selects
// another card, then times the click on the detailed card until order row 0 exists and a frame
// follows.
TEST_F(CardsTiming, DISABLED_SelectingACardWithTwoHundredOrders) {
    const Velkoobchod vo = addVelkoobchod(2, QStringLiteral("Velkoobchod"), 10);
    const TObjed to = *run(DB::getSimpleTO(1));
    for (int i = 0; i < 200; ++i)
        run(DB::saveObjednavka(
            order(idCapek, to, vo, QDate(2023, 1, 1).addDays(i).toString(Qt::ISODate), 1000 + i, 0, i % 2)));
    open(1200);
    QList<double> times;
    for (int round = 0; round < 7; ++round) {
        clickName(QStringLiteral("kartaRow_Cibulka"));
        screen->waitUntil([&] { return text(QStringLiteral("kartaJmeno")) == u"Cibulka"_qs; });
        screen->settle();
        times << timeToFrame(
            [&] { screen->click(screen->find(QStringLiteral(u"kartaRow_Čapek, potraviny"))); },
            [&] { return screen->find(QStringLiteral("objedRow0")) != nullptr; });
    }
    std::printf("selecting a card with 202 orders, wide: median %.1f ms, max %.1f ms over %d runs\n",
                median(times), *std::max_element(times.begin(), times.end()), int(times.size()));
    // Fails only when the median is 1000 ms or more.
    EXPECT_LT(median(times), 1000);
}
