// The synchronisation run and onboarding against the stand-in server: the calls each makes, in order,
// and the tables and flags they leave.
#include "core/misc/app_version.h"

#include "cycle_fixture.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <set>

using namespace std::chrono_literals;
using test::run;
using test::settle;

namespace {

// Bar expected when an onboarding completes, except the first one after a switch of user.
const QString kDone = QStringLiteral("Aplikace byla úspěšně aktualizována.");
// Status shown while the credential check is held on screen.
const QString kCheck = QStringLiteral("Kontrola přihlašovacích údajů");

// Runs the program against a server process started per test; calls(user) lists the calls made
// under that user's login.
class CycleDevserverTest : public test::DevserverCycleTest {
protected:
    // A card as the program before the operation log left it: a row, no operation, no identifier.
    void addOldKarta(const QString& jmeno) {
        addKarta(jmeno);
        // Removing the operation log, the identifiers and every Sync option makes the row look
        // written before the operation log existed.
        onDb([](db::Sql& sql) {
            sql.exec(QStringLiteral("DELETE FROM sync_oplog; DELETE FROM sync_gid; "
                                    "DELETE FROM options WHERE nazev LIKE 'Sync%'"));
        });
    }
    QStringList kartaNames() {
        return onDb([](db::Sql& sql) {
            QStringList names;
            for (const auto& row : sql.select(QStringLiteral("SELECT jmeno FROM karta ORDER BY jmeno")))
                names << row.text(u"jmeno").value_or(QString());
            return names;
        });
    }
    // An absent SyncSinceSeq counts as 0.
    qint64 watermark() {
        return option(QStringLiteral("SyncSinceSeq")).value_or(QStringLiteral("0")).toLongLong();
    }

    // Boot of a device whose onboarding is due: the user-started onboarding, its credential check held
    // on screen for 500 ms, then the rest.
    void bootAndOnboard(const QString& user) {
        const qsizetype before = calls(user).size();
        cubit->startBoot();
        // Waits until the ping has been made and the hold timer is pending.
        runUntil([&] { return calls(user).size() > before && timers->pending() > 0; });
        EXPECT_EQ(calls(user).mid(before), QStringList{"ping"});
        EXPECT_EQ(state().syncStatus, SyncStatus(kCheck));
        // Spins the event loop at 499 ms to give any early call a chance; the list must still hold
        // only the ping.
        timers->advance(499ms);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(calls(user).mid(before), QStringList{"ping"});
        // The last millisecond releases the hold; the rest of the onboarding may take up to 60 s.
        timers->advance(1ms);
        runUntil([&] { return !cubit->lane().busy(); }, 60000);
        settle();
    }
    // An onboarding the user starts (the hold screen's retry), past its 500 ms floor.
    void userOnboarding() {
        cubit->syncNow();
        // Also stops waiting when the lane frees first, since a run that fails early starts no
        // hold timer.
        runUntil([&] { return timers->pending() > 0 || !cubit->lane().busy(); });
        timers->advance(500ms);
        runUntil([&] { return !cubit->lane().busy(); }, 60000);
        settle();
    }
};

TEST_F(CycleDevserverTest, ARunChecksDownloadsPullsAndPullsAgainOnlyAfterAPushCountingOnlyWhatIsNew) {
    startServer();
    login(QStringLiteral("demo"), QStringLiteral("demo"));
    addKarta(QStringLiteral("Potraviny U Lípy"));
    AppCubit& c = makeCubit();

    // The server's stored operations for demo, counted before this device pushes anything.
    const qsizetype demoHead = qsizetype(server->storedOps(QStringLiteral("demo")).size());
    run(c.autoSync({.userTriggered = true}));
    settle();
    const qint64 head = watermark();
    // The first pull brings the demo log and the push adds the local card, so the watermark ends
    // one past the demo count.
    EXPECT_EQ(head, demoHead + 1);
    // The pull before the push takes in the server's log; the second pull starts at the demo head
    // and picks up the card just pushed.
    EXPECT_EQ(calls("demo"),
              (QStringList{"check_versions since_seq=0", "get_TOS LastTOId=0 batchsize=25",
                           "get_TOS LastTOId=3 batchsize=25", "sync_pull since_seq=0", "sync_push",
                           QStringLiteral("sync_pull since_seq=%1").arg(demoHead)}));
    ASSERT_TRUE(state().snack);
    EXPECT_EQ(state().snack->kind(), Snack::Kind::StickySnack);
    EXPECT_TRUE(snackText().startsWith("Byly staženy nové transferové objednávky: "))
        << snackText().toStdString();
    EXPECT_EQ(count(QStringLiteral("tobjed")), 3);
    EXPECT_TRUE(kartaNames().contains("Potraviny U Lípy"));
    EXPECT_GT(count(QStringLiteral("karta")), 20);
    EXPECT_FALSE(c.hasUnsyncedOps());
    EXPECT_EQ(state().syncStatus, std::nullopt);

    // Nothing new: one call and the plain message.
    qsizetype before = calls("demo").size();
    run(c.autoSync({.userTriggered = true}));
    settle();
    EXPECT_EQ(calls("demo").mid(before),
              QStringList{QStringLiteral("check_versions since_seq=%1").arg(head)});
    EXPECT_EQ(snackText(), "Synchronizace dokončena.");

    // Another device's card and one of ours: the card counts as received, ours coming back does not.
    pushForeignCard(credentials("demo", "demo"), 1);
    addKarta(QStringLiteral("Drogerie Na Kopečku"));
    before = calls("demo").size();
    run(c.autoSync({.userTriggered = true}));
    settle();
    EXPECT_EQ(calls("demo").mid(before),
              (QStringList{QStringLiteral("check_versions since_seq=%1").arg(head),
                           QStringLiteral("sync_pull since_seq=%1").arg(head), "sync_push",
                           QStringLiteral("sync_pull since_seq=%1").arg(head + 1)}));
    // The pushed card returns in the second pull but is not counted among the received changes.
    EXPECT_EQ(snackText(), "Synchronizace dokončena. Přijato 1 změn. Odesláno 1 změn.");
    EXPECT_TRUE(kartaNames().contains("Karta 1"));

    // A background run with nothing to do only asks, and only refreshes the flag of unsent changes.
    c.snackDone();
    const int revision = c.dataRevision();
    before = calls("demo").size();
    run(c.autoSync({.background = true}));
    settle();
    EXPECT_EQ(calls("demo").mid(before),
              QStringList{QStringLiteral("check_versions since_seq=%1").arg(head + 2)});
    // An unchanged data revision shows the background run reloaded nothing.
    EXPECT_EQ(c.dataRevision(), revision);
    EXPECT_EQ(snackText(), "-");
    // The run leaves the TOSCheckTime option set.
    EXPECT_TRUE(option(QStringLiteral("TOSCheckTime")));
}

TEST_F(CycleDevserverTest, ANewDeviceAdoptsTheDemoAccountWithItsCardsOrdersAndCatalogues) {
    startServer();
    login(QStringLiteral("demo"), QStringLiteral("demo"), false);
    AppCubit& c = makeCubit();
    ASSERT_TRUE(state().onboardPending);
    ASSERT_TRUE(state().onboardFresh);
    test::StateLog log(c);

    bootAndOnboard("demo");
    // A fresh device pulls the whole log after the catalogue download; no push or backup call is
    // made.
    EXPECT_EQ(calls("demo"), (QStringList{"ping", "check_versions since_seq=0", "check_versions",
                                          "get_TOS LastTOId=0 batchsize=25",
                                          "get_TOS LastTOId=3 batchsize=25", "sync_pull since_seq=0"}));
    EXPECT_FALSE(state().onboardPending);
    EXPECT_FALSE(state().onboardFresh);
    // Only the first space-separated word of the program's version string is stored.
    EXPECT_EQ(option(QStringLiteral("LastVersionRunning")), misc::appVersion().section(' ', 0, 0));
    EXPECT_EQ(snackText(), kDone);
    EXPECT_EQ(state().syncStatus, std::nullopt);
    EXPECT_TRUE(log.showedStatus(QStringLiteral("Stahuji katalog transferových objednávek")));
    EXPECT_TRUE(log.showedStatus(QStringLiteral("Stahuji změny")));
    EXPECT_TRUE(log.showedStatus(QStringLiteral("Sestavuji data")));

    // The tables hold what the server's log holds.
    std::set<QString> cards;
    int reminders = 0;
    int orders = 0;
    // Counts the server's operations by kind; a true comparison adds 1.
    for (const auto& [opid, text] : server->storedOps(QStringLiteral("demo"))) {
        const nlohmann::json op = nlohmann::json::parse(text.toStdString());
        const std::string kind = op.at("kind");
        if (kind == "karta.new")
            cards.insert(QString::fromStdString(op.at("fields").at("jmeno").get<std::string>()));
        reminders += kind == "pozn.new";
        orders += kind == "order.new";
    }
    const QStringList names = kartaNames();
    // Card names match the server's log as a set, so order and duplicates are not compared.
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()), cards);
    EXPECT_EQ(count(QStringLiteral("poznamka")), reminders);
    EXPECT_EQ(count(QStringLiteral("objednavka")), orders);
    EXPECT_GT(count(QStringLiteral("objed_zbozi")), orders);
    EXPECT_EQ(count(QStringLiteral("tobjed")), 3);
    EXPECT_EQ(onDb([](db::Sql& sql) {
                  // Counts catalogue products with a positive id against a fixed number.
                  return sql.selectOne(QStringLiteral("SELECT COUNT(*) n FROM vyrobek WHERE id_vyrobku > 0"))
                      ->integer(u"n");
              }),
              290);
    EXPECT_EQ(c.allKartyCount(), int(cards.size()));
    // Two data revisions after this onboarding.
    EXPECT_EQ(c.dataRevision(), 2);
}

TEST_F(CycleDevserverTest, AUserWithNothingOnTheServerGetsOnlyTheCatalogue) {
    startServer();
    login(QStringLiteral("jan"), QStringLiteral("heslo"), false);
    makeCubit();
    bootAndOnboard("jan");
    // With nothing on the server, the backup request is made and the download follows; no pull is
    // made.
    EXPECT_EQ(calls("jan"),
              (QStringList{"ping", "check_versions since_seq=0", "get_db_backup", "check_versions",
                           "get_TOS LastTOId=0 batchsize=25", "get_TOS LastTOId=3 batchsize=25"}));
    EXPECT_FALSE(state().onboardPending);
    EXPECT_EQ(count(QStringLiteral("tobjed")), 3);
    EXPECT_EQ(count(QStringLiteral("karta")), 0);
    EXPECT_TRUE(option(QStringLiteral("LastVersionRunning")));
    EXPECT_EQ(snackText(), kDone);
}

TEST_F(CycleDevserverTest, LocalDataIsUploadedForTheServerToTurnIntoTheLogAndPulledBack) {
    startServer();
    // Also when the server already holds a log (the demo account's).
    for (const char* user : {"petra", "demo"}) {
        SCOPED_TRACE(user);
        QTemporaryDir device;
        // Each user gets a fresh temporary database; the fixture's database is reopened at the end
        // of the loop.
        DB::useDatabase(DB::openAt(device.filePath(QStringLiteral("tarvik.release.db"))));
        login(user, user == std::string("demo") ? QStringLiteral("demo") : QStringLiteral("heslo"), false);
        addOldKarta(QStringLiteral("Potraviny z dřívějška"));
        makeCubit();
        bootAndOnboard(user);
        // Local data without operations first takes the catalogue, then uploads the database with
        // DBVersion 3, then checks from seq 0 and pulls.
        EXPECT_EQ(calls(user), (QStringList{"ping", "check_versions", "get_TOS LastTOId=0 batchsize=25",
                                            "get_TOS LastTOId=3 batchsize=25", "backup_DB DBVersion=3",
                                            "check_versions since_seq=0", "sync_pull since_seq=0"}));
        EXPECT_FALSE(state().onboardPending);
        EXPECT_GT(watermark(), 0);
        if (user == std::string("petra")) {
            // The local card comes back from the server's log once, not doubled.
            EXPECT_EQ(kartaNames(), QStringList{"Potraviny z dřívějška"}); // once, now with its operations
        } else {
            EXPECT_TRUE(kartaNames().contains("Potraviny U Nováků")); // the server's log is adopted
        }
        cubit.reset();
        DB::useDatabase(DB::openAt(path));
    }
}

TEST_F(CycleDevserverTest, ABackupOnTheServerIsRestoredTheReplacedFileKeptThenIngestedAndPulled) {
    startServer();
    // An earlier device's backup, on a server that no longer holds eva's log.
    {
        QTemporaryDir other;
        // Builds the backup in a separate database, then returns to the fixture's database before
        // uploading it.
        DB::useDatabase(DB::openAt(other.filePath(QStringLiteral("tarvik.release.db"))));
        addOldKarta(QStringLiteral("Smíšené zboží ze zálohy"));
        const QByteArray bytes = run(DB::getDBBytes());
        DB::useDatabase(DB::openAt(path));
        remote::XmlRpcStruct upload{{QStringLiteral("DBVersion"), QStringLiteral("3")},
                                    {QStringLiteral("Tarvik2Version"), QStringLiteral("2.0.0")},
                                    {QStringLiteral("DBFileData"), remote::Base64Value::fromBytes(bytes)}};
        // The backup is uploaded directly under eva's login, not by the program.
        run(channel().call(credentials("eva", "heslo"), QStringLiteral("backup_DB"), std::move(upload)));
        // With the server stopped, eva's rows are deleted from its database file, so only the
        // backup remains.
        server->stop();
        const QByteArray serverDb = (server->dataDir() + QStringLiteral("/server.sqlite3")).toUtf8();
        sqlite3* store = nullptr;
        ASSERT_EQ(sqlite3_open(serverDb.constData(), &store), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(store, "DELETE FROM oplog WHERE user = 'eva'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(store);
        server->start();
    }
    login(QStringLiteral("eva"), QStringLiteral("heslo"), false);
    makeCubit();
    bootAndOnboard("eva");

    // Skips the upload call that created the backup.
    QStringList seen = calls("eva").mid(1); // after the upload that made the backup
    // A backup_DB call with DBVersion -1 must be made once; only its presence is checked, not its
    // place in the order.
    ASSERT_TRUE(seen.removeOne("backup_DB DBVersion=-1")) << seen.join(", ").toStdString();
    EXPECT_EQ(seen,
              (QStringList{"ping", "check_versions since_seq=0", "get_db_backup", "check_versions",
                           "get_TOS LastTOId=0 batchsize=25", "get_TOS LastTOId=3 batchsize=25",
                           "backup_DB DBVersion=3", "check_versions since_seq=0", "sync_pull since_seq=0"}));
    EXPECT_FALSE(state().onboardPending);
    EXPECT_EQ(kartaNames(), QStringList{"Smíšené zboží ze zálohy"});
    // The restore keeps this device's login.
    EXPECT_EQ(option(QStringLiteral("Username")), QStringLiteral("eva"));
    EXPECT_EQ(snackText(), kDone);
}

TEST_F(CycleDevserverTest, AFailureAtAnyStepLeavesOnboardingPendingAndTheDataAsTheyWere) {
    startServer({QStringLiteral("--test-faults")});
    struct Case {
        const char* user;
        const char* password;
        bool localCard;
        const char* cutMethod; // the reply of this call is cut off
        SyncOutcome flags;
    };
    // Each case cuts the reply of one call, or uses a wrong password, at a different point of the
    // onboarding.
    const Case cases[] = {
        {"jan", "heslo", true, "ping", {.offline = true}},
        {"jan", "spatne", true, nullptr, {.error = true, .authError = true}},
        {"eva", "heslo", false, "get_TOS", {.offline = true}},
        {"petra", "heslo", true, "backup_DB", {.offline = true}},
        {"demo", "demo", false, "sync_pull", {.offline = true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.user + std::string(" ") + (k.cutMethod ? k.cutMethod : "wrong password"));
        QTemporaryDir device;
        DB::useDatabase(DB::openAt(device.filePath(QStringLiteral("tarvik.release.db"))));
        login(k.user, k.password, false);
        if (k.localCard)
            addOldKarta(QStringLiteral("Potraviny Na Hrázi"));
        // Arms the cut before the cubit is made, so the chosen call's reply is cut during this
        // onboarding.
        if (k.cutMethod)
            server->armReplyCut(credentials("demo", "demo"), k.cutMethod, 0);
        AppCubit& c = makeCubit();
        userOnboarding();

        EXPECT_TRUE(state().onboardPending);
        EXPECT_TRUE(state().onboardFresh);
        EXPECT_FALSE(option(QStringLiteral("LastVersionRunning")));
        EXPECT_EQ(state().isOffline, k.flags.offline);
        EXPECT_EQ(state().syncError, k.flags.error);
        EXPECT_EQ(state().syncErrorIsAuth, k.flags.authError);
        // A failed onboarding shows no bar; only the flags change.
        EXPECT_EQ(snackText(), "-"); // onboarding shows no bar; the flags tell the screens
        EXPECT_EQ(kartaNames(), k.localCard ? QStringList{"Potraviny Na Hrázi"} : QStringList{});
        EXPECT_FALSE(c.lane().busy());
        // None of these failures is written to the journal.
        EXPECT_TRUE(journal().isEmpty());

        // The next attempt completes.
        if (k.flags.offline) {
            userOnboarding();
            EXPECT_FALSE(state().onboardPending);
            EXPECT_FALSE(state().isOffline);
        }
        cubit.reset();
        DB::useDatabase(DB::openAt(path));
    }
}

TEST_F(CycleDevserverTest, TheFirstOnboardingAfterASwitchOfUserEndsWithTheLoginMessage) {
    startServer();
    login(QStringLiteral("jan"), QStringLiteral("heslo"));
    AppCubit& c = makeCubit();
    // Changing credentials starts an onboarding for the new user, with its 500 ms credential
    // check.
    EXPECT_TRUE(run(c.changeCredentials(QStringLiteral("petra"), QStringLiteral("heslo"))));
    runUntil([&] { return calls("petra").contains(QStringLiteral("ping")) && timers->pending() > 0; });
    timers->advance(500ms);
    runUntil([&] { return !state().onboardPending && !c.lane().busy(); });
    settle();
    EXPECT_EQ(snackText(), "Přihlášeno jako \"petra\".");
    // The login message is consumed once shown.
    EXPECT_EQ(c.loginMessage(), std::nullopt);

    // A later onboarding says the default again; a background one waits for nothing and says nothing.
    run(DB::run([](db::Sql& sql) {
        sql.exec(QStringLiteral("DELETE FROM options WHERE nazev = 'LastVersionRunning'"));
    }));
    // Pending but not fresh, the onboarding runs within a background run, with no hold and no bar.
    c.publish({.onboardPending = true, .onboardFresh = false});
    c.snackDone();
    test::StateLog log(c);
    run(c.autoSync({.background = true}));
    settle();
    EXPECT_FALSE(state().onboardPending);
    EXPECT_EQ(snackText(), "-");
    EXPECT_FALSE(log.showedStatus(kCheck));
    // Pending and fresh again with the version option removed, a run the user starts holds the
    // check and ends with the default message.
    c.publish({.onboardPending = true, .onboardFresh = true});
    run(DB::run([](db::Sql& sql) {
        sql.exec(QStringLiteral("DELETE FROM options WHERE nazev = 'LastVersionRunning'"));
    }));
    c.syncNow();
    runUntil([&] { return timers->pending() > 0; });
    timers->advance(500ms);
    runUntil([&] { return !state().onboardPending && !c.lane().busy(); });
    settle();
    EXPECT_EQ(snackText(), kDone);
}

} // namespace
