// The home screen's drawer over a holder of a fresh database, driven with the mouse and the keys:
// every entry opens its real page or dialog, and what the dialogs answer is stored.
#include "app/to_limit.h"
#include "app_fixture.h"
#include "manual_timers.h"
#include "ui/screen/screen.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

class DrawerScreen : public test::AppTest {
protected:
    misc::ManualClock clock;
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
    std::unique_ptr<test::Screen> screen;
    QPointer<QObject> drawerPopup; // found when it first opens

    void SetUp() override {
        AppTest::SetUp();
        // Nothing listens here: every server call fails as offline.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
    }
    void TearDown() override {
        screen.reset();
        AppTest::TearDown();
    }

    // The home screen of a logged-in user.
    void open(int width = 1200, int height = 800) {
        // Stored as well: the drawer reads the user name from the options, as the state was read.
        const db::OptionMap options{
            {"Username", "ada"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}};
        test::run(DB::setOptionMap(options));
        makeCubit(startState(options), timers);
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get(), .root = true});
        ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
        screen->settle();
    }
    bool drawerOpen() const { return drawerPopup && drawerPopup->property("opened").toBool(); }
    bool drawerShut() const { return drawerPopup && !drawerPopup->property("visible").toBool(); }
    void openDrawer() {
        screen->click(screen->find(QStringLiteral("menuButton")));
        if (!drawerPopup)
            screen->waitUntil([&] {
                QQuickItem* item = screen->find(QStringLiteral("homeDrawer"));
                drawerPopup = item ? item->parent() : nullptr;
                return bool(drawerPopup);
            });
        ASSERT_TRUE(screen->waitUntil([&] { return drawerOpen(); }));
        screen->settle();
    }
    // Opens the drawer and presses one of its entries; the drawer closes.
    void press(const QString& entry) {
        openDrawer();
        screen->click(screen->waitFor(entry));
        EXPECT_TRUE(screen->waitUntil([&] { return drawerShut(); }));
    }
    QString text(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    QString snackText() const { return state().snack ? state().snack->text() : QString(); }
    // Escape on the top page, back to the home screen.
    void back() {
        screen->key(Qt::Key_Escape);
        EXPECT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1; }));
        screen->settle();
    }
};

} // namespace

TEST_F(DrawerScreen, EveryEntryOpensItsScreenOrDialogAndTheDialogsStoreWhatChanged) {
    open();
    openDrawer();
    QQuickItem* panel = screen->find(QStringLiteral("homeDrawer"));
    EXPECT_EQ(panel->width(), 250);
    EXPECT_EQ(panel->mapToScene({panel->width(), 0}).x(), screen->window().width()); // the end edge
    EXPECT_EQ(text(QStringLiteral("drawerVersion")), QStringLiteral("verze: 2.0.0"));
    EXPECT_EQ(text(QStringLiteral("drawerLimit_TO RDNX")), QStringLiteral("Limit TO RDNX"));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(screen->waitUntil([&] { return drawerShut(); }));

    // The new card: the card editor on an empty card; the saved card is in the list at once.
    press(QStringLiteral("drawerNewKarta"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("editKartaPage")));
    screen->settle();
    EXPECT_EQ(screen->topPage()->property("title").toString(), QStringLiteral("Nová Karta"));
    screen->click(screen->find(QStringLiteral("field_jmeno")));
    screen->type(QStringLiteral("Pekárna U Mlýna"));
    screen->click(screen->find(QStringLiteral("editKartaSave")));
    EXPECT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1; }));
    EXPECT_TRUE(screen->waitUntil([&] { return cubit->allKartyCount() == 1; }));
    EXPECT_EQ(count("karta"), 1);
    screen->settle();

    // Synchronisation as the user's own run: the offline server's message bar.
    press(QStringLiteral("drawerSync"));
    EXPECT_TRUE(screen->waitUntil([&] { return state().snack && state().isOffline; }));
    EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
    cubit->snackDone();
    screen->settle();

    // The wholesaler list, the appearance page and the login page.
    press(QStringLiteral("drawerVelkoobchody"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("velkoobchodyPage")));
    EXPECT_TRUE(screen->waitFor(QStringLiteral("velkoobchodyAdd")));
    EXPECT_TRUE(screen->waitUntil([&] { return screen->find("velkoobchodyAdd")->isEnabled(); }));
    back();
    press(QStringLiteral("drawerVzhled"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("nastaveniVzhleduPage")));
    back();
    press(QStringLiteral("drawerLogin"));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("editUsernamePage")));
    screen->settle();
    EXPECT_EQ(screen->topPage()->property("title").toString(), QStringLiteral("Upravit přihlašovací údaje"));
    EXPECT_EQ(text(QStringLiteral("usernameField")), QStringLiteral("ada"));
    EXPECT_EQ(text(QStringLiteral("loginSave")), QStringLiteral("Uložit")); // the editing mode
    back();

    // The yearly limit: typed, stored in hundredths, said in a bar.
    press(QStringLiteral("drawerLimit_TO RDNX"));
    QQuickItem* field = screen->waitFor(QStringLiteral("toLimitField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(screen->waitUntil([&] { return field->hasActiveFocus(); }));
    screen->type(QStringLiteral("150000"));
    screen->click(screen->find(QStringLiteral("dialogOk")));
    EXPECT_TRUE(screen->waitUntil([&] { return state().snack.has_value(); }));
    EXPECT_EQ(test::run(DB::getOption(app::toLimitOptionKey(QStringLiteral("TO RDNX")))),
              QStringLiteral("15000000"));
    EXPECT_EQ(state().snack->kind(), Snack::Kind::GoodSnack);
    cubit->snackDone();
    screen->settle();

    // The lowest discount: -10 from an absent option, then back to 0, then OK on the same value.
    const struct {
        const char* quick;
        const char* state; // the dialog's line as it opens
        const char* stored;
        const char* message; // empty: none
    } floors[] = {
        {"quick_-10", "Limit záporné slevy: 0%\nZdražení není povoleno.", "-10",
         "Limit záporné slevy: -10% (max zdražení 10%)."},
        {"quick_0", "Limit záporné slevy: -10%\nMax zdražení: 10%", "0",
         "Zdražení (záporná sleva) v objednávkách zakázáno."},
        {"quick_0", "Limit záporné slevy: 0%\nZdražení není povoleno.", "0", ""},
    };
    for (const auto& f : floors) {
        SCOPED_TRACE(f.quick);
        press(QStringLiteral("drawerMinSleva"));
        ASSERT_TRUE(screen->waitFor(QStringLiteral("dialogMinSleva")));
        screen->settle();
        EXPECT_EQ(text(QStringLiteral("minSlevaState")), QString::fromUtf8(f.state));
        screen->click(screen->find(QString::fromUtf8(f.quick)));
        screen->click(screen->find(QStringLiteral("dialogOk")));
        EXPECT_TRUE(screen->waitUntil([&] { return !screen->find(QStringLiteral("dialogMinSleva")); }));
        test::settle();
        EXPECT_EQ(test::run(DB::getOption(QStringLiteral("MinSleva"))), QString::fromUtf8(f.stored));
        EXPECT_EQ(snackText(), QString::fromUtf8(f.message));
        cubit->snackDone();
        screen->settle();
    }
}

TEST_F(DrawerScreen, KeysMoveThroughTheEntriesEnterPressesOneEscapeCloses) {
    open();
    openDrawer();
    screen->key(Qt::Key_Tab);
    QQuickItem* first = screen->find(QStringLiteral("drawerNewKarta"));
    EXPECT_TRUE(screen->waitUntil([&] { return first->hasActiveFocus(); }));
    screen->key(Qt::Key_Tab);
    screen->key(Qt::Key_Tab);
    screen->key(Qt::Key_Tab);
    QQuickItem* vzhled = screen->find(QStringLiteral("drawerVzhled"));
    ASSERT_TRUE(screen->waitUntil([&] { return vzhled->hasActiveFocus(); }));
    EXPECT_TRUE(vzhled->property("visualFocus").toBool());
    screen->settle();
    screen->screenshot("drawer_keyboard_focus");
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitFor(QStringLiteral("nastaveniVzhleduPage")));
    EXPECT_TRUE(drawerShut());
    back();

    openDrawer();
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(screen->waitUntil([&] { return drawerShut(); }));
    EXPECT_EQ(screen->pageDepth(), 1);
}

TEST_F(DrawerScreen, LooksRightInBothThemesNarrowAndWide) {
    const struct {
        const char* name;
        int width;
        int height;
        vzhled::AppThemeEnum theme;
    } looks[] = {
        {"drawer_light_wide", 1200, 800, vzhled::AppThemeEnum::light},
        {"drawer_dark_wide", 1200, 800, vzhled::AppThemeEnum::dark},
        {"drawer_light_narrow", 360, 640, vzhled::AppThemeEnum::light},
        {"drawer_dark_narrow", 360, 640, vzhled::AppThemeEnum::dark},
        {"drawer_dark_short", 360, 400, vzhled::AppThemeEnum::dark}, // the upper part scrolls
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        open(look.width, look.height);
        cubit->setAppTheme(look.theme);
        openDrawer();
        QQuickItem* minSleva = screen->find(QStringLiteral("drawerMinSleva"));
        // The fixed part stays whole at the bottom, whatever the height.
        EXPECT_NEAR(minSleva->mapToScene({0, minSleva->height()}).y(), look.height - 8, 1);
        EXPECT_TRUE(screen->unnamedControls().isEmpty())
            << screen->unnamedControls().join(", ").toStdString();
        screen->screenshot(look.name);
        screen.reset();
        test::settle();
        cubit.reset();
        drawerPopup = nullptr;
    }
}
