// The synchronisation run against a scripted server: the stop on a shorter server log, the catalogue
// batches, the failures by kind, the indicator and the throttled offer of a newer version.
#include "app/tos_batch.h"
#include "core/remote/remote.h"

#include "cycle_fixture.h"

using namespace std::chrono_literals;
using remote::XmlRpcStruct;
using remote::XmlRpcValue;
using test::run;
using test::ScriptedXmlRpcServer;
using test::settle;

namespace {

// Bar text the first test expects whenever the server's reported "seq" is lower than the local
// SyncSinceSeq watermark.
const QString kMismatch = QStringLiteral("Data v aplikaci neodpovídají serveru, synchronizace byla "
                                         "pozastavena. Kontaktujte prosím administrátora.");
// Bar text expected when a run the user started fails with HTTP 503; a background run with the
// same failure shows no bar.
const QString kOffline = QStringLiteral("Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k "
                                        "internetu a zkuste to znovu za několik minut.");
// Status text of the catalogue download; the expected status lists use it alone or followed by " @
// " and a progress value.
const QString kCatalogue = QStringLiteral("Stahuji katalog transferových objednávek");

// What the scripted server answers.
struct Script {
    // Default reply to check_versions calls that carry since_seq: an empty struct, so no LastTO
    // and no seq.
    ScriptedXmlRpcServer::Answer check = XmlRpcValue(XmlRpcStruct{});
    // Also the LastTO that answer() returns to a check_versions call without since_seq.
    qint64 serverLastTO = 0; // get_TOS hands out "Katalog 1" … "Katalog serverLastTO"
    bool enabled = true;
    std::optional<QList<qint64>> sameBatch; // get_TOS always answers these keys
    std::function<void()> onCheck;          // runs when check_versions is called
};

// Every test logs in as "jan" and routes each server call through answer(), which builds its reply
// from the Script member; tests set script before makeCubit() and sync(), and may change it
// between runs.
class AutoSyncTest : public test::ScriptedCycleTest {
protected:
    void SetUp() override {
        ScriptedCycleTest::SetUp();
        server.setHandler([this](const ScriptedXmlRpcServer::Call& call) { return answer(call); });
        login(QStringLiteral("jan"), QStringLiteral("heslo"));
    }

    // The second call parameter is read as the request struct for every method, so each scripted
    // call must carry one.
    ScriptedXmlRpcServer::Answer answer(const ScriptedXmlRpcServer::Call& call) {
        const XmlRpcStruct& request = call.params.at(1).asStruct();
        if (call.method == QLatin1String("check_versions")) {
            // The hook runs before the reply is chosen, so a test can move the clock while the run
            // is still under way.
            if (script.onCheck)
                script.onCheck();
            // A check without since_seq is the catalogue download asking for the newest catalogue
            // id; it always gets serverLastTO, whatever script.check holds.
            if (!request.contains(u"since_seq"))
                return XmlRpcValue(XmlRpcStruct{{QStringLiteral("LastTO"), script.serverLastTO}});
            return script.check;
        }
        if (call.method == QLatin1String("get_TOS")) {
            QList<qint64> keys;
            if (script.sameBatch) {
                keys = *script.sameBatch;
            } else {
                // Keys run from LastTOId+1 up to serverLastTO, capped at the batch size (1000 when
                // absent); e.g. LastTOId=7, batchsize=25, serverLastTO=12 gives 8..12, and the
                // next call with LastTOId=12 gets an empty batch, which ends the download.
                const qint64 last = request.at(u"LastTOId").asInt();
                const qint64 size = request.contains(u"batchsize") ? request.at(u"batchsize").asInt() : 1000;
                for (qint64 k = last + 1; k <= script.serverLastTO && k <= last + size; ++k)
                    keys << k;
            }
            XmlRpcValue batch = test::catalogueBatch(keys);
            // With enabled false, the fourth value of every row is set to 0; the "all withdrawn"
            // case expects such catalogues still to raise the newest id but to be left out of the
            // bar's list of names.
            if (!script.enabled) {
                XmlRpcStruct s = batch.asStruct();
                remote::XmlRpcList rows;
                for (XmlRpcValue row : s.at(u"tobjed").asList()) {
                    remote::XmlRpcList values = row.asList();
                    values[3] = qint64(0);
                    rows.push_back(std::move(values));
                }
                // Inserting under the same key replaces the original row list in the batch struct.
                s.insert(QStringLiteral("tobjed"), std::move(rows));
                batch = std::move(s);
            }
            return batch;
        }
        // Each push reports one stored operation, whatever was sent.
        if (call.method == QLatin1String("sync_push"))
            return XmlRpcValue(XmlRpcStruct{{QStringLiteral("stored"), qint64(1)}});
        // The pull brings no operations, moves the sequence one past since_seq and says there is
        // no more, so a run needs a single pull call.
        if (call.method == QLatin1String("sync_pull"))
            return XmlRpcValue(XmlRpcStruct{{QStringLiteral("ops"), remote::XmlRpcList{}},
                                            {QStringLiteral("seq"), request.at(u"since_seq").asInt() + 1},
                                            {QStringLiteral("more"), false}});
        // Any other method faults, so an unexpected call shows up as a failed run rather than a
        // silent reply.
        return remote::Fault(1, QStringLiteral("unexpected ") + call.method);
    }

    // Stores the catalogues of these keys on this device.
    void haveCatalogues(const QList<qint64>& keys) {
        // Goes through readTosBatch and updateTOS, so the stored rows match what a real download
        // would leave.
        run(DB::updateTOS(app::readTosBatch(test::catalogueBatch(keys))));
    }
    // The run sends this option as since_seq; the first test sets 9 and expects "check_versions
    // since_seq=9".
    void setWatermark(qint64 seq) {
        run(DB::setOption(QStringLiteral("SyncSinceSeq"), QString::number(seq)));
    }
    // With no seq the answer carries only LastTO, which the first test shows never counts as a
    // shorter server log.
    static XmlRpcValue checkAnswer(qint64 lastTO, std::optional<qint64> seq) {
        XmlRpcStruct s{{QStringLiteral("LastTO"), lastTO}};
        if (seq)
            s.insert(QStringLiteral("seq"), *seq);
        return s;
    }
    // settle() lets the work the run queued finish before a test inspects the state.
    void sync(SyncRun how) {
        run(cubit->autoSync(how));
        settle();
    }
    // The user closed the bar.
    void closeBar() {
        // The error is acknowledged before the bar is dismissed; the tests rely on this pair to
        // start the 30-minute quiet period of background runs.
        cubit->ackSyncError();
        cubit->snackDone();
    }

    // Read afresh by answer() on each call, so a change takes effect from the next call on.
    Script script;
};

TEST_F(AutoSyncTest, AServerLogShorterThanTheWatermarkStopsEveryRunAndIsJournaledOncePerProgramRun) {
    haveCatalogues({1});
    // Watermark 9 against a server seq of 5 makes the server's log look shorter than what this
    // device already holds.
    setWatermark(9);
    script.check = checkAnswer(1, 5);
    AppCubit& c = makeCubit();

    sync({.background = true});
    // The run stops right after the check: no catalogue, push or pull call follows.
    EXPECT_EQ(calls(), QStringList{"check_versions since_seq=9"});
    EXPECT_EQ(snackText(), kMismatch);
    ASSERT_TRUE(state().snack);
    EXPECT_EQ(state().snack->kind(), Snack::Kind::SyncErrorSnack);
    EXPECT_TRUE(state().syncError);
    EXPECT_FALSE(state().syncErrorIsInternal);
    EXPECT_FALSE(state().isSyncing);

    // Closed by the user: background runs keep quiet for 30 minutes of the same login.
    closeBar();
    // 29 minutes after the close is still inside the quiet period of this login.
    timers->advance(29min);
    sync({.background = true});
    EXPECT_EQ(snackText(), "-");
    // A run the user starts always shows it.
    sync({.userTriggered = true});
    EXPECT_EQ(snackText(), kMismatch);
    closeBar();
    // Thirty minutes after the latest close, counted from the user's own run, a background run
    // shows the bar again.
    timers->advance(30min);
    sync({.background = true});
    EXPECT_EQ(snackText(), kMismatch);

    // Four runs, each stopped after its single check call.
    EXPECT_EQ(calls().size(), 4);
    // Four stopped runs, but a single journal line for the whole program run.
    EXPECT_EQ(journal(),
              QStringList{QStringLiteral("server DB mismatch: client since_seq=9 > server head_seq=5 "
                                         "(server=%1) — sync aborted")
                              .arg(server.url().toString())});

    // A server without "seq" never counts as shorter; the run goes through and removes the bar.
    script.check = checkAnswer(1, std::nullopt);
    // LastTO 1 equals the newest local catalogue, so the run has nothing to download and only
    // clears the error state.
    sync({.background = true});
    EXPECT_EQ(snackText(), "-");
    EXPECT_FALSE(state().syncError);
    EXPECT_EQ(c.state().syncStatus, std::nullopt);
}

// The device holds catalogue 7; each case sets the server's newest id, so the download covers 7+1
// up to that id in batches of 25.
TEST_F(AutoSyncTest, CataloguesComeInBatchesFromTheNewestLocalOneAndOnlyABigDownloadShowsInTheBackground) {
    struct Case {
        const char* what;
        qint64 server;
        bool enabled;
        SyncRun how;
        QStringList statuses;
        QString bar;
    };
    // Five new catalogues show progress in the background, three do not; a user run always shows,
    // first a general status and then the catalogue one.
    const Case cases[] = {
        {"five new in the background",
         12,
         true,
         {.background = true},
         {kCatalogue + " @ 0", kCatalogue + " @ 1", "-"},
         "Byly staženy nové transferové objednávky: Katalog 8, Katalog 9, Katalog 10, Katalog 11, Katalog "
         "12."},
        {"three new in the background",
         10,
         true,
         {.background = true},
         {},
         "Byly staženy nové transferové "
         "objednávky: Katalog 8, Katalog 9, "
         "Katalog 10."},
        {"three new for the user",
         10,
         true,
         {.userTriggered = true},
         {"Synchronizuji…", kCatalogue, kCatalogue + " @ 1", "-"},
         "Byly staženy nové transferové objednávky: Katalog 8, Katalog 9, Katalog 10."},
        {"new ones all withdrawn",
         9,
         false,
         {.background = true},
         {},
         "Byly staženy nové transferové objednávky."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clears catalogues left by the previous case, so every case starts with catalogue 7 as
        // the newest.
        run(DB::run([](db::Sql& sql) { sql.exec(QStringLiteral("DELETE FROM tobjed")); }));
        haveCatalogues({7});
        // Seq 0 with the default watermark 0 keeps the mismatch stop out of these cases.
        script.check = checkAnswer(k.server, 0);
        script.serverLastTO = k.server;
        script.enabled = k.enabled;
        AppCubit& c = makeCubit();
        test::StateLog log(c);
        const qsizetype before = calls().size();

        sync(k.how);
        // The second get_TOS starts from the server's newest id and gets an empty batch, which
        // ends the download.
        EXPECT_EQ(calls().mid(before),
                  (QStringList{"check_versions since_seq=0", "get_TOS LastTOId=7 batchsize=25",
                               QStringLiteral("get_TOS LastTOId=%1 batchsize=25").arg(k.server)}));
        EXPECT_EQ(log.statuses, k.statuses);
        EXPECT_EQ(snackText(), k.bar);
        ASSERT_TRUE(state().snack);
        // The download bar is sticky in every case, including the one whose catalogues are all
        // withdrawn.
        EXPECT_EQ(state().snack->kind(), Snack::Kind::StickySnack);
        // The newest stored id reaches the server's, even when no catalogue is named in the bar.
        EXPECT_EQ(run(DB::getLastTobjedID()), k.server);
    }
}

TEST_F(AutoSyncTest, WithoutCataloguesTheDownloadAsksForTheNewestAndStopsAtABatchThatBringsNothingNewer) {
    // The answer carries no LastTO: the download asks for it itself.
    script.serverLastTO = 3;
    makeCubit();
    sync({.userTriggered = true});
    EXPECT_EQ(calls(), (QStringList{"check_versions since_seq=0", "check_versions",
                                    "get_TOS LastTOId=0 batchsize=25", "get_TOS LastTOId=3 batchsize=25"}));
    EXPECT_EQ(run(DB::getLastTobjedID()), 3);

    // A server that keeps answering the same batch ends the download after it brought nothing newer.
    script.check = checkAnswer(20, 0);
    // get_TOS now always returns catalogue 4, while the server claims catalogues up to 20.
    script.sameBatch = QList<qint64>{4};
    const qsizetype before = calls().size();
    sync({.userTriggered = true});
    // From 3 the batch brings 4, which is newer; from 4 it brings 4 again, nothing newer, so the
    // download ends there instead of looping toward 20.
    EXPECT_EQ(calls().mid(before),
              (QStringList{"check_versions since_seq=0", "get_TOS LastTOId=3 batchsize=25",
                           "get_TOS LastTOId=4 batchsize=25"}));
    EXPECT_EQ(snackText(), "Byly staženy nové transferové objednávky: Katalog 4.");
    EXPECT_FALSE(state().syncError);
}

TEST_F(AutoSyncTest, FailuresSetTheirFlagsAndShowOnlyWhatTheRulesAllow) {
    haveCatalogues({1});
    const QString wrongLogin =
        QStringLiteral("Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > "
                       "Upravit přihlašovací údaje), že jsou údaje zadány správně.");
    const QString internal =
        QStringLiteral("Došlo k chybě. check_versions answer: expected a struct, got int");
    struct Case {
        const char* what;
        ScriptedXmlRpcServer::Answer check;
        SyncRun how;
        bool loginScreenOpen;
        QString bar;
        Snack::Kind kind;
        SyncOutcome flags;
    };
    // Faults 1001 and 1008, HTTP 503 and an integer where a struct is expected each set their own
    // flags; the bar depends on who started the run and whether the login screen is open.
    const Case cases[] = {
        {"a wrong login, for the user",
         remote::Fault(1001, "x"),
         {.userTriggered = true},
         false,
         wrongLogin,
         Snack::Kind::SyncErrorSnack,
         {.error = true, .authError = true}},
        {"a wrong login in the background, no bar closed yet",
         remote::Fault(1001, "x"),
         {.background = true},
         false,
         wrongLogin,
         Snack::Kind::SyncErrorSnack,
         {.error = true, .authError = true}},
        {"a wrong login while the login screen is open",
         remote::Fault(1001, "x"),
         {.userTriggered = true},
         true,
         "-",
         Snack::Kind::Plain,
         {.error = true, .authError = true}},
        {"no permission",
         remote::Fault(1008, "x"),
         {.userTriggered = true},
         false,
         "K této akci nemáte oprávnění.",
         Snack::Kind::SyncErrorSnack,
         {.error = true}},
        {"offline, for the user",
         ScriptedXmlRpcServer::HttpStatus{503},
         {.userTriggered = true},
         false,
         kOffline,
         Snack::Kind::ErrSnack,
         {.offline = true}},
        {"offline in the background",
         ScriptedXmlRpcServer::HttpStatus{503},
         {.background = true},
         false,
         "-",
         Snack::Kind::Plain,
         {.offline = true}},
        {"an answer of the wrong shape, for the user",
         XmlRpcValue(qint64(5)),
         {.userTriggered = true},
         false,
         internal,
         Snack::Kind::SyncErrorSnack,
         {.error = true, .internalError = true}},
        {"the same in the background",
         XmlRpcValue(qint64(5)),
         {.background = true},
         false,
         internal,
         Snack::Kind::SyncErrorSnack,
         {.error = true, .internalError = true}},
    };
    // One cubit serves all cases, so each case starts by dismissing the previous bar.
    AppCubit& c = makeCubit();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.snackDone();
        c.setCredentialsEditing(k.loginScreenOpen);
        script.check = k.check;
        sync(k.how);
        EXPECT_EQ(snackText(), k.bar);
        // The kind is checked only when a bar is shown; the "-" cases have none.
        if (state().snack) {
            EXPECT_EQ(state().snack->kind(), k.kind);
        }
        EXPECT_EQ(state().isOffline, k.flags.offline);
        EXPECT_EQ(state().syncError, k.flags.error);
        EXPECT_EQ(state().syncErrorIsAuth, k.flags.authError);
        EXPECT_EQ(state().syncErrorIsInternal, k.flags.internalError);
        // Whatever the failure, no status stays on screen and the lane is released.
        EXPECT_EQ(state().syncStatus, std::nullopt);
        EXPECT_FALSE(c.lane().busy());
    }
    // Only the client's own error reaches the journal, once for the program run.
    EXPECT_EQ(journal(), QStringList{"autoSync failed: check_versions answer: expected a struct, got int"});

    // Closed by the user, a background fault stays away; another login brings it back.
    c.setCredentialsEditing(false);
    script.check = remote::Fault(1001, "x");
    sync({.background = true});
    closeBar();
    sync({.background = true});
    EXPECT_EQ(snackText(), "-");
    // Publishing a different password hash counts as another login, so the quiet period of the
    // closed bar no longer applies.
    c.publish({.password = DB::hashPassword(QStringLiteral("jine"))});
    sync({.background = true});
    EXPECT_EQ(snackText(), wrongLogin);
}

// The indicator is timed with the manual timers; the first run has no unsent changes and nothing
// to download.
TEST_F(AutoSyncTest, TheIndicatorStaysOnAtLeast900MsAndABackgroundRunWithNothingToDoNeverShowsIt) {
    haveCatalogues({1});
    script.check = checkAnswer(1, 0);
    AppCubit& c = makeCubit();
    test::StateLog log(c);

    sync({.background = true});
    EXPECT_TRUE(log.syncing.isEmpty());
    EXPECT_TRUE(log.statuses.isEmpty());

    sync({.userTriggered = true});
    EXPECT_TRUE(state().isSyncing);
    // The indicator came on at the start of the user run; 899 ms later it is still on and at 900
    // ms it goes off.
    timers->advance(899ms);
    EXPECT_TRUE(state().isSyncing);
    timers->advance(1ms);
    EXPECT_FALSE(state().isSyncing);

    // On 300 ms before the run ended: off 600 ms later.
    script.onCheck = [this] { clock.advanceMillis(300); };
    sync({.userTriggered = true});
    timers->advance(599ms);
    EXPECT_TRUE(state().isSyncing);
    timers->advance(1ms);
    EXPECT_FALSE(state().isSyncing);
    // Clears the hook so later runs take no time on the clock.
    script.onCheck = {};

    // Unsent changes are work: the background run shows the indicator while it pushes.
    addKarta(QStringLiteral("Potraviny Jana"));
    log.syncing.clear();
    sync({.background = true});
    // With the watermark still 0, the push is followed by a pull from since_seq 0.
    EXPECT_EQ(calls().mid(calls().size() - 2), (QStringList{"sync_push", "sync_pull since_seq=0"}));
    EXPECT_EQ(log.syncing, QList<bool>{true});
    timers->advance(900ms);
    EXPECT_EQ(log.syncing, (QList<bool>{true, false}));
}

// The check answer names client version 2.1.0 and a Windows download link, which the tests expect
// to be offered as a newer version.
TEST_F(AutoSyncTest, BackgroundRunsOfferANewerVersionAtMostEvery30MinutesARunOfTheUserAlways) {
    haveCatalogues({1});
    script.check = XmlRpcValue(XmlRpcStruct{{QStringLiteral("LastTO"), qint64(1)},
                                            {QStringLiteral("tarvik_client"), QStringLiteral("2.1.0")},
                                            {QStringLiteral("tarvik_client_update_link_windows"),
                                             QStringLiteral("https://example.test/tarvik-2.1.0.exe")}});
    AppCubit& c = makeCubit();
    const QString offer = QStringLiteral("Je k dispozici nová verze programu.");
    struct Step {
        std::chrono::minutes after;
        SyncRun how;
        QString bar;
    };
    // Cumulative times: 0 min offer, 10 min nothing, 11 min the user's run offers and restarts the
    // 30 minutes, 36 min nothing, 41 min offer again.
    const Step steps[] = {
        {0min, {.background = true}, offer},    {10min, {.background = true}, "-"},
        {1min, {.userTriggered = true}, offer}, // and the 30 minutes start again
        {25min, {.background = true}, "-"},     {5min, {.background = true}, offer},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        // Each step starts without a bar, so an empty bar means the offer was held back.
        c.snackDone();
        timers->advance(step.after);
        sync(step.how);
        EXPECT_EQ(snackText(), step.bar);
    }
    // The offer stands in place of the completion message; its button opens the link.
    ASSERT_TRUE(state().snack);
    ASSERT_EQ(state().snack->kind(), Snack::Kind::DownPRGSnack);
    // The offer's action hands the download link from the check answer to the shell.
    c.runSnackAction();
    EXPECT_EQ(shell->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.test/tarvik-2.1.0.exe"))});
}

} // namespace
