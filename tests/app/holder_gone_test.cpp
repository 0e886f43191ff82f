// A holder destroyed while one of its operations waits: the operation ends without touching it and
// goes no further.
#include "app/spawn.h"

#include "app_fixture.h"

using test::run;
using test::settle;

namespace {

class HolderGoneTest : public test::AppTest {
protected:
    std::shared_ptr<test::FakeServer> server = std::make_shared<test::FakeServer>();

    void SetUp() override {
        AppTest::SetUp();
        // The stored login matches the start state each case builds, so the final check shows that
        // no operation replaced it.
        run(DB::saveCredentials(QStringLiteral("ada"), QStringLiteral("heslo")));
        server->answers[QStringLiteral("check_versions")] =
            remote::XmlRpcStruct{{QStringLiteral("LastTO"), qint64(0)}, {QStringLiteral("seq"), qint64(0)}};
    }
};

TEST_F(HolderGoneTest, AnOperationWhoseHolderWentMeanwhileEndsThere) {
    const remote::XmlRpcValue rows = remote::XmlRpcStruct{{"row_count", 1}, {"column_count", 1}};
    struct Case {
        const char* what;
        bool onboardPending;
        QString goneAt; // a server method, or the engine's "push" or "hasLocalUserData"
        std::function<void(AppCubit&)> start;
        QStringList calls; // every server call made
    };
    const std::vector<Case> cases = {
        {"a run, during the version check",
         false,
         "check_versions",
         [](AppCubit& c) { app::spawn(c.autoSync({.userTriggered = true}), QStringLiteral("autoSync")); },
         {"check_versions"}},
        {"the manual version check",
         false,
         "check_versions",
         [](AppCubit& c) { app::spawn(c.checkVersions(), QStringLiteral("checkVersions")); },
         {"check_versions"}},
        {"a background onboarding, during the look at the local data",
         true,
         "hasLocalUserData",
         [](AppCubit& c) { app::spawn(c.boot(), QStringLiteral("boot")); },
         {"ping"}},
        {"a switch of user, during the push of the old user's data",
         false,
         "push",
         [](AppCubit& c) { app::spawn(c.changeCredentials("bob", "heslo"), QStringLiteral("change")); },
         {}},
        {"a switch of user, during the check of the new login",
         false,
         "ping",
         [](AppCubit& c) { app::spawn(c.changeCredentials("bob", "heslo"), QStringLiteral("change")); },
         {"ping"}},
        {"a password reset",
         false,
         "pw_reset_trigger",
         [](AppCubit& c) { app::spawn(c.resetPW("ada"), QStringLiteral("resetPW")); },
         {"pw_reset_trigger"}},
        {"a send",
         false,
         "generate_souhrn_unpickled",
         [rows](AppCubit& c) { app::spawn(c.sendSouhrn(rows), QStringLiteral("sendSouhrn")); },
         {"generate_souhrn_unpickled"}},
        {"the catalogue download",
         false,
         "get_TOS",
         [](AppCubit& c) { app::spawn(c.downTOS(0), QStringLiteral("downTOS")); },
         {"get_TOS"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        server->calls.clear();
        // Resets the test's own holder exactly when the case's point is reached, so the holder is
        // destroyed while its spawned operation is suspended there. That operation must then end
        // without using it.
        const auto goneAt = [this, &k](const QString& call) {
            if (call == k.goneAt)
                cubit.reset();
        };
        // One hook serves server calls and the engine's two local steps, so a case can choose
        // either kind of point.
        server->beforeAnswer = goneAt;
        engine->beforePush = [goneAt] { goneAt(QStringLiteral("push")); };
        engine->beforeLocalData = [goneAt] { goneAt(QStringLiteral("hasLocalUserData")); };
        AppState start = startState({{"Username", "ada"}, {"PassSha512", DB::hashPassword("heslo")}});
        start.onboardPending = k.onboardPending;
        // Each case needs a fresh holder, because the previous case destroyed its own.
        cubit = std::make_unique<AppCubit>(std::move(start), engine, server);
        settle();

        // Read before the operation starts, so the last check can show that the value stayed as it
        // was.
        const std::optional<QString> checkedAt = run(DB::getOption(QStringLiteral("TOSCheckTime")));
        k.start(*cubit);
        settle();
        // Confirms the hook fired. The call list then shows that nothing was called after the
        // holder went: the user switch that ends at push makes no server call at all.
        EXPECT_FALSE(cubit);
        EXPECT_EQ(server->calls, k.calls);
        // An operation that ends because its holder is gone writes nothing to the journal.
        EXPECT_EQ(journal(), QStringList());
        EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), QStringLiteral("ada"));
        EXPECT_EQ(run(DB::getOption(QStringLiteral("TOSCheckTime"))), checkedAt); // a live holder's only
    }
}

} // namespace
