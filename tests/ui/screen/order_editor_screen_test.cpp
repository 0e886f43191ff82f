// The order editor as a representative uses it: opened from the customer card, an order taken with
// the mouse and the keyboard and saved, each layout shown in light and dark.
#include "app_fixture.h"
#include "manual_timers.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/order_editor.h"
#include "ui/navigation/pages.h"
#include "ui/order_editor/program_order_editor.h"
#include "ui/screen/screen.h"
#include "ui/tour/tour_scope.h"

#include <QQuickItem>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace ui;
using test::Awaited;
using test::run;

namespace {

// SetUp fills the database with one card, one wholesaler, two catalogues and a user name. open()
// then builds the cubit on the stopped timers and a root screen, and registers a
// ProgramOrderEditor that navigates through that screen's navigator.
class OrderEditorScreen : public test::AppTest {
protected:
    // The holder's timers stand still: no background synchronisation runs meanwhile.
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
    std::unique_ptr<test::Screen> screen;
    // The editor keeps a callback that returns the screen's navigator, so TearDown resets the
    // editor before the screen.
    std::unique_ptr<ProgramOrderEditor> editor;
    // Holds -1 until SetUp stores the id that addKarta returns.
    qint64 idKarty = -1;

    void SetUp() override {
        AppTest::SetUp();
        ui::ensureEmbeddedShowcaseScope(); // as the program's start-up does
        // A server address where nothing answers.
        QTcpServer probe;
        // listen() without a port lets the system pick a free one; closing the server right after
        // leaves that port with no listener.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();
        idKarty = addKarta(QStringLiteral(u"Potraviny Novák"));
        // The name keeps its leading and trailing spaces; the first test expects the tile to show
        // it unchanged.
        addVelkoobchod(2, QStringLiteral(" Makro "), 10);
        addKatalogy();
        run(DB::setOption(QStringLiteral("Username"), QStringLiteral("novak")));
    }
    void TearDown() override {
        if (screen) {
            // QML warnings are collected over the whole test and checked only when a screen was
            // opened.
            EXPECT_TRUE(screen->qmlWarnings().isEmpty()) << screen->qmlWarnings().join("\n").toStdString();
        }
        // Teardown order: unregister the editor, destroy it, then destroy the screen whose
        // navigator it used.
        setOrderEditor(nullptr);
        editor.reset();
        screen.reset();
        AppTest::TearDown();
    }
    void open(int width, int height, vzhled::ObjedLayout layout = vzhled::ObjedLayout::auto_) {
        AppState start = startState(
            {{"Username", "novak"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}});
        // auto_ leaves the layout to the window width; the last test passes karty and expects the
        // category grid.
        start.objedLayout = layout;
        makeCubit(std::move(start), timers);
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get(), .root = true});
        screen->settle();
        Navigator* navigator = &screen->navigator();
        // The lambda captures the navigator pointer itself, which stays valid as long as the
        // screen exists.
        editor =
            std::make_unique<ProgramOrderEditor>([navigator]() -> Pages* { return navigator; }, cubit.get());
        setOrderEditor(editor.get());
    }
    // "Drogerie" (5 Mýdlo 25 Kč, 6 Šampon 89 Kč) and "Nápoje" (7 Voda 15 Kč, 8 Džus 32 Kč) in
    // "Katalog" with two custom lines; the newer " TO RDNX " with "Nápoje" only.
    void addKatalogy() {
        db::TosBatch batch;
        // The first catalogue's timestamp of 1700000000 is what the catalogue tile shows as "verze
        // z 14. 11. 2023".
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral("Katalog"), qint64(1), qint64(2)},
                      {qint64(2), 1710000000.0, QStringLiteral(" TO RDNX "), qint64(1), qint64(1)}});
        // The last column is the price in hundredths: 2500 is 25 Kč and 8900 is 89 Kč, which gives
        // the 228 Kč total checked later.
        batch.insert(QStringLiteral("vyrobek"),
                     {{qint64(5), qint64(105), QStringLiteral(u"Mýdlo"), QStringLiteral("100 g"),
                       QStringLiteral("12"), qint64(2500)},
                      {qint64(6), qint64(106), QStringLiteral(u"Šampon"), QStringLiteral("250 ml"),
                       QStringLiteral("6"), qint64(8900)},
                      {qint64(7), qint64(107), QStringLiteral("Voda"), QStringLiteral("1,5 l"),
                       QStringLiteral("6"), qint64(1500)},
                      {qint64(8), qint64(108), QStringLiteral(u"Džus"), QStringLiteral("1 l"),
                       QStringLiteral("12"), qint64(3200)}});
        batch.insert(QStringLiteral("kategorie"), {{qint64(1), qint64(0), QStringLiteral("Drogerie")},
                                                   {qint64(2), qint64(1), QStringLiteral(u"Nápoje")}});
        // Catalogue 1 places all four products under their categories, and catalogue 2 places only
        // product 7 under category 2.
        batch.insert(QStringLiteral("to_kategorie"), {{qint64(1), qint64(1), qint64(5), qint64(1)},
                                                      {qint64(1), qint64(1), qint64(6), qint64(2)},
                                                      {qint64(1), qint64(2), qint64(7), qint64(3)},
                                                      {qint64(1), qint64(2), qint64(8), qint64(4)},
                                                      {qint64(2), qint64(2), qint64(7), qint64(1)}});
        // The whole batch goes through one updateTOS call, run to completion before any screen
        // opens.
        run(DB::updateTOS(batch));
    }

    QQuickItem* item(const QString& name) { return screen->waitFor(name); }
    void click(const QString& name) { screen->click(item(name)); }
    QString text(const QString& name) {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<none>");
    }
    bool shown(const QString& name) {
        return screen->waitUntil([&] {
            QQuickItem* i = screen->find(name);
            return i && i->isVisible();
        });
    }
    // Counts both a removed item and a hidden one as gone.
    bool gone(const QString& name) {
        return screen->waitUntil([&] {
            QQuickItem* i = screen->find(name);
            return !i || !i->isVisible();
        });
    }
    bool editorShown() {
        if (!item("editObjednavkaPage"))
            return false;
        // Waits for page transitions and settles before returning, so later clicks land on the
        // items' final positions.
        screen->waitForPages();
        screen->settle();
        return true;
    }
    // The visible item of that name inside another one.
    static QQuickItem* inside(QQuickItem* parent, const QString& name) {
        if (!parent)
            return nullptr;
        for (QQuickItem* child : parent->childItems()) {
            if (child->objectName() == name && child->isVisible())
                return child;
            if (QQuickItem* found = inside(child, name))
                return found;
        }
        return nullptr;
    }
    // Presses the counter's plus of a product row `times` times.
    void plus(qint64 vyrId, int times) {
        QQuickItem* row = item(QStringLiteral("vyrobek_%1").arg(vyrId));
        ASSERT_TRUE(row);
        // The clicks follow one another with no waiting, so each press must count at once.
        for (int i = 0; i < times; ++i)
            screen->click(inside(row, "countPlus"));
    }
    // The card from the customer list (beside it when wide, its page when narrow), then its new order.
    void openNewOrderFromTheCard() {
        ASSERT_TRUE(item("kartyList"));
        click(u"kartaRow_Potraviny Novák"_qs);
        screen->waitForPages();
        screen->settle();
        // The new-order button is pressed on the card's own view, which opens the editor with that
        // card's customer filled in.
        click("fab_new_objed");
        ASSERT_TRUE(editorShown());
    }
    bool editorGone() {
        return screen->waitUntil([&] { return !screen->find("editObjednavkaPage"); });
    }
    void shots(const QString& name) { screen->screenshotBothThemes(name, *cubit); }
    QList<Objednavka> storedOrders() { return run(DB::getObjednavky()); }
};

TEST_F(OrderEditorScreen, WholeOrderFromTheCardWithTheMouseAndTheKeyboard) {
    open(1200, 800);
    openNewOrderFromTheCard();
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    EXPECT_TRUE(cubit->editingObjednavka());
    EXPECT_EQ(text("objednavkaJmeno"), u"Potraviny Novák"_qs);
    EXPECT_EQ(text("tileZavozValue"), u"středa, 1. května 2024"_qs);
    // The date comes from the timestamp of catalogue 1, chosen as the default over the newer
    // catalogue.
    EXPECT_EQ(text("tileTOValue"), "Katalog (verze z 14. 11. 2023)");
    EXPECT_EQ(text("tileVOValue"), "Morvane");
    shots("objednavka_nova_seznam_1200");

    // Goods of two categories, chosen in the category list.
    click(u"kategorie_Drogerie"_qs);
    // Three of product 5, one of 6 and, after switching category, two of 8.
    plus(5, 3);
    plus(6, 1);
    click(u"kategorie_Nápoje"_qs);
    plus(8, 2);
    shots("objednavka_kategorie_1200");

    // The discount by its quick button, the delivery date by the picker, the note by keys.
    click("tileCenaButton");
    ASSERT_TRUE(shown("dialogSleva"));
    click("quick_10");
    click("dialogOk");
    ASSERT_TRUE(gone("dialogSleva"));
    // 3 × 25 + 89 + 2 × 32 = 228 Kč, 10 % off.
    EXPECT_EQ(text("tileCenaValue"), u"205.20\u00A0Kč   (sleva 10%)"_qs);
    EXPECT_EQ(text("tileCenaSubtitle"), u"sleva: 22.80\u00A0Kč, před slevou: 228\u00A0Kč"_qs);

    click("tileZavozButton");
    ASSERT_TRUE(shown("datePickerDialog"));
    // Days of the picker are named by their ISO date.
    click("day_2024-05-03");
    click("datePickerOk");
    ASSERT_TRUE(gone("datePickerDialog"));
    EXPECT_EQ(text("tileZavozValue"), u"pátek, 3. května 2024"_qs);

    click("tilePoznamkaButton");
    ASSERT_TRUE(shown("editTextField"));
    screen->type(QStringLiteral(u"Zavolat předem"));
    // Ctrl+Return submits the note dialog; it then closes under the name dialogEditText.
    screen->key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(gone("dialogEditText"));
    EXPECT_EQ(text("tilePoznamkaValue"), u"Zavolat předem"_qs);

    click("tileVOButton");
    ASSERT_TRUE(shown("dialogPickSel"));
    screen->settle();
    screen->screenshot("objednavka_vo_picker_1200_light");
    // The row at index 1 holds the wholesaler added in SetUp, which the tile and the stored id 2
    // both confirm.
    click("pickSelRow1");
    ASSERT_TRUE(gone("dialogPickSel"));
    EXPECT_EQ(text("tileVOValue"), " Makro ");
    shots("objednavka_vyplnena_1200");

    click("editObjednavkaSave");
    ASSERT_TRUE(editorGone());
    EXPECT_TRUE(screen->waitUntil([&] { return !cubit->editingObjednavka(); }));
    const QList<Objednavka> all = storedOrders();
    ASSERT_EQ(all.size(), 1);
    const Objednavka saved = run(DB::loadFullObjed(all[0], false));
    // The goods are stored as product id and count pairs, in product order.
    EXPECT_EQ(saved.zbozi(), std::optional(Zbozi{{5, 3}, {6, 1}, {8, 2}}));
    // The stored price is the total before the discount, 228 Kč in hundredths, while the 10 % is
    // kept separately.
    EXPECT_EQ(saved.cena(), 22800);
    EXPECT_EQ(saved.sleva(), 10);
    EXPECT_EQ(saved.date_zavozu(), "2024-05-03");
    EXPECT_EQ(saved.poznamka(), u"Zavolat předem"_qs);
    EXPECT_EQ(saved.velkoobchod().id(), 2);
    // The representative comes from the Username option set in SetUp.
    EXPECT_EQ(saved.obch_zastupce(), "novak");
}

TEST_F(OrderEditorScreen, EscapeAndTheCrossAskBeforeChangesAreLost) {
    open(1200, 800);
    openNewOrderFromTheCard();
    // Untouched: Escape leaves at once.
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(editorGone());

    click("fab_new_objed");
    ASSERT_TRUE(editorShown());
    click(u"kategorie_Drogerie"_qs);
    plus(5, 1);
    // A single added item is already enough to make Escape ask first.
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(shown("askYesNoDialog"));
    EXPECT_EQ(text("askYes"), u"Ano, zahodit změny & odejít!"_qs);
    screen->settle();
    screen->screenshot("objednavka_odchod_otazka_1200_light");
    click("askNo");
    ASSERT_TRUE(gone("askYesNoDialog"));
    // Answering No keeps the editor as the top page, with its changes in place.
    EXPECT_EQ(screen->topPage()->objectName(), "editObjednavkaPage");

    click("appBarBack"); // "Zrušit Úpravy"
    ASSERT_TRUE(shown("askYesNoDialog"));
    click("askYes");
    ASSERT_TRUE(editorGone());
    // Discarding stores nothing.
    EXPECT_TRUE(storedOrders().isEmpty());
}

TEST_F(OrderEditorScreen, NarrowTabsAndTheWideTilesLayout) {
    // At a width of 800 the editor shows tabs instead of tiles.
    open(800, 860);
    openNewOrderFromTheCard();
    EXPECT_TRUE(shown("objednavkaTabs"));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    shots("objednavka_prehled_800");
    click(u"objednavkaTab_Zboží"_qs);
    ASSERT_TRUE(shown("kategorieSearch"));
    shots("objednavka_zbozi_800");
    // The window is resized while the editor is open; settling lets the layout react before the
    // next tab is pressed.
    screen->resize(420, 860);
    screen->settle();
    click(u"objednavkaTab_Přehled"_qs);
    shots("objednavka_prehled_420");
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(editorGone());
}

TEST_F(OrderEditorScreen, WideTilesLayoutAndAConfirmedOrderOnlyShown) {
    open(1200, 800, vzhled::ObjedLayout::karty);
    // An order is stored for the card from catalogue 1 and wholesaler 2 before the editor opens,
    // so the card already has one order.
    ObjednavkaFields f = order(idKarty, *run(DB::getSimpleTO(1)), *run(DB::getVelkoobchod(2)),
                               QStringLiteral("2024-04-20"), 5000, 5, 1)
                             .fields();
    f.zbozi = Zbozi{{5, 2}};
    f.time_navstevy = 1713607200.0; // 2024-04-20 12:00
    f.obch_zastupce = QStringLiteral("novak");
    run(DB::saveObjednavka(Objednavka(std::move(f))));
    // A new order opened in the karty layout shows the categories as a grid.
    openNewOrderFromTheCard();
    EXPECT_TRUE(shown("kategorieGrid"));
    shots("objednavka_karty_1200");
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(editorGone());

    // Awaited holds the editor's pending answer while the stored order is open; it opens only for
    // viewing, with save hidden and the price tile disabled.
    Awaited<std::optional<bool>> viewed(editor->editObjednavka(storedOrders().value(0), karta(idKarty)));
    ASSERT_TRUE(editorShown());
    ASSERT_TRUE(screen->find("editObjednavkaSave"));
    EXPECT_FALSE(screen->find("editObjednavkaSave")->isVisible());
    EXPECT_EQ(text("tileNavstevaValue"), u"sobota, 20. dubna 2024"_qs);
    EXPECT_FALSE(item("tileCenaButton")->isEnabled());
    shots("objednavka_potvrzena_karty_1200");
    screen->key(Qt::Key_Escape);
    // Leaving a viewed order with Escape resolves to no answer at all, not to true or false.
    EXPECT_EQ(viewed.result(), std::nullopt);
}

} // namespace
