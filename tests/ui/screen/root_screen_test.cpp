// The root screen over a holder of a fresh database and a stand-in engine: the message bar, the
// progress overlay, the hold screen, the login page in editing mode, the tours and the narrow window.
#include "app_fixture.h"
#include "manual_timers.h"
#include "ui/root/home_logic.h"
#include "ui/root/message_bar.h"
#include "ui/root/root_rules.h"
#include "ui/screen/screen.h"
#include "ui/tour/help_keys.h"
#include "ui/tour/tour_scope.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

class RootScreen : public test::AppTest {
protected:
    // The periodic check never fires by itself: under load a test outlasts its first tick, whose
    // outcome would replace the flags a test has published.
    misc::ManualClock clock;
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
    std::unique_ptr<test::Screen> screen;

    void SetUp() override {
        AppTest::SetUp();
        // Nothing listens here: every server call fails as offline.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
    }
    // The root screen of a logged-in user; `change` adjusts the start state.
    void open(const std::function<void(AppState&)>& change = {}, int width = 1200, int height = 800) {
        AppState start = startState(
            {{"Username", "ada"}, {"PassSha512", DB::hashPassword("heslo")}, {"Tarvik2FirstHelp", "1"}});
        if (change)
            change(start);
        makeCubit(std::move(start), timers);
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get(), .root = true});
        screen->settle();
    }
    QString text(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    bool visible(const QString& name) const {
        QQuickItem* item = screen->find(name);
        return item && item->isVisible();
    }
    template <typename T> T* logic() const { return screen->window().findChild<T*>(); }

    void TearDown() override {
        screen.reset();
        AppTest::TearDown();
    }
};

TEST_F(RootScreen, OneMessageBarAtATimeAndOnlyTheCurrentOneClearsTheMessage) {
    open();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    cubit->errSnack(QStringLiteral("Něco se nepovedlo."));
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("messageBar")); }));
    EXPECT_EQ(text(QStringLiteral("messageBarText")), QStringLiteral("Něco se nepovedlo."));
    screen->screenshot("root_message_error");
    auto* bars = logic<ui::MessageBarLogic>();
    ASSERT_TRUE(bars);
    const int first = bars->bar();

    // A new message replaces the bar on screen; the old bar closing later clears nothing.
    cubit->goodSnack(QStringLiteral("Hotovo."));
    EXPECT_TRUE(screen->waitUntil([&] { return text(QStringLiteral("messageBarText")) == "Hotovo."; }));
    bars->closed(first, true);
    EXPECT_TRUE(cubit->state().snack);
    EXPECT_TRUE(visible(QStringLiteral("messageBar")));
    screen->screenshot("root_message_success");

    // The close icon clears the message.
    screen->click(screen->find(QStringLiteral("messageBarClose")));
    EXPECT_TRUE(screen->waitUntil([&] { return !cubit->state().snack; }));
    EXPECT_FALSE(visible(QStringLiteral("messageBar")));

    // A bar whose time runs out clears the message too.
    cubit->goodSnack(QStringLiteral("Krátká zpráva."), std::chrono::milliseconds(300));
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("messageBar")); }));
    EXPECT_TRUE(screen->waitUntil([&] { return !cubit->state().snack; }));
    EXPECT_FALSE(visible(QStringLiteral("messageBar")));
}

TEST_F(RootScreen, TheProgressOverlayShowsTheRoundedPercentageAndKeepsInputFromBelow) {
    open();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    const struct {
        std::optional<double> progress;
        const char* shown;
    } cases[] = {{0.124, "12 %"}, {0.125, "13 %"}, {1.0, "100 %"}, {std::nullopt, "…"}};
    for (const auto& c : cases) {
        cubit->publish({.syncStatus = SyncStatus(QStringLiteral("Stahuji změny"), c.progress)});
        EXPECT_TRUE(screen->waitUntil([&] {
            return visible(QStringLiteral("syncProgressCard")) &&
                   text(QStringLiteral("syncProgressPercent")) == QString::fromUtf8(c.shown);
        }));
        EXPECT_EQ(text(QStringLiteral("syncProgressLabel")), QStringLiteral("Stahuji změny"));
        EXPECT_EQ(text(QStringLiteral("syncProgressPercent")), QString::fromUtf8(c.shown));
        EXPECT_EQ(screen->find(QStringLiteral("syncProgressBar"))->property("indeterminate").toBool(),
                  !c.progress);
    }
    screen->screenshot("root_progress");
    // A press on the help button under the scrim starts no tour.
    screen->click(screen->find(QStringLiteral("helpButton")));
    screen->pause(300); // a bounded wait: no tour may start
    EXPECT_FALSE(visible(QStringLiteral("tourOverlay")));

    cubit->publish({.nullSyncStatus = true});
    EXPECT_TRUE(screen->waitUntil([&] { return !visible(QStringLiteral("syncProgressCard")); }));
}

TEST_F(RootScreen, TheRootFollowsTheLoginAndTheFreshOnboarding) {
    // A fresh onboarding that failed on the login goes back to the login screen.
    open();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    test::settle(); // the boot after the first frame
    cubit->publish(
        {.syncError = true, .syncErrorIsAuth = true, .onboardPending = true, .onboardFresh = true});
    ASSERT_TRUE(screen->waitFor(QStringLiteral("editUsernamePage")));
    EXPECT_EQ(screen->find(QStringLiteral("editUsernamePage"))->property("title").toString(),
              QStringLiteral("Tarvik 2"));
    EXPECT_EQ(text(QStringLiteral("usernameField")), QStringLiteral("ada"));

    // Pending and fresh, offline: the hold screen with its retry and the change of login.
    cubit->publish({.syncError = false, .syncErrorIsAuth = false});
    cubit->publish({.isOffline = true});
    ASSERT_TRUE(screen->waitFor(QStringLiteral("holdScreen")));
    EXPECT_EQ(text(QStringLiteral("holdErrorText")),
              QStringLiteral("Nepodařilo se spojit se serverem. Zkontrolujte připojení a zkuste to znovu."));
    EXPECT_TRUE(visible(QStringLiteral("holdRetry")));
    EXPECT_FALSE(visible(QStringLiteral("holdBusyText")));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("root_hold_offline");

    // While a step runs the error gives way to the busy text.
    cubit->publish({.syncStatus = SyncStatus(QStringLiteral("Kontrola přihlašovacích údajů"))});
    EXPECT_TRUE(screen->waitUntil(
        [&] { return visible(QStringLiteral("holdBusyText")) && !visible(QStringLiteral("holdRetry")); }));
    cubit->publish({.nullSyncStatus = true});
    EXPECT_TRUE(screen->waitUntil(
        [&] { return visible(QStringLiteral("holdRetry")) && !visible(QStringLiteral("holdBusyText")); }));

    // The change of login opens the login page in editing mode.
    screen->click(screen->find(QStringLiteral("holdChangeLogin")));
    screen->waitForPages();
    ASSERT_EQ(screen->pageDepth(), 2);
    QQuickItem* page = screen->topPage();
    EXPECT_EQ(page->property("title").toString(), QStringLiteral("Upravit přihlašovací údaje"));
    EXPECT_EQ(text(QStringLiteral("loginSave")), QStringLiteral("Uložit"));
    EXPECT_FALSE(screen->find(QStringLiteral("loginSave"))->isEnabled()); // nothing changed yet
    EXPECT_TRUE(screen->find(QStringLiteral("loginReset"))->isEnabled());
    EXPECT_FALSE(visible(QStringLiteral("loginVersion")));

    // Unchanged, Escape leaves without a question.
    screen->key(Qt::Key_Escape);
    screen->waitForPages();
    EXPECT_EQ(screen->pageDepth(), 1);

    // With a typed password: Control+Escape does nothing, Escape asks, "no" stays, the cross asks again.
    screen->click(screen->find(QStringLiteral("holdChangeLogin")));
    screen->waitForPages();
    screen->click(screen->find(QStringLiteral("passwordField")));
    screen->type(QStringLiteral("nove"));
    EXPECT_TRUE(screen->find(QStringLiteral("loginSave"))->isEnabled());
    screen->key(Qt::Key_Escape, Qt::ControlModifier);
    screen->pause(300); // a bounded wait: no question may come
    EXPECT_FALSE(screen->find(QStringLiteral("askYesNoDialog")));
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(screen->waitFor(QStringLiteral("askYesNoDialog")));
    EXPECT_EQ(text(QStringLiteral("askNo")), QStringLiteral("Ne, neodcházet."));
    screen->screenshot("login_leave_question");
    screen->click(screen->find(QStringLiteral("askNo")));
    screen->settle();
    EXPECT_EQ(screen->pageDepth(), 2);
    screen->click(screen->find(QStringLiteral("appBarBack")));
    ASSERT_TRUE(screen->waitFor(QStringLiteral("askYes")));
    screen->settle(); // the dialog's opening moves the button
    screen->click(screen->find(QStringLiteral("askYes")));
    EXPECT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1; }));
}

TEST_F(RootScreen, AFailedVerificationKeepsTheEditingPageOpenWithItsStatusLine) {
    // A server that takes the connection and never answers, until it goes away.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort()));
    open();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    screen->openRoute(QStringLiteral("/edit_username/"),
                      {{"username", "ada"}, {"title", "Upravit přihlašovací údaje"}, {"editing", true}});
    screen->click(screen->find(QStringLiteral("passwordField")));
    screen->type(QStringLiteral("jine"));
    EXPECT_FALSE(silent.hasPendingConnections()); // nothing called the server before the save
    QQuickItem* save = screen->find(QStringLiteral("loginSave"));
    screen->click(save);
    // The check runs: the button stays off until it has ended, so a second press starts nothing.
    ASSERT_TRUE(screen->waitUntil([&] { return silent.hasPendingConnections(); }));
    QList<QTcpSocket*> held; // the check's connections, kept open
    while (QTcpSocket* socket = silent.nextPendingConnection())
        held << socket;
    EXPECT_FALSE(save->isEnabled());
    screen->click(save);
    screen->pause(300); // a bounded wait: no second check may start
    EXPECT_FALSE(silent.hasPendingConnections());
    while (QTcpSocket* socket = silent.nextPendingConnection())
        held << socket;
    for (QTcpSocket* socket : held)
        socket->abort();
    silent.close();
    ASSERT_TRUE(screen->waitUntil([&] { return save->isEnabled(); }));
    test::settle();
    EXPECT_EQ(screen->pageDepth(), 2);
    EXPECT_EQ(text(QStringLiteral("loginStatusText")),
              QStringLiteral("Nepodařilo se spojit se serverem. Zkontrolujte připojení a zkuste to znovu."));
    EXPECT_EQ(cubit->state().password, DB::hashPassword("heslo")); // the stored login is unchanged
    screen->screenshot("login_editing_offline");
}

TEST_F(RootScreen, TheHelpButtonToursTheOpenTabAndEveryEndingIsReported) {
    open([](AppState& s) { s.autoCheckVersions = true; });
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    ui::TourScope* scope =
        screen->engine().singletonInstance<ui::Tours*>(qmlTypeId("Tarvik.Tour", 1, 0, "Tours"))->root();
    QList<ui::TourScope::End> ends;
    const QObject listening;
    QObject::connect(scope, &ui::TourScope::ended, &listening, [&](ui::TourScope::End how) { ends << how; });

    // The report tab: its first step, then its own controls, which are not on screen yet.
    screen->click(screen->find(QStringLiteral("tabVykaz")));
    screen->settle();
    EXPECT_EQ(cubit->state().navSelected, 3);
    EXPECT_EQ(screen->find(QStringLiteral("homePage")) ? cubit->state().navSelected : -1, 3);
    screen->click(screen->find(QStringLiteral("helpButton")));
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("tourOverlay")); }));
    EXPECT_EQ(scope->stepKey(), ui::help_keys::p3_vykaz_icon);
    EXPECT_EQ(scope->stepCount(), 6);
    EXPECT_EQ(text(QStringLiteral("tourBubbleText")), QStringLiteral("Nyní je otevřen panel Výkaz."));
    screen->screenshot("tour_tab_vykaz");

    // Another tour replaces the running one, which reports its end.
    scope->start(ui::firstTourKeys());
    EXPECT_EQ(ends, (QList<ui::TourScope::End>{ui::TourScope::End::Replaced}));
    screen->click(screen->find(QStringLiteral("tourNext")));
    screen->click(screen->find(QStringLiteral("tourNext")));
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_EQ(ends.last(), ui::TourScope::End::Finished);

    // The cards tab: its first step, the search field and the list, whose bubble tells why it is
    // empty; no card, so no first-card step.
    screen->click(screen->find(QStringLiteral("tabKarty")));
    screen->settle();
    screen->click(screen->find(QStringLiteral("helpButton")));
    EXPECT_TRUE(screen->waitUntil([&] { return scope->stepKey() == ui::help_keys::p0_seznam_karet_icon; }));
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_EQ(scope->stepKey(), ui::help_keys::p0_search_bar);
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_EQ(scope->stepKey(), ui::help_keys::p0_seznam_karet);
    EXPECT_TRUE(text(QStringLiteral("tourBubbleText")).endsWith(u"protože je databáze prázdná."));
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_FALSE(scope->active());
    EXPECT_EQ(ends.last(), ui::TourScope::End::Finished);

    // The planner tab on a day without reminders: four steps, ending at the new reminder's button.
    screen->click(screen->find(QStringLiteral("tabPlanovac")));
    screen->settle();
    screen->click(screen->find(QStringLiteral("helpButton")));
    EXPECT_TRUE(screen->waitUntil([&] { return scope->stepKey() == ui::help_keys::p1_planovac_icon; }));
    for (const QString& key :
         {ui::help_keys::p1_calendar, ui::help_keys::p1_seznam_pozn, ui::help_keys::p1_float_pozn}) {
        screen->click(screen->find(QStringLiteral("tourNext")));
        EXPECT_EQ(scope->stepKey(), key);
    }
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_FALSE(scope->active());
    EXPECT_EQ(ends.last(), ui::TourScope::End::Finished);

    // A tour whose screen goes away ends too.
    screen->click(screen->find(QStringLiteral("helpButton")));
    ASSERT_TRUE(screen->waitUntil([&] { return scope->active(); }));
    cubit->publish({.onboardPending = true, .onboardFresh = true});
    ASSERT_TRUE(screen->waitFor(QStringLiteral("holdScreen")));
    EXPECT_FALSE(scope->active());
    EXPECT_EQ(ends.last(), ui::TourScope::End::Gone);
}

TEST_F(RootScreen, TheFirstTourEndsAtAHiddenHelpButtonAndStartsThePeriodicCheck) {
    open([](AppState& s) {
        s.firstHelpShown = false;
        s.showHelpIcon = false;
    });
    ASSERT_TRUE(screen->waitFor(QStringLiteral("simpleDialogOk")));
    EXPECT_FALSE(cubit->checkTimerRunning());
    screen->click(screen->find(QStringLiteral("simpleDialogOk")));
    ASSERT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("tourOverlay")); }));
    EXPECT_TRUE(cubit->state().firstHelpShown);
    screen->click(screen->find(QStringLiteral("tourNext")));
    screen->click(screen->find(QStringLiteral("tourNext")));
    EXPECT_TRUE(screen->waitUntil([&] { return !visible(QStringLiteral("tourOverlay")); }));
    EXPECT_TRUE(cubit->checkTimerRunning());
}

TEST_F(RootScreen, ANewHomeScreenOpensOnItsFirstTabAndANarrowWindowIsClippedAt320) {
    open([](AppState& s) { s.navSelected = 2; }, 300, 600);
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    EXPECT_EQ(cubit->state().navSelected, 0);
    EXPECT_EQ(screen->find(QStringLiteral("homeTabs"))->property("currentIndex").toInt(), 0);
    EXPECT_EQ(screen->find(QStringLiteral("homePage"))->width(), 320);
    screen->screenshot("root_home_300");
    screen->resize(800, 600);
    EXPECT_EQ(screen->find(QStringLiteral("homePage"))->width(), 800);
}

TEST_F(RootScreen, TheSyncButtonShowsTheStateOfSynchronisation) {
    open();
    ASSERT_TRUE(screen->waitFor(QStringLiteral("homePage")));
    QQuickItem* button = screen->find(QStringLiteral("syncStatusButton"));
    cubit->publish({.isOffline = true, .hasUnsyncedOps = true});
    EXPECT_TRUE(screen->waitUntil([&] { return button->property("iconName").toString() == "cloud_off"; }));
    EXPECT_EQ(button->property("tooltip").toString(),
              QStringLiteral("Offline — neodeslané změny čekají na připojení."));
    cubit->publish({.isSyncing = true});
    EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("syncSpinner")); }));
    EXPECT_EQ(button->property("iconName").toString(), QString());
    EXPECT_TRUE(visible(QStringLiteral("syncSpinner")));
    EXPECT_EQ(button->property("tooltip").toString(), QStringLiteral("Synchronizuji…"));
    screen->settle(); // past the spinner's fade-in, as a person sees it
    screen->screenshot("root_home_syncing");
}

} // namespace
