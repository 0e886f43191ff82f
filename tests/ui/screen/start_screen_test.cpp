// The program's start against the stand-in server: the login, the onboarding of the demo account,
// the home screen with its badges, the first-run welcome and tour, and the journal sent at start.
#include "ui/navigation/order_editor.h"
#include "ui/screen/program_screen.h"
#include "ui/startup/ui_engine.h"
#include "ui/theme/theme.h"
#include "ui/tour/help_keys.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using test::run;

namespace {

class StartScreen : public test::ProgramScreen {};

// What the program compiles ahead of its window is there to compile: an error there would go unread,
// and the root screen would be compiled while the window waits again.
TEST(CompileAhead, TheWindowTheRootScreenAndTheMessageBarCompile) {
    QQmlEngine engine;
    ui::prepareEngine(engine);
    ui::compileAhead(engine);
    const QList<QQmlComponent*> compiled = engine.findChildren<QQmlComponent*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(compiled.isEmpty());
    for (QQmlComponent* component : compiled) {
        ASSERT_TRUE(QTest::qWaitFor([component] { return !component->isLoading(); }, 20000));
        EXPECT_TRUE(component->isReady())
            << component->url().toString().toStdString() << ": " << component->errorString().toStdString();
    }
}

TEST_F(StartScreen, ANewUserLogsInAsTheDemoUserAndSeesTheHomeScreenWithTheDemosData) {
    // The demo made the day before: one of its open reminders is due today.
    startServer({QStringLiteral("--demo-date"), QStringLiteral("2024-04-30")});
    run(DB::pushIntoJournal(QStringLiteral("chyba minulého běhu")));
    start();
    // The program's order editor is installed for the screens that open orders.
    EXPECT_NE(ui::orderEditor(), nullptr);

    // The journal of the earlier run went out before the screens started, and is empty now.
    EXPECT_TRUE(serverCalls().contains(QStringLiteral("chyba minulého běhu")));
    EXPECT_EQ(journal(), QStringList());

    // The window as the program opens it.
    QQuickWindow& window = screen->window();
    EXPECT_EQ(window.size(), QSize(1200, 800));
    EXPECT_EQ(window.minimumSize(), QSize(750, 550));
    EXPECT_EQ(window.title(), QStringLiteral("Tarvik 2"));
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.position(), QPoint(usable.left() + (usable.width() - 1200) / 2,
                                        usable.top() + (usable.height() - 800) / 2));

    // No login yet: the first-run login screen.
    ASSERT_TRUE(shown(QStringLiteral("editUsernamePage")));
    EXPECT_EQ(text(QStringLiteral("loginSave")), QStringLiteral("Pokračovat"));
    EXPECT_FALSE(screen->find(QStringLiteral("loginSave"))->isEnabled());
    EXPECT_EQ(text(QStringLiteral("loginVersion")), QStringLiteral("verze: 2.0.0"));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("start_login_light");

    // Escape with typed data asks, and the first page stays whatever the answer.
    typeInto(QStringLiteral("usernameField"), QStringLiteral("demo"));
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(shown(QStringLiteral("askYesNoDialog")));
    EXPECT_EQ(text(QStringLiteral("askYes")), QStringLiteral("Ano, zahodit změny & odejít!"));
    screen->click(screen->find(QStringLiteral("askYes")));
    screen->settle();
    EXPECT_TRUE(screen->find(QStringLiteral("editUsernamePage")));

    typeInto(QStringLiteral("passwordField"), QStringLiteral("demo"));
    ASSERT_TRUE(screen->find(QStringLiteral("loginSave"))->isEnabled());
    screen->click(screen->find(QStringLiteral("loginSave")));

    // Onboarding adopts the server's log behind the hold screen, then the home screen and the welcome.
    ASSERT_TRUE(shown(QStringLiteral("homePage")));
    EXPECT_FALSE(holder().state().onboardPending);
    EXPECT_TRUE(pumpUntil([&] { return holder().allKartyCount() > 0; }));
    ASSERT_TRUE(shown(QStringLiteral("simpleDialog")));
    EXPECT_EQ(screen->find(QStringLiteral("simpleDialog"))->parent()->property("title").toString(),
              QStringLiteral("Vítejte!"));
    screen->screenshot("start_welcome");
    EXPECT_FALSE(holder().checkTimerRunning());
    screen->click(screen->find(QStringLiteral("simpleDialogOk")));

    // The navigation tour: three steps, each a tap; the flag is stored as it starts.
    ASSERT_TRUE(shown(QStringLiteral("tourOverlay")));
    EXPECT_EQ(text(QStringLiteral("tourBubbleText")), ui::homeHelpText(ui::help_keys::navigace));
    screen->settle();
    screen->screenshot("start_tour");
    EXPECT_EQ(option(QStringLiteral("Tarvik2FirstHelp")), QStringLiteral("1"));
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_EQ(text(QStringLiteral("tourBubbleText")), ui::homeHelpText(ui::help_keys::drawer));
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_EQ(text(QStringLiteral("tourBubbleText")), ui::homeHelpText(ui::help_keys::float_help_button));
    screen->screenshot("start_tour_help_button");
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_TRUE(pumpUntil([&] { return !screen->find(QStringLiteral("tourOverlay"))->isVisible(); }));
    // The first tour has ended: the periodic check runs without a restart.
    EXPECT_TRUE(holder().checkTimerRunning());

    // The badges count the demo's open reminders of today and its unsent orders.
    const qint64 today = run(DB::countOpenPoznamky(QStringLiteral("2024-05-01")));
    const qsizetype unsent = holder().state().objednavky.size();
    ASSERT_GT(today, 0);
    ASSERT_GT(unsent, 0);
    EXPECT_EQ(badge(QStringLiteral("tabPlanovac")), QString::number(today));
    EXPECT_EQ(badge(QStringLiteral("tabOdesilani")), QString::number(unsent));
    EXPECT_EQ(badge(QStringLiteral("tabKarty")), QString());
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("start_home_light_1200");

    // Escape on the home screen changes nothing.
    const AppState before = holder().state();
    screen->key(Qt::Key_Escape);
    screen->settle();
    EXPECT_EQ(screen->pageDepth(), 1);
    EXPECT_TRUE(screen->find(QStringLiteral("homePage")));
    EXPECT_EQ(holder().state(), before);

    holder().setAppTheme(AppThemeEnum::dark);
    EXPECT_TRUE(screen->waitUntil([&] { return screen->theme().dark(); }));
    screen->settle();
    screen->screenshot("start_home_dark_1200");
    screen->resize(750, 550);
    screen->screenshot("start_home_dark_750");

    // A restart shows the home screen without the welcome.
    quit();
    start();
    ASSERT_TRUE(shown(QStringLiteral("homePage")));
    screen->pause(600); // a bounded wait: neither the first help nor its tour may come
    EXPECT_FALSE(screen->find(QStringLiteral("simpleDialog")));
    EXPECT_FALSE(screen->find(QStringLiteral("tourOverlay"))->isVisible());
}

TEST_F(StartScreen, AWrongPasswordBringsTheLoginBackWithItsText) {
    startServer();
    start();
    typeInto(QStringLiteral("usernameField"), QStringLiteral("demo"));
    typeInto(QStringLiteral("passwordField"), QStringLiteral("spatne"));
    screen->click(shown(QStringLiteral("loginSave")));
    ASSERT_TRUE(pumpUntil([&] { return holder().state().syncErrorIsAuth && !holder().lane().busy(); }));
    ASSERT_TRUE(shown(QStringLiteral("loginStatusText")));
    EXPECT_EQ(
        text(QStringLiteral("loginStatusText")),
        QStringLiteral("Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím údaje a zkuste to znovu."));
    EXPECT_TRUE(holder().state().onboardPending);
    screen->screenshot("start_login_wrong_password");
}

} // namespace
