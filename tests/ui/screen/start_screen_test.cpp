// The program's start against the stand-in server: the login, the onboarding of the demo account,
// the home screen with its badges, the first-run welcome and tour, and the journal sent at start.
#include "cycle_fixture.h"
#include "ui/navigation/order_editor.h"
#include "ui/screen/screen.h"
#include "ui/startup/startup.h"
#include "ui/theme/theme.h"
#include "ui/tour/help_keys.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::run;

namespace {

QQuickItem* childNamed(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

class StartScreen : public test::DevserverCycleTest {
protected:
    std::unique_ptr<test::Screen> screen;
    std::unique_ptr<ui::Startup> startup;

    // The program's start-up in a fresh window, to its end.
    void start() {
        screen = std::make_unique<test::Screen>();
        startup = std::make_unique<ui::Startup>(channel(), timers);
        test::Awaited<bool> run(runStartup());
        ASSERT_TRUE(pumpUntil([&] { return run.done(); }));
        screen->settle();
    }
    QCoro::Task<bool> runStartup() {
        auto run = startup->run(screen->engine(), screen->window());
        co_await std::move(run);
        co_return true;
    }
    // Closes the program: the screens first, then the holder they bind to.
    void quit() {
        screen.reset();
        test::settle();
        startup.reset();
    }
    AppCubit& holder() { return *startup->cubit(); }

    // Runs the event loop, the holder's timers included, until `done` holds.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done() && !deadline.hasExpired()) {
            timers->advance(50ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
    QQuickItem* shown(const QString& name) {
        QQuickItem* item = nullptr;
        pumpUntil([&] {
            item = screen->find(name);
            return item && item->isVisible();
        });
        return item;
    }
    QString text(const QString& name) {
        QQuickItem* item = screen->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    void typeInto(const QString& field, const QString& text) {
        screen->click(shown(field));
        screen->type(text);
    }
    QString badge(const QString& tab) {
        QQuickItem* item = childNamed(screen->find(tab), QStringLiteral("tabBadge"));
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    QString serverCalls() {
        QFile f(serverDir.filePath(QStringLiteral("calls.jsonl")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void TearDown() override {
        quit();
        DevserverCycleTest::TearDown();
    }
};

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
