// The holder's server operations against the stand-in server: the three sends, the password reset and
// the change of login.
#include "app/net_error.h"
#include "app/root_error.h"
#include "app/user_switch.h"

#include "app_fixture.h"
#include "core/remote/devserver_fixture.h"

#include <QFile>
#include <QTcpServer>

using test::Devserver;
using test::run;
using test::settle;

namespace {

// The holder must show this exact text when the server cannot be reached. The unreachable case of
// the failed-send test compares against it character for character.
const QString kOffline =
    QStringLiteral("Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k internetu "
                   "a zkuste to znovu za několik minut.");

// Runs holders against the development server over HTTPS instead of the base fixture's default
// address, on top of the base fixture's fresh database.
class AppRemoteTest : public test::AppTest {
protected:
    // makeCubit reads serverUrl when it builds a holder, so serverUrl must point at the
    // development server before any test calls makeCubit.
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        // GTEST_SKIP returns from SetUp, so neither the base setup nor the test body runs in a
        // build without this flag.
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        AppTest::SetUp();
        serverUrl = Devserver::url();
    }

    // A state logged in as `user` with its right password (or another one).
    static AppState loggedIn(const QString& user, const QString& password = QStringLiteral("heslo")) {
        // The password is stored as its digest under PassSha512, the key that fromMap reads. The
        // wrong-password case relies on a different password producing a digest that the server
        // rejects.
        return startState({{"Username", user}, {"PassSha512", DB::hashPassword(password)}});
    }
    void storeLogin(const QString& user, const QString& password = QStringLiteral("heslo")) {
        run(DB::saveCredentials(user, password));
    }

    // Points the holders made from now on at a loopback port where nothing listens.
    void goOffline() {
        // listen without a port lets the system pick a free loopback port. Closing it at once
        // leaves a port where nothing listens, so a connection to it is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        // Only the address changes. A holder already made keeps its server, which is why goOffline
        // is called before makeCubit.
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
    }

    // The last logged call of a method made with these credentials.
    static std::optional<nlohmann::json> lastCall(const QString& method, const QString& user) {
        // Devserver::calls() returns the log in order, so keeping the last match gives the most
        // recent call. params[0] holds the credentials, and params[0][0] is the user name.
        std::optional<nlohmann::json> last;
        for (const nlohmann::json& line : Devserver::calls())
            if (line.at("method") == method.toStdString() && line.at("params")[0][0] == user.toStdString())
                last = line;
        return last;
    }

    // An unsent order of a new card, with its export.
    db::ObjednavkaExport exportOf(const QString& jmeno) {
        // Each call adds its own card and catalogue entry, so orders from separate calls never
        // share a card. The order is saved and read back through getObjednavky before it is
        // exported, so the export comes from the stored row.
        const qint64 idKarty = addKarta(jmeno);
        const Objednavka o = order(idKarty, addKatalog(), *run(DB::getVelkoobchod(1)), "2024-05-02", 5980);
        const qint64 id = run(DB::saveObjednavka(o));
        const QList<Objednavka> saved = run(DB::getObjednavky(db::ObjednavkyQuery{.ids = QList<qint64>{id}}));
        return run(DB::exportObjednavka(saved.at(0)));
    }

    // With no bar shown, the text is empty and the kind is Plain, so checks need no test for
    // presence first.
    QString snackText() const {
        return state().snack ? state().snack->text() : QString();
    }
    Snack::Kind snackKind() const {
        return state().snack ? state().snack->kind() : Snack::Kind::Plain;
    }
};

// Both sends share one holder. snackDone runs after each case, so the next case sees only its own
// bar.
TEST_F(AppRemoteTest, EachSendReachesTheServerAndReportsSuccess) {
    AppCubit& c = makeCubit(loggedIn("ada"));
    const remote::XmlRpcValue rows = remote::XmlRpcStruct{{"row_count", 1}, {"column_count", 1}};
    struct Case {
        QString method;
        QString member;
        std::function<QCoro::Task<void>()> send;
        QString success;
    };
    // Each case gives the server method, the member the data must arrive under, the call that
    // sends it and its exact success text.
    const std::vector<Case> cases = {
        {"generate_souhrn_unpickled", "SouhrnDataUnpickled", [&] { return c.sendSouhrn(rows); },
         "Souhrn zboží úspěšně odeslán. Do několika minut Vám přijde na mail."},
        {"generate_vypis_unpickled", "VypisDataV2Unpickled", [&] { return c.sendVykaz(rows); },
         "Výkaz úspěšně odeslán. Do několika minut Vám přijde na mail."},
    };
    for (const Case& k : cases) {
        run(k.send());
        EXPECT_EQ(snackKind(), Snack::Kind::GoodSnack) << k.method.toStdString();
        EXPECT_EQ(snackText(), k.success);
        const std::optional<nlohmann::json> call = lastCall(k.method, "ada");
        ASSERT_TRUE(call) << k.method.toStdString();
        // params[1] is the struct sent after the credentials. It must carry the rows unchanged and
        // the version "2.0.0" that the state was made with.
        const nlohmann::json& sent = call->at("params")[1];
        EXPECT_EQ(sent.at(k.member.toStdString()).at("row_count"), 1);
        EXPECT_EQ(sent.at("Tarvik2Version"), "2.0.0");
        c.snackDone();
    }
    EXPECT_TRUE(journal().isEmpty());
}

// confirm runs inside sendObjeds and records the bar shown at that moment. The good bar must
// appear only after confirm, never while confirming.
TEST_F(AppRemoteTest, SentOrdersAreReportedOnlyAfterTheirConfirmation) {
    AppCubit& c = makeCubit(loggedIn("ada"));
    const db::ObjednavkaExport sent = exportOf("Potraviny U Ady");
    std::optional<Snack> barWhileConfirming;
    auto confirm = [&]() -> QCoro::Task<void> {
        // value_or makes sure a missing bar is recorded too, so barWhileConfirming is set whenever
        // confirm ran.
        barWhileConfirming = state().snack.value_or(Snack());
        co_return;
    };
    run(c.sendObjeds({sent}, confirm));
    ASSERT_TRUE(barWhileConfirming);
    EXPECT_NE(barWhileConfirming->kind(), Snack::Kind::GoodSnack);
    EXPECT_EQ(snackKind(), Snack::Kind::GoodSnack);
    EXPECT_EQ(snackText(), "Úspěšně odesláno!");

    const std::optional<nlohmann::json> call = lastCall("confirm_OBJED", "ada");
    ASSERT_TRUE(call);
    // The server must receive exactly one order, carrying exportOf's card name and price 5980 and
    // an empty zbozi_mnozstvi array.
    const nlohmann::json& orders = call->at("params")[1].at("Objednavky");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("objed_header").at("jmeno"), "Potraviny U Ady");
    EXPECT_EQ(orders[0].at("objed_header").at("cena"), 5980);
    EXPECT_EQ(orders[0].at("zbozi_mnozstvi"), nlohmann::json::array());
}

// For each failure the send must not confirm, must show an error bar with the expected text and
// must journal exactly the expected line. A rejected call journals the method and the fault
// number; an unreachable server journals nothing.
TEST_F(AppRemoteTest, AFailedSendShowsWhyAndJournalsNoCustomerData) {
    struct Case {
        const char* what;
        AppState state;
        bool offline;
        QString message;
        QString journal; // "" when nothing is journaled
    };
    const std::vector<Case> cases = {
        {"no right to send", loggedIn("host"), false, "K této akci nemáte oprávnění.",
         "NetError: K této akci nemáte oprávnění.\nconfirm_OBJED: fault 1008"},
        {"a wrong password", loggedIn("ada", "jine"), false,
         "Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit přihlašovací údaje), že "
         "jsou "
         "údaje zadány správně.",
         "NetError: Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit přihlašovací "
         "údaje), "
         "že jsou údaje zadány správně.\nconfirm_OBJED: fault 1001"},
        {"the server unreachable", loggedIn("ada"), true, kOffline, ""},
    };
    const db::ObjednavkaExport order = exportOf("Trafika Tajná");
    for (const Case& k : cases) {
        // The journal is flushed before each case, so the journal check sees only lines from this
        // case's send.
        run(DB::flushJournal(std::nullopt));
        if (k.offline)
            goOffline();
        // A new holder is built for each case so that it takes this case's state and the address
        // goOffline may just have set.
        AppCubit& c = makeCubit(k.state);
        bool confirmed = false;
        auto confirm = [&]() -> QCoro::Task<void> {
            confirmed = true;
            co_return;
        };
        run(c.sendObjeds({order}, confirm));
        // settle lets tasks spawned by the send, such as journal writes, finish before the journal
        // is read.
        settle();
        EXPECT_FALSE(confirmed) << k.what;
        EXPECT_EQ(snackKind(), Snack::Kind::ErrSnack) << k.what;
        EXPECT_EQ(snackText(), k.message) << k.what;
        EXPECT_EQ(journal(), k.journal.isEmpty() ? QStringList() : QStringList{k.journal}) << k.what;
        // Restores the development server address, so a case after an offline one reaches the
        // server again.
        serverUrl = Devserver::url();
    }
}

// The server accepts the orders, but marking them locally fails. The bar must say they were sent,
// and the single journal line must give the reason without the card name. The last check confirms
// that the server did get the call.
TEST_F(AppRemoteTest, OrdersSentButNotConfirmedHereSaySo) {
    AppCubit& c = makeCubit(loggedIn("ada"));
    const db::ObjednavkaExport order = exportOf("Drogerie Diskrétní");
    auto failingConfirm = []() -> QCoro::Task<void> {
        throw db::DbError(19, QStringLiteral("Nelze potvrdit objednávky: database is locked"));
        // co_return makes the lambda a coroutine, so the exception is stored in the task and
        // rethrown when sendObjeds awaits it.
        co_return;
    };
    run(c.sendObjeds({order}, failingConfirm));
    settle();
    EXPECT_EQ(snackKind(), Snack::Kind::ErrSnack);
    EXPECT_EQ(snackText(),
              "Objednávky byly odeslány, ale nepodařilo se je označit jako odeslané. Označte je prosím "
              "tlačítkem Potvrdit.");
    const QStringList lines = journal();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("sendObjeds: the orders were sent, but confirming them failed:\n"))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains("Diskrétní"));
    EXPECT_TRUE(lastCall("confirm_OBJED", "ada"));
}

// When the error is an XmlRpcError, the user still sees its text, but the journal records only the
// method and the words "protocol error", because that text can quote values that were sent.
TEST(SendError, AnInternalErrorKeepsTheSentDataOutOfTheJournal) {
    const auto error = std::make_exception_ptr(
        remote::XmlRpcError(QStringLiteral("No encoder to encode the value ['Potraviny U Ady', None]")));
    const app::NetError failure = app::describeSendError(error, QStringLiteral("confirm_OBJED"));
    EXPECT_EQ(failure.message, "Došlo k chybě. No encoder to encode the value ['Potraviny U Ady', None]");
    ASSERT_TRUE(failure.journal);
    EXPECT_FALSE(failure.journal->contains("Ady"));
    EXPECT_EQ(*failure.journal,
              "NetError: confirm_OBJED: protocol error (its text is not kept: it may quote the data sent)");
}

// An unknown user name gets an error text. A known one gets a good bar that lasts 16 seconds. The
// password slot of the credentials sent, params[0][1], is empty.
TEST_F(AppRemoteTest, APasswordResetForAnUnknownUserSaysSo) {
    AppCubit& c = makeCubit();
    run(c.resetPW("nikdo"));
    EXPECT_EQ(snackText(), "Neplatné uživatelské jméno.");
    run(c.resetPW("ada"));
    EXPECT_EQ(snackKind(), Snack::Kind::GoodSnack);
    EXPECT_EQ(snackText(), "Úspěch! Pro reset hesla pokračujte podle pokynů v e-mailu.");
    EXPECT_EQ(state().snack->duration(), std::chrono::seconds(16));
    ASSERT_TRUE(lastCall("pw_reset_trigger", "ada"));
    EXPECT_EQ(lastCall("pw_reset_trigger", "ada")->at("params")[0][1], "");
}

// Points the emergency server at the development server, then opens the database at the temporary
// folder itself, so journal writes fail and the root handler has to send the report instead. The
// holder is made, settled and destroyed first, so none of its tasks are still running when the
// database is swapped.
TEST_F(AppRemoteTest, TheRootHandlerSendsWhatItCannotJournal) {
    app::useEmergencyServer(AppServer::program(Devserver::channel()));
    makeCubit();
    settle();
    cubit.reset();
    // A database that cannot be opened: a folder where the file should be.
    DB::useDatabase(DB::openAt(dir.path()));
    // The current time in milliseconds makes the marker unique, so reports left in the server log
    // by earlier runs cannot match, even though the search covers the whole log.
    const QString marker = QStringLiteral("chyba %1").arg(QDateTime::currentMSecsSinceEpoch());
    app::reportRootError(std::make_exception_ptr(std::runtime_error(marker.toStdString())),
                         QStringLiteral("test"));
    settle();
    const std::optional<nlohmann::json> call = lastCall("send_bugreport", "No-Username");
    ASSERT_TRUE(call);
    const std::string report = call->at("params")[1].at("BugReport");
    EXPECT_TRUE(QString::fromStdString(report).startsWith(
        "EMERGENCY - Failed to write to DB journal:\nJournal Error: "));
    EXPECT_TRUE(QString::fromStdString(report).contains(
        "Original Error:\nUncaught error in root zone:\nError: " + marker));
    // With no user logged in, the report is sent under "No-Username", which is how lastCall finds
    // it.
    EXPECT_EQ(call->at("params")[1].at("ClientVersions").at("Username"), "No-Username");

    // The same error again is not sent again in this run; another one is.
    const auto sentWith = [](const QString& text) {
        int n = 0;
        for (const nlohmann::json& line : Devserver::calls())
            if (line.at("method") == "send_bugreport" && QString::fromStdString(line.dump()).contains(text))
                ++n;
        return n;
    };
    app::reportRootError(std::make_exception_ptr(std::runtime_error(marker.toStdString())),
                         QStringLiteral("test"));
    const QString other = marker + QStringLiteral(" jiná");
    app::reportRootError(std::make_exception_ptr(std::runtime_error(other.toStdString())),
                         QStringLiteral("test"));
    settle();
    // The repeated error is sent only once, its first report, while the different error is sent
    // once.
    EXPECT_EQ(sentWith(marker + QStringLiteral("\\nStackTrace")), 1);
    EXPECT_EQ(sentWith(other), 1);
    // Clears the emergency server and reopens the database at path, so later tests start with a
    // working journal.
    app::useEmergencyServer(nullptr);
    DB::useDatabase(DB::openAt(path));
}

} // namespace
