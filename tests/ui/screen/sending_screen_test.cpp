// The send tab, the order history and the goods summary in the real window over the stand-in server:
// marking and sending orders with the mouse, and the three screens light and dark, wide and narrow.
#include "app_fixture.h"
#include "manual_timers.h"

#include "integration/devserver_process.h"
#include "ui/navigation/order_editor.h"
#include "ui/navigation/pages.h"
#include "ui/navigation/souhrn_args.h"
#include "ui/screen/screen.h"
#include "ui/startup/program_shell.h"
#include "ui/theme/my_colors.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Unlike Screen::find, this searches only below root, depth-first, and returns the first visible
// match. It still descends into hidden children, and root itself is not tested.
QQuickItem* findIn(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = findIn(child, name))
            return found;
    }
    return nullptr;
}

// The order editor as the send tab opens it: records the order and the card, and deletes the order as
// an editor would that the user deleted it in.
class DeletingOrderEditor : public ui::OrderEditor {
public:
    QList<std::pair<qint64, QString>> opened; // the order's key and the card's name
    // Returning true reports the edit as finished; the send tab then reloads and finds the order
    // gone.
    QCoro::Task<std::optional<bool>> editObjednavka(std::optional<Objednavka> objednavka,
                                                    Karta karta) override {
        // -1 stands for a call made without an order.
        opened.append({objednavka ? objednavka->id_objed() : -1, karta.jmeno()});
        if (objednavka) {
            // The order is deleted before co_return, so it is already gone from the database when
            // the caller resumes.
            auto remove = DB::rmObjednavka(*objednavka);
            co_await std::move(remove);
        }
        co_return true;
    }
};

// A development server process in a temporary directory, an AppCubit on a manual clock, and a
// Screen showing the program's root window.
class SendingScreen : public test::AppTest {
protected:
    misc::ManualClock manual;
    // The cubit's timers run from this manual clock; open() hands them to makeCubit.
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(manual);
    // The server's data directory is removed when the fixture is destroyed, after TearDown has
    // stopped the server.
    QTemporaryDir serverDir;
    std::unique_ptr<test::DevserverProcess> server;
    std::unique_ptr<test::Screen> screen;
    QList<qint64> ids;
    TObjed to;
    Velkoobchod vo;

    void SetUp() override {
#ifndef TARVIK_DEV_CA
        // Without TARVIK_DEV_CA the test is skipped before any server starts.
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        AppTest::SetUp();
        // The server gets a fixed demo date and one user, and the same credentials are saved
        // locally so the program can log in.
        server = std::make_unique<test::DevserverProcess>(
            serverDir.path(), QStringList{"--demo-date", "2024-05-01", "--add-user", "jan:heslo"});
        server->start();
        serverUrl = server->url();
        test::run(DB::saveCredentials("jan", "heslo"));
        test::run(DB::setOption("LastVersionRunning", "2.0.0"));
        // addOrder passes this catalogue and this wholesaler to every order it creates.
        to = addKatalog();
        vo = *test::run(DB::getVelkoobchod(1));
    }

    qint64 addOrder(qint64 idKarty, const QString& date, Zbozi zbozi, qint64 sleva, qint64 stav,
                    const QString& note = {}) {
        // Every order has the price 12990, which the tiles show as 129.90 before any discount.
        Objednavka o = order(idKarty, to, vo, date, 12990, sleva, stav);
        // copyWith replaces only the goods, the visit time and the note. Every order gets the same
        // visit time.
        o = o.copyWith({.zbozi = std::move(zbozi), .time_navstevy = 1714550000.0, .poznamka = note});
        // Returns the key of the saved order, which the tests keep in ids.
        return test::run(DB::saveObjednavka(o));
    }

    void open(int width, int height) {
        // The start state holds the server's user and the hashed password, so the window opens
        // logged in.
        AppState start = startState(
            {{"Username", "jan"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}});
        makeCubit(std::move(start), timers);
        // root = true loads the program's root screen bound to this cubit, at the requested size.
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get(), .root = true});
        // The shell gets this Screen's DialogService, so dialogs that the cubit raises appear in
        // this window.
        cubit->setShell(std::make_shared<ui::ProgramShell>(&screen->dialogs()));
        screen->settle();
        ASSERT_TRUE(screen->waitFor("homePage"));
    }
    void openSendTab() {
        screen->click(screen->waitFor("tabOdesilani"));
        placed();
    }
    // The tabs slide (after a click or a resize): the send tab stands at the window's left edge once
    // they have.
    void placed() {
        QQuickItem* page = screen->waitFor("uploadObjednavkyPage");
        ASSERT_TRUE(page);
        // The page's left edge must come within half a pixel of scene x = 0; during the slide its
        // position is fractional.
        ASSERT_TRUE(screen->waitUntil([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }));
        screen->settle();
    }
    // The theme, once the table rows' colours have faded to it.
    void dark(bool on) {
        cubit->setAppTheme(on ? vzhled::AppThemeEnum::dark : vzhled::AppThemeEnum::light);
        const QColor base = QColor::fromRgba(ui::myColorsFor(on ? 1 : 0).rowBase);
        // With no row 0 (an empty tab, or the tile form), the colour wait is skipped and only
        // settle() runs.
        if (QQuickItem* row = screen->find("uploadRow0")) { // unmarked
            EXPECT_TRUE(screen->waitUntil([&] { return row->property("color").value<QColor>() == base; }));
        }
        screen->settle();
    }
    QString text(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Returns the keys of the orders with stav 1, sorted so they can be compared with ids.
    QList<qint64> confirmed() {
        QList<qint64> out;
        for (const Objednavka& o : test::run(DB::getObjednavky({.newFirst = false, .stav = 1})))
            out << o.id_objed();
        std::sort(out.begin(), out.end());
        return out;
    }

    // The Screen goes first, while the cubit and the data it shows still exist. The server is
    // stopped last.
    void TearDown() override {
        screen.reset();
        AppTest::TearDown();
        server.reset();
    }
};

TEST_F(SendingScreen, ThreeOrdersMarkedBySendLeaveTheTab) {
    // Three cards, each with one unconfirmed order (stav 0) for the same date and a 5 % discount.
    for (const char* jmeno : {"Potraviny U Lípy", "Drogerie Na Rohu", "Pekárna Vrba"})
        ids << addOrder(addKarta(QString::fromUtf8(jmeno)), "2024-05-06", Zbozi{{5, 2}}, 5, 0);
    open(1200, 800);
    openSendTab();
    // Nothing is marked yet, so the counter shows 0 of 3 and Send is disabled.
    EXPECT_EQ(text("oznacenoText"), "Označeno 0 / 3");
    EXPECT_FALSE(screen->find("sendButton")->isEnabled());

    // Table form: the mark boxes of the three rows.
    for (int i = 0; i < 3; ++i) {
        QQuickItem* row = screen->waitFor(QStringLiteral("uploadRow%1").arg(i));
        screen->click(findIn(row, "uploadCheck"));
    }
    ASSERT_TRUE(screen->waitUntil([&] { return text("oznacenoText") == "Označeno 3 / 3"; }));
    EXPECT_EQ(screen->find("sendButton")->property("label").toString(), "Odeslat 3 obj.");
    // With all three orders marked, select-all has nothing left to mark and is disabled.
    EXPECT_FALSE(screen->find("selectAllButton")->isEnabled());
    screen->settle();
    screen->screenshot("sending_table_marked_light_1200");

    screen->click(screen->find("sendButton"));
    // Sending empties the cubit's list. The tab then shows its empty text, and the database holds
    // all three orders with stav 1.
    ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().objednavky.isEmpty(); }));
    ASSERT_TRUE(screen->waitFor("buildListEmpty"));
    EXPECT_EQ(text("buildListEmpty"), "Žádné neodeslané objednávky!");
    EXPECT_EQ(confirmed(), ids);
    ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().snack.has_value(); }));
    EXPECT_EQ(cubit->state().snack->text(), "Úspěšně odesláno!");
    EXPECT_FALSE(screen->find("oznacenoText")->isVisible());
    EXPECT_FALSE(screen->find("uploadTableHeader")->isVisible());
    screen->settle();
    screen->screenshot("sending_empty_light_1200");
    EXPECT_EQ(screen->unnamedControls(), QStringList{});
}

TEST_F(SendingScreen, TilesAndTableLightAndDark) {
    const char* names[] = {"Potraviny U Lípy", "Drogerie Na Rohu s velmi dlouhým jménem provozovny",
                           "Pekárna Vrba", "Trafika"};
    // Dates run from 2024-05-02 for i = 0 to 2024-05-05 for i = 3. ids[1] gets a 10 % discount and
    // ids[2] a note.
    for (int i = 0; i < 4; ++i)
        ids << addOrder(addKarta(QString::fromUtf8(names[i])), QStringLiteral("2024-05-0%1").arg(i + 2),
                        Zbozi{{5, 2}}, i == 1 ? 10 : 0, 0, i == 2 ? "Zavolat před závozem" : "");
    open(1200, 800);
    // Two orders are marked through the cubit before the tab opens, so the screenshots show two
    // marked rows.
    cubit->toggleObjed(ids[1]);
    cubit->toggleObjed(ids[2]);
    openSendTab();
    screen->screenshot("sending_table_light_1200");
    dark(true);
    screen->screenshot("sending_table_dark_1200");

    // Narrow: tiles; a long press marks like the box.
    screen->resize(420, 800);
    // The tabs slide again after a resize, so the test waits for the send tab to be placed.
    placed();
    ASSERT_TRUE(screen->waitFor("uploadTile0"));
    EXPECT_FALSE(screen->find("uploadTableHeader")->isVisible());
    // The tile's price is after the discount, once: 129.90 less 10 %.
    QQuickItem* discounted = screen->find("uploadTile2");
    ASSERT_TRUE(discounted);
    EXPECT_EQ(findIn(discounted, "objedTilePriceText")
                  ? findIn(discounted, "objedTilePriceText")->property("text").toString()
                  : QString(),
              QStringLiteral("116.91\u00a0Kč"));
    screen->screenshot("sending_tiles_dark_420");
    dark(false);
    screen->screenshot("sending_tiles_light_420");
    QQuickItem* tile = screen->find("uploadTile0"); // the latest delivery first: "Trafika"
    ASSERT_TRUE(tile);
    const QPoint at = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    // Press and release are sent separately instead of using click(), so the button stays down for
    // the pause between them.
    QTest::mousePress(&screen->window(), Qt::LeftButton, {}, at);
    screen->pause(900); // a long press: the mouse stays down this long
    QTest::mouseRelease(&screen->window(), Qt::LeftButton, {}, at);
    // The two orders marked earlier plus the long-pressed tile 0 (ids[3]) make three.
    ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().objednavkySelectedIds.size() == 3; }));
    EXPECT_TRUE(cubit->state().objednavkySelectedIds.contains(ids[3]));
    EXPECT_EQ(text("oznacenoText"), "Označeno 3 / 4");
    EXPECT_EQ(screen->unnamedControls(), QStringList{});

    // A tap opens the order in the editor; the tab reloads when it closes.
    DeletingOrderEditor editor;
    // The editor is installed only for the tap and removed before the local object goes out of
    // scope.
    ui::setOrderEditor(&editor);
    // Tile 1 is ids[2]. The editor deletes that order, so the reloaded tab has three orders and
    // the mark of ids[2] is gone.
    screen->click(screen->find("uploadTile1"));
    ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().objednavky.size() == 3; }));
    ui::setOrderEditor(nullptr);
    EXPECT_EQ(editor.opened, (QList<std::pair<qint64, QString>>{{ids[2], QStringLiteral("Pekárna Vrba")}}));
    EXPECT_FALSE(cubit->state().objednavkySelectedIds.contains(ids[2]));
}

// The tab's page is made in the background once the home screen is shown, already at its width: it
// must choose the table or the tiles by that width, and choose again at every later width.
TEST_F(SendingScreen, TheTableOrTheTilesFollowTheWidth) {
    for (const char* jmeno : {"Potraviny U Lípy", "Pekárna Vrba"})
        ids << addOrder(addKarta(QString::fromUtf8(jmeno)), "2024-05-06", Zbozi{{5, 2}}, 0, 0);
    // One window per case: the width it opens at, then the widths it is resized to in turn.
    struct Case {
        int openedAt;
        QList<std::pair<int, bool>> widths; // a width, and whether the orders show as a table there
    };
    // The first case goes wide, narrow, wide. The second opens narrow, so the page made in the
    // background must start as tiles.
    const Case cases[] = {
        {1200, {{1200, true}, {420, false}, {1200, true}}},
        {420, {{420, false}, {1200, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openedAt);
        // The previous Screen is destroyed before open() creates the next one, so its destructor
        // restores the message handler before the new Screen installs its own.
        screen.reset();
        open(c.openedAt, 800);
        // Made before its tab is opened.
        ASSERT_TRUE(screen->waitUntil([&] { return screen->find("uploadObjednavkyPage") != nullptr; }));
        openSendTab();
        for (const auto& [width, table] : c.widths) {
            SCOPED_TRACE(width);
            // A resize happens only when the width changes; the first entry of each case equals
            // the opening width.
            if (screen->window().width() != width) {
                screen->resize(width, 800);
                placed();
            }
            ASSERT_TRUE(screen->waitFor(table ? "uploadRow0" : "uploadTile0"));
            EXPECT_EQ(screen->find("uploadTableHeader")->isVisible(), table);
            QQuickItem* other = screen->find(table ? "uploadTile0" : "uploadRow0");
            // The item of the other form may not exist at all, or may exist but be hidden.
            EXPECT_TRUE(!other || !other->isVisible());
        }
    }
}

TEST_F(SendingScreen, HistoryAndSummaryLightAndDark) {
    const qint64 karta = addKarta("Drogerie Na Rohu");
    // Two confirmed orders (stav 1) for one card, a week apart; both appear in the history and in
    // the summary.
    const qint64 first = addOrder(karta, "2024-05-06", Zbozi{{5, 3}, {6, 1}}, 0, 1);
    const qint64 second = addOrder(karta, "2024-05-13", Zbozi{{5, 2}}, 0, 1);
    open(1200, 800);

    // The loaded card is passed as a QVariant. historySize 10 allows up to ten orders, and the
    // subtitle counts the two that exist.
    screen->openRoute(ui::route::historie,
                      QVariantMap{{"karta", QVariant::fromValue(*test::run(DB::getKarta(karta, true)))},
                                  {"historySize", 10}});
    ASSERT_TRUE(screen->waitFor("historieTable"));
    QQuickItem* subtitle = screen->waitFor("appBarSubtitle");
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle->property("text").toString(), "Posledních 2 objednávek");
    screen->settle();
    screen->screenshot("historie_light_1200");
    dark(true);
    screen->screenshot("historie_dark_1200");
    screen->resize(420, 800);
    screen->settle();
    screen->screenshot("historie_dark_420");
    // Escape closes the history page, and the pop transition is waited out before the summary
    // opens.
    screen->key(Qt::Key_Escape);
    screen->waitForPages();

    // The summary starts light and wide, as the history did.
    dark(false);
    screen->resize(1200, 800);
    // The summary covers May 2024 for the wholesaler and catalogue of both orders, which it lists
    // by key.
    const ui::SouhrnArgs args{.title = "Souhrn zboží - květen 2024",
                              .year = 2024,
                              .month = 5,
                              .voJmeno = vo.jmeno(),
                              .toJmeno = to.jmeno(),
                              .ids = {first, second}};
    screen->openRoute(ui::route::souhrn, ui::souhrnArgs(args));
    ASSERT_TRUE(screen->waitFor("souhrnTable"));
    // The test waits for the second row, not just the first, so the table is filled before the
    // screenshots.
    ASSERT_TRUE(screen->waitFor("vyrobekRow1"));
    screen->settle();
    screen->screenshot("souhrn_light_1200");
    dark(true);
    screen->screenshot("souhrn_dark_1200");
    screen->resize(420, 800);
    screen->settle();
    screen->screenshot("souhrn_dark_420");
    EXPECT_EQ(screen->unnamedControls(), QStringList{});

    // Success of the send is read from the cubit's snack text.
    screen->click(screen->find("sendSouhrnButton"));
    ASSERT_TRUE(screen->waitUntil([&] { return cubit->state().snack.has_value(); }));
    EXPECT_EQ(cubit->state().snack->text(),
              "Souhrn zboží úspěšně odeslán. Do několika minut Vám přijde na mail.");
}

} // namespace
