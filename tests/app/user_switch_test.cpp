// A change of login: the old user's data are pushed, the new login verified, and then the old user's
// rows give way to the new login in one transaction; an interrupted switch leaves the old login with
// all its rows or the new one with none of them.
#include "switch_fixture.h"

#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <sqlite3.h>

using test::Devserver;
using test::run;
using test::settle;

namespace {

class UserSwitchTest : public test::SwitchTest {
protected:
    // The texts of the operations the server holds for a user.
    static QString serverLog(const QString& user) {
        const remote::Credentials who = Devserver::login(user, QStringLiteral("heslo"));
        remote::XmlRpcStruct params{{"device_id", "c_00000000000000aa"}, {"since_seq", 0}, {"limit", 10000}};
        const remote::XmlRpcValue answer =
            run(Devserver::channel().call(who, "sync_pull", std::move(params)));
        QString texts;
        for (const remote::XmlRpcValue& op : answer.asStruct().at(u"ops").asList())
            texts += op.asString();
        return texts;
    }

    // Fails the commit numbered `failAt` (from 1) on the database thread; 0 removes the hook.
    void failCommit(int failAt) {
        struct Hook {
            int count = 0;
            int failAt = 0;
        };
        static Hook hook;
        hook = Hook{0, failAt};
        onDb([failAt](db::Sql& sql) {
            if (failAt == 0) {
                sqlite3_commit_hook(sql.handle(), nullptr, nullptr);
                return;
            }
            sqlite3_commit_hook(
                sql.handle(), [](void*) { return ++hook.count == hook.failAt ? 1 : 0; }, nullptr);
        });
    }

    void goOffline() {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
    }
};

TEST_F(UserSwitchTest, TheOldUsersDataGoToTheServerAndGiveWayToTheNewLogin) {
    // As with an SQLite built without overwriting deleted content, which is the default of the library.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("PRAGMA secure_delete = 0")); });
    seedAda();
    AppCubit& c =
        *(cubit = std::make_unique<AppCubit>(loggedIn("ada"), AppEngine::program(Devserver::channel()),
                                             AppServer::program(Devserver::channel())));
    settle();
    const int revision = c.dataRevision();
    EXPECT_TRUE(fileHolds(cardName));
    EXPECT_TRUE(fileHolds(deletedName));

    EXPECT_TRUE(run(c.changeCredentials("bob", "heslo")));
    EXPECT_FALSE(stored().onboarded); // until the new login's onboarding has run
    EXPECT_EQ(state().username, QStringLiteral("bob"));
    EXPECT_EQ(state().password, DB::hashPassword("heslo"));
    EXPECT_TRUE(state().onboardPending);
    EXPECT_TRUE(state().onboardFresh);
    EXPECT_EQ(state().syncStatus, SyncStatus("Kontrola přihlašovacích údajů"));
    EXPECT_EQ(c.loginMessage(), QStringLiteral("Přihlášeno jako \"bob\"."));
    settle();
    EXPECT_EQ(c.allKartyCount(), 0);
    EXPECT_EQ(c.objednavky()->count(), 0);
    // Reloaded after the switch, and again once the new login's onboarding has ended.
    EXPECT_EQ(c.dataRevision(), revision + 2);
    EXPECT_FALSE(state().onboardPending);
    EXPECT_TRUE(stored().onboarded);

    EXPECT_TRUE(serverLog("ada").contains(QString::fromLatin1(cardName)));
    const Stored s = stored();
    EXPECT_EQ(s.username, "bob");
    expectOldOrNew("bob");
    EXPECT_EQ(run(DB::getOption("PassSha512")), DB::hashPassword("heslo"));
    // Nothing of the old user is left readable in the file, not even of what was deleted long ago.
    EXPECT_FALSE(fileHolds(cardName));
    EXPECT_FALSE(fileHolds(deletedName));
    EXPECT_FALSE(fileHolds("zavolat"));
}

TEST_F(UserSwitchTest, TheSameUserWithANewPasswordKeepsEverything) {
    seedAda();
    AppState s = loggedIn("ada");
    s.password = DB::hashPassword("stare");
    AppCubit& c = makeCubit(s);
    EXPECT_TRUE(run(c.changeCredentials("ada", "heslo")));
    settle();
    EXPECT_EQ(engine->pushes, 0);
    EXPECT_EQ(state().password, DB::hashPassword("heslo"));
    EXPECT_FALSE(state().onboardPending);
    EXPECT_EQ(run(DB::getOption("PassSha512")), DB::hashPassword("heslo"));
    expectOldOrNew("bob");
}

TEST_F(UserSwitchTest, ARefusedSwitchKeepsTheOldLoginAndItsData) {
    seedAda();
    keepPristine();
    struct Case {
        const char* what;
        std::exception_ptr pushFailure;
        QString password;
        bool offlineAtPing;
        QString bar;
        SyncOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"the old data cannot be pushed offline",
         std::make_exception_ptr(remote::ConnectionError("refused")),
         "heslo",
         false,
         "Nelze přepnout uživatele: data stávajícího uživatele nebyla odeslána (jste offline?). Zkuste to "
         "znovu "
         "online.",
         {}},
        {"the server refuses the old login",
         std::make_exception_ptr(remote::Fault(1001, "login")),
         "heslo",
         false,
         "Nelze přepnout uživatele: data stávajícího uživatele se nepodařilo odeslat (přihlašovací údaje).",
         {}},
        {"the new password is wrong", nullptr, "spatne", false, "", {.error = true, .authError = true}},
        {"the new login cannot be checked offline", nullptr, "heslo", true, "", {.offline = true}},
    };
    for (const Case& k : cases) {
        openCopy();
        serverUrl = Devserver::url();
        engine = std::make_shared<test::FakeEngine>();
        engine->pushFailure = k.pushFailure;
        // The push is the engine's: only the check of the new login reaches the server.
        if (k.offlineAtPing)
            goOffline();
        AppCubit& c = makeCubit(loggedIn("ada"));
        EXPECT_FALSE(run(c.changeCredentials("bob", k.password))) << k.what;
        settle();
        EXPECT_EQ(engine->pushes, 1) << k.what;
        EXPECT_EQ(engine->pushedAs, remote::Credentials("ada", DB::hashPassword("heslo"))) << k.what;
        EXPECT_EQ(state().snack ? state().snack->text() : QString(), k.bar) << k.what;
        EXPECT_EQ(state().isOffline, k.outcome.offline) << k.what;
        EXPECT_EQ(state().syncError, k.outcome.error) << k.what;
        EXPECT_EQ(state().syncErrorIsAuth, k.outcome.authError) << k.what;
        EXPECT_EQ(state().username, QStringLiteral("ada")) << k.what;
        EXPECT_FALSE(state().onboardPending) << k.what;
        EXPECT_EQ(stored().username, "ada") << k.what;
        expectOldOrNew("bob");
    }
}

TEST_F(UserSwitchTest, ASwitchFailingAtAnyCommitLeavesTheOldOrTheNewLoginWhole) {
    seedAda();
    keepPristine();
    bool reachedTheEnd = false;
    int failedBefore = 0;
    for (int failAt = 1; !reachedTheEnd && failAt < 20; ++failAt) {
        SCOPED_TRACE(failAt);
        openCopy();
        engine = std::make_shared<test::FakeEngine>();
        AppCubit& c = makeCubit(loggedIn("ada"));
        failCommit(failAt);
        bool switched = false;
        try {
            switched = run(c.changeCredentials("bob", "heslo"));
        } catch (const db::DbError&) {
        }
        settle();
        failCommit(0);
        reachedTheEnd = switched;
        failedBefore += switched ? 0 : 1;
        expectOldOrNew("bob");
        EXPECT_EQ(state().username == QStringLiteral("bob"), stored().username == "bob");
        EXPECT_EQ(state().onboardPending, switched);
    }
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_GE(failedBefore, 1); // at least the switch's own transaction failed once
}

TEST_F(UserSwitchTest, AFailureAfterTheSwitchLeavesTheNewLoginWithoutOldRows) {
    seedAda();
    AppCubit& c = makeCubit(loggedIn("ada"));
    // The panels' reload after the switch fails.
    engine->beforePush = [this] {
        engine->unpushedFailure = std::make_exception_ptr(std::runtime_error("reload failed"));
    };
    EXPECT_TRUE(run(c.changeCredentials("bob", "heslo")));
    settle();
    expectOldOrNew("bob");
    EXPECT_EQ(stored().username, "bob");
    ASSERT_FALSE(journal().isEmpty());
    EXPECT_TRUE(journal().back().contains("reload failed"));
}

TEST_F(UserSwitchTest, ASwitchWaitsForARunningSynchronisation) {
    seedAda();
    AppCubit& c = makeCubit(loggedIn("ada"));
    std::optional<SyncLane::Pass> running = c.lane().tryEnter();
    ASSERT_TRUE(running);
    QSignalSpy finished(&c, &AppCubit::credentialsChangeFinished);
    c.startChangeCredentials("bob", "heslo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.lane().waiting() == 1; }, 20000));
    EXPECT_EQ(engine->pushes, 0);
    EXPECT_EQ(finished.count(), 0);
    running.reset();
    settle();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_EQ(engine->pushes, 1);
    EXPECT_EQ(stored().username, "bob");
    EXPECT_FALSE(c.lane().busy());
}

// The switch in another process, killed at each step: at the push, after it, at every commit, and
// once the switch has committed. Each restart finds the old login whole or the new one without rows.
TEST_F(UserSwitchTest, ASwitchKilledAtAnyStepLeavesTheOldOrTheNewLoginWhole) {
    seedAda();
    keepPristine();
    const auto runHelper = [this](const QString& killAt) {
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(QStringLiteral(USER_SWITCH_HELPER), {path, Devserver::url().toString(), killAt});
        EXPECT_TRUE(helper.waitForStarted());
        EXPECT_TRUE(helper.waitForFinished(60000));
        const QByteArray out = helper.readAllStandardOutput();
        const bool killed = helper.exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(killed || out.contains("switched")) << killAt.toStdString() << ": " << out.toStdString();
        return killed;
    };
    QStringList points = {"push", "pushed", "switched"};
    for (int commit = 1; commit < 20; ++commit)
        points << QStringLiteral("commit:%1").arg(commit);
    bool reachedTheEnd = false;
    QStringList killedAt;
    for (const QString& point : points) {
        SCOPED_TRACE(point.toStdString());
        openCopy();
        DB::useDatabase(nullptr);
        const bool killed = runHelper(point);
        if (killed)
            killedAt << point;
        DB::useDatabase(DB::openAt(path)); // a restart: the first open rolls back what was cut off
        expectOldOrNew("bob");
        if (point == "switched") {
            EXPECT_EQ(stored().username, "bob");
        }
        if (point.startsWith("commit:") && !killed) {
            reachedTheEnd = true;
            EXPECT_EQ(stored().username, "bob");
            break;
        }
    }
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_EQ(killedAt.mid(0, 5), (QStringList{"push", "pushed", "switched", "commit:1", "commit:2"}));
}

} // namespace
