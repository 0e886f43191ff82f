// The wholesaler list and editor, driven with the mouse and the keys over a real database.
#include "app_fixture.h"
#include "ui/navigation/navigator.h"
#include "ui/screen/screen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

// Builds a wholesaler whose priority equals its id, so rows given in id order are also in priority
// order. The margin defaults to 10 and the mail to empty.
Velkoobchod wholesaler(qint64 id, const QString& jmeno, qint64 enabled, qint64 marze = 10,
                       QString mail = {}) {
    return Velkoobchod(VelkoobchodFields{.id = id,
                                         .jmeno = jmeno,
                                         .priorita = id,
                                         .enabled = enabled,
                                         .mail = std::move(mail),
                                         .marze = marze});
}

// Screen tests over the app fixture's database. Each test replaces the wholesaler table, builds
// the cubit and opens the wholesaler route on a screen tied to that cubit.
class VelkoobchodyScreen : public test::AppTest {
protected:
    std::unique_ptr<test::Screen> screen;

    // The list over these rows only.
    QQuickItem* open(const QList<Velkoobchod>& rows, int width = 1200, int height = 800) {
        // The table is emptied first, so only the given rows exist afterwards, with their ids and
        // priorities as given.
        onDb([rows](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM velkoobchod"));
            db::saveVOS(sql, rows);
        });
        // The cubit is built after the rows are stored and before the screen. The screen receives
        // cubit.get(), so it must be torn down before the cubit goes.
        makeCubit();
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get()});
        QQuickItem* page = screen->openRoute(ui::route::velkoobchody);
        // The list loads its rows after opening, so this waits for the first enabled row's card.
        // It returns null if that card never shows. With no enabled rows, the page is returned at
        // once.
        for (const Velkoobchod& vo : rows)
            if (vo.enabled() == 1)
                return screen->waitFor(QStringLiteral("velkoobchodCard_") + vo.jmeno()) ? page : nullptr;
        return page;
    }
    // Lists the enabled wholesalers' names from the database, in the order getVOs returns them.
    // Checks therefore see what was stored, not what is drawn.
    QStringList visibleNames() {
        QStringList out;
        for (const Velkoobchod& vo : test::run(DB::getVOs({.enabledOnly = true})))
            out << vo.jmeno();
        return out;
    }
    QPoint scenePoint(QQuickItem* item, QPointF local) { return item->mapToScene(local).toPoint(); }
    // Presses at `from`, moves in small steps to `to` and lets go, as a hand drags.
    // With a name, a screenshot is taken before it lets go.
    void drag(QPoint from, QPoint to, const QString& screenshot = {}) {
        QTest::mousePress(&screen->window(), Qt::LeftButton, Qt::NoModifier, from);
        // Twelve moves with a 10 ms delay each, ending exactly on `to`, since step 12 of 12 covers
        // the whole distance. For example, from (0,0) to (0,120) the pointer moves 10 px a step.
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(&screen->window(), from + (to - from) * step / 12, 10);
        // The screenshot is taken while the button is still down, so it shows the row mid-drag.
        if (!screenshot.isEmpty()) {
            screen->settle();
            screen->screenshot(screenshot);
        }
        QTest::mouseRelease(&screen->window(), Qt::LeftButton, Qt::NoModifier, to);
        screen->settle();
    }
    void click(const QString& name) { screen->click(screen->waitFor(name)); }
    QString text(const QString& name) {
        QQuickItem* item = screen->waitFor(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // True once the item is destroyed or hidden, polling until the screen's wait gives up.
    bool gone(const QString& name) {
        return screen->waitUntil([&] {
            QQuickItem* item = screen->find(name);
            return !item || !item->isVisible();
        });
    }
    // The screen is checked for QML warnings and destroyed before the base TearDown, because it
    // refers to the cubit that the fixture owns.
    void TearDown() override {
        if (screen) {
            EXPECT_TRUE(screen->qmlWarnings().isEmpty()) << screen->qmlWarnings().join("\n").toStdString();
        }
        screen.reset();
        AppTest::TearDown();
    }
};

// Three enabled wholesalers lie between two hidden ones, at ids 0 and 3, and priorities equal ids.
// The drag test uses this to check that hidden rows keep their neighbours while visible rows move
// around them.
const QList<Velkoobchod> kRows = {wholesaler(0, "Vlastni zavoz", 0), wholesaler(1, "Morvane", 1, 25),
                                  wholesaler(2, "Makro", 1, 12, "objednavky@makro.cz"),
                                  wholesaler(3, "Skryty", 0), wholesaler(4, "Jip", 1, 8)};

TEST_F(VelkoobchodyScreen, DraggingAHandleMovesTheWholesalerAndTheListLetsTheLaneGoWhenLeft) {
    open(kRows);
    // While the list is open it holds the cubit's sync lane busy. The Escape at the end of the
    // test must release it.
    EXPECT_TRUE(cubit->lane().busy());
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("velkoobchody_light_1200");

    // Morvane's handle dragged below Jip: it ends last, the hidden rows keep their places.
    QQuickItem* handle = screen->waitFor("velkoobchodHandle_Morvane");
    QQuickItem* last = screen->waitFor("velkoobchodHandle_Jip");
    ASSERT_TRUE(handle && last);
    // The drag grips the handle 36 px down and drops it 50 px down the last visible handle, so the
    // row lands below the last row.
    drag(scenePoint(handle, {28, 36}), scenePoint(last, {28, 50}), "velkoobchody_dragging_light_1200");
    EXPECT_TRUE(screen->waitUntil([&] {
        return visibleNames() == QStringList({"Makro", "Jip", "Morvane"});
    })) << visibleNames().join(", ").toStdString();
    QStringList all;
    for (const Velkoobchod& vo : test::run(DB::getVOs()))
        all << vo.jmeno() + ":" + QString::number(vo.priorita());
    // All rows are renumbered 0 to 4. The moved row takes 4 and each row after its old place moves
    // up one. Each hidden row therefore still sits between the same visible neighbours, with the
    // first one still at 0.
    EXPECT_EQ(all, QStringList({"Vlastni zavoz:0", "Makro:1", "Skryty:2", "Jip:3", "Morvane:4"}));

    // Up again, to the top.
    drag(scenePoint(screen->waitFor("velkoobchodHandle_Jip"), {28, 36}),
         scenePoint(screen->waitFor("velkoobchodHandle_Makro"), {28, 10}));
    EXPECT_TRUE(screen->waitUntil([&] {
        return visibleNames() == QStringList({"Jip", "Makro", "Morvane"});
    })) << visibleNames().join(", ").toStdString();

    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(screen->waitUntil([&] { return !cubit->lane().busy(); }));
}

TEST_F(VelkoobchodyScreen, TheListWaitsForARunUnderWayBeforeItReadsTheWholesalers) {
    makeCubit();
    // Taking the lane's pass first makes the lane busy before the list opens. The list must then
    // show its loading state and keep the add button off.
    std::optional<SyncLane::Pass> run = cubit->lane().tryEnter();
    ASSERT_TRUE(run);
    screen = std::make_unique<test::Screen>(test::ScreenOptions{.cubit = cubit.get()});
    screen->openRoute(ui::route::velkoobchody);
    EXPECT_TRUE(screen->waitFor("velkoobchodyLoading"));
    EXPECT_FALSE(screen->find("velkoobchodCard_Morvane"));
    EXPECT_FALSE(screen->waitFor("velkoobchodyAdd")->isEnabled());
    addVelkoobchod(2, "Stazeny", 10); // what the run stored
    // Releasing the pass lets the list take the lane and read the row stored while it waited.
    // Afterwards the list itself keeps the lane busy.
    run.reset();
    EXPECT_TRUE(screen->waitFor("velkoobchodCard_Stazeny"));
    EXPECT_TRUE(gone("velkoobchodyLoading"));
    EXPECT_TRUE(cubit->lane().busy());
}

TEST_F(VelkoobchodyScreen, SwipingShowsTheDeleteActionWhichHidesAllButTheLastWholesaler) {
    // Only two wholesalers are enabled, so one delete leaves a single enabled row.
    open({wholesaler(0, "Vlastni zavoz", 0), wholesaler(1, "Morvane", 1, 25), wholesaler(2, "Makro", 1, 12)});
    QQuickItem* tile = screen->waitFor("velkoobchodTile_Makro");
    ASSERT_TRUE(tile);
    // A leftward drag from 70% to 20% of the tile's width, at the same height, reveals the row's
    // delete action.
    drag(scenePoint(tile, {tile->width() * 0.7, 36}), scenePoint(tile, {tile->width() * 0.2, 36}));
    screen->screenshot("velkoobchody_swiped_light_1200");
    click("velkoobchodDelete_Makro");
    screen->waitFor("askYesNoDialog");
    EXPECT_EQ(text("askYes"), "Ano, odstranit!");
    screen->screenshot("velkoobchody_delete_question_light_1200");
    click("askYes");
    EXPECT_TRUE(screen->waitUntil([&] { return visibleNames() == QStringList({"Morvane"}); }));
    EXPECT_TRUE(gone("velkoobchodCard_Makro"));
    EXPECT_EQ(test::run(DB::getVOs()).size(), 3); // hidden, not deleted

    tile = screen->waitFor("velkoobchodTile_Morvane");
    // Swiping the only enabled row the same way and deleting it brings up a plain message instead
    // of the question. The row stays enabled.
    drag(scenePoint(tile, {tile->width() * 0.7, 36}), scenePoint(tile, {tile->width() * 0.2, 36}));
    click("velkoobchodDelete_Morvane");
    screen->waitFor("simpleDialog");
    screen->screenshot("velkoobchody_last_light_1200");
    click("simpleDialogOk");
    EXPECT_TRUE(gone("simpleDialog"));
    EXPECT_EQ(visibleNames(), QStringList({"Morvane"}));
}

TEST_F(VelkoobchodyScreen, ANewWholesalerNamedLikeAHiddenOneTakesItsRow) {
    open(kRows);
    click("velkoobchodyAdd");
    QQuickItem* name = screen->waitFor("velkoobchodJmeno");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasActiveFocus());
    // A new editor opens with an empty, focused name, so the empty-name error shows before
    // anything is typed.
    EXPECT_EQ(text("velkoobchodJmenoError"), "Jméno nesmí být prázdné!");
    screen->type("Makro");
    EXPECT_EQ(text("velkoobchodJmenoError"), "Velkoobchod s tímto jménem už existuje");
    EXPECT_FALSE(screen->waitFor("velkoobchodSave")->isEnabled());
    screen->screenshot("velkoobchod_duplicate_light_1200");
    // Five backspaces clear the five letters just typed.
    for (int i = 0; i < 5; ++i)
        screen->key(Qt::Key_Backspace);
    screen->type("Skryty");
    EXPECT_TRUE(gone("velkoobchodJmenoError"));
    EXPECT_TRUE(screen->waitFor("velkoobchodSave")->isEnabled());
    screen->click(screen->waitFor("velkoobchodMail"));
    screen->type("info@skryty.cz");
    click("velkoobchodMarze");
    // The margin field opens a value dialog. The quick pick of 19 followed by OK sets the margin,
    // which is shown with a percent sign.
    click("quick_19");
    click("dialogOk");
    EXPECT_EQ(text("velkoobchodMarze"), "19%");
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("velkoobchod_editor_light_1200");
    cubit->setAppTheme(AppThemeEnum::dark);
    screen->settle();
    screen->screenshot("velkoobchod_editor_dark_1200");

    screen->click(screen->waitFor("velkoobchodMail"));
    screen->key(Qt::Key_Return); // in the last field: "Uložit"
    screen->waitFor("velkoobchodCard_Skryty");
    // Id 3 is the hidden row whose name was typed. Saving enabled and updated that row instead of
    // adding a new one.
    const Velkoobchod taken = *test::run(DB::getVelkoobchod(3));
    EXPECT_EQ(taken.enabled(), 1);
    EXPECT_EQ(taken.mail(), "info@skryty.cz");
    EXPECT_EQ(taken.marze(), 19);
    // The revived row appears at its old priority, between the same two rows, not at the end of
    // the list.
    EXPECT_EQ(visibleNames(), QStringList({"Morvane", "Makro", "Skryty", "Jip"}));
    screen->screenshot("velkoobchody_dark_1200");
}

TEST_F(VelkoobchodyScreen, TheEditorAsksBeforeChangesAreLostAndRefusesAHiddenName) {
    open(kRows);
    click("velkoobchodTile_Makro");
    screen->waitFor("editVelkoobchodPage");
    EXPECT_EQ(text("velkoobchodJmeno"), "Makro");
    screen->key(Qt::Key_Escape); // nothing changed: no question
    EXPECT_TRUE(gone("editVelkoobchodPage"));
    EXPECT_EQ(screen->find("askYesNoDialog"), nullptr);

    click("velkoobchodTile_Makro");
    screen->waitFor("velkoobchodJmeno");
    for (int i = 0; i < 5; ++i)
        screen->key(Qt::Key_Backspace);
    screen->type("Skryty"); // the hidden wholesaler's name
    EXPECT_EQ(text("velkoobchodJmenoError"), "Velkoobchod s tímto jménem už existuje");
    EXPECT_FALSE(screen->waitFor("velkoobchodSave")->isEnabled());
    // With an edited name, Escape asks first. Answering no keeps the editor open; the second
    // Escape with yes leaves without saving.
    screen->key(Qt::Key_Escape);
    screen->waitFor("askYesNoDialog");
    EXPECT_EQ(text("askNo"), "Ne, neodcházet.");
    click("askNo");
    EXPECT_TRUE(gone("askYesNoDialog"));
    EXPECT_TRUE(screen->find("editVelkoobchodPage"));
    screen->key(Qt::Key_Escape);
    click("askYes");
    EXPECT_TRUE(gone("editVelkoobchodPage"));
    // Nothing was stored: the table still equals the seeded rows exactly.
    EXPECT_EQ(test::run(DB::getVOs()), kRows);

    // Narrow, as on a phone.
    screen->resize(400, 760);
    screen->settle();
    screen->screenshot("velkoobchody_light_400");
    click("velkoobchodTile_Jip");
    screen->waitFor("editVelkoobchodPage");
    screen->screenshot("velkoobchod_editor_light_400");
    cubit->setAppTheme(AppThemeEnum::dark);
    screen->settle();
    screen->screenshot("velkoobchod_editor_dark_400");
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(gone("editVelkoobchodPage"));
    screen->screenshot("velkoobchody_dark_400");
}

} // namespace
