// The manual version check with its offers, the one-call catalogue download and the offer of a newer
// program version, against a scripted server.
#include "app/tos_batch.h"

#include "cycle_fixture.h"
#include "support/log_capture.h"

using remote::XmlRpcStruct;
using remote::XmlRpcValue;
using test::run;
using test::ScriptedXmlRpcServer;
using test::settle;

namespace {

// Bar text for a newer version that comes with a usable download link; kManualUpdate below is
// shown instead whenever there is no link or the link is rejected.
const QString kNewVersion = QStringLiteral("Je k dispozici nová verze programu.");
const QString kManualUpdate = QStringLiteral(
    "Je k dispozici nová verze programu; aktualizujte manuálně, nebo kontaktujte administrátora!");

// Tests run against a scripted server whose answers come from the check and tos members, so a test
// can change what the next call returns by assigning them.
class VersionsTest : public test::ScriptedCycleTest {
protected:
    void SetUp() override {
        ScriptedCycleTest::SetUp();
        // The handler reads check and tos at each call rather than copying them at SetUp, which is
        // what lets cases swap answers between calls.
        server.setHandler([this](const ScriptedXmlRpcServer::Call& call) -> ScriptedXmlRpcServer::Answer {
            if (call.method == QLatin1String("check_versions"))
                return check;
            if (call.method == QLatin1String("get_TOS"))
                return tos;
            // One empty page of operations at seq 9 with more=false, so a pull ends after a single
            // sync_pull call.
            if (call.method == QLatin1String("sync_pull"))
                return XmlRpcValue(XmlRpcStruct{{QStringLiteral("ops"), remote::XmlRpcList{}},
                                                {QStringLiteral("seq"), qint64(9)},
                                                {QStringLiteral("more"), false}});
            // Any other method is refused with Fault 1 naming it, so a stray call shows up as a
            // failure instead of passing silently.
            return remote::Fault(1, QStringLiteral("unexpected ") + call.method);
        });
        login(QStringLiteral("jan"), QStringLiteral("heslo"));
    }

    // Builds a check_versions answer: LastTO is the server's newest catalogue key and seq its log
    // head; the version and Windows link are added only when given, e.g. answer(5, 9, "2.1.0") has
    // three keys.
    static XmlRpcValue answer(qint64 lastTO, qint64 seq, std::optional<QString> client = std::nullopt,
                              std::optional<QString> link = std::nullopt) {
        XmlRpcStruct s{{QStringLiteral("LastTO"), lastTO}, {QStringLiteral("seq"), seq}};
        if (client)
            s.insert(QStringLiteral("tarvik_client"), *client);
        if (link)
            s.insert(QStringLiteral("tarvik_client_update_link_windows"), *link);
        return s;
    }
    // Stores catalogues through the same batch reader the download uses, so after {1, 2, 3} the
    // newest key is 3 and a later download asks from LastTOId=3.
    void haveCatalogues(const QList<qint64>& keys) {
        run(DB::updateTOS(app::readTosBatch(test::catalogueBatch(keys))));
    }
    void checkVersions() {
        run(cubit->checkVersions());
        settle();
    }

    // By default the check answers an empty struct and a download yields catalogues 4 and 5, which
    // is why a successful download leaves 5 as the last key.
    ScriptedXmlRpcServer::Answer check = XmlRpcValue(XmlRpcStruct{});
    ScriptedXmlRpcServer::Answer tos = test::catalogueBatch({4, 5});
};

// Versions compare by number per component: "2.0" counts as equal to "2.0.0", and "2.10.0" is
// newer than "2.0.0". A link opens only when it is an https address; otherwise the manual-update
// bar is shown without an action.
TEST_F(VersionsTest, TheNewerProgramVersionIsOfferedOnlyWhenTheServerAnnouncesOne) {
    AppCubit& c = makeCubit();
    ASSERT_EQ(state().appVersion, QStringLiteral("2.0.0"));
    struct Case {
        const char* what;
        XmlRpcValue answer;
        bool offered;
        QString bar;
        std::optional<QUrl> opens;
    };
    const Case cases[] = {
        {"no announcement", answer(0, 0), false, "-", {}},
        {"the same version", answer(0, 0, "2.0.0"), false, "-", {}},
        {"an older one", answer(0, 0, "1.9.9"), false, "-", {}},
        {"the same version written shorter", answer(0, 0, "2.0"), false, "-", {}},
        {"a newer one with its link", answer(0, 0, "2.0.1", "https://example.test/tarvik-2.0.1.exe"), true,
         kNewVersion, QUrl("https://example.test/tarvik-2.0.1.exe")},
        {"a newer one without a link", answer(0, 0, "2.10.0"), true, kManualUpdate, {}},
        {"a link that is not https",
         answer(0, 0, "2.0.1", "http://example.test/tarvik.exe"),
         true,
         kManualUpdate,
         {}},
        {"a link that is no address", answer(0, 0, "2.0.1", "javascript:alert(1)"), true, kManualUpdate, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clearing the bar and the opened list first makes each case see only its own result.
        c.snackDone();
        shell->opened.clear();
        EXPECT_EQ(run(c.checkPRG(app::VersionAnswer(k.answer))), k.offered);
        EXPECT_EQ(snackText(), k.bar);
        if (k.offered) {
            ASSERT_TRUE(state().snack);
            EXPECT_EQ(state().snack->kind(), Snack::Kind::DownPRGSnack);
            EXPECT_EQ(state().snack->hasAction(), bool(k.opens));
            // Running the action is what opens the link, so shell->opened below holds the URL only
            // for cases that have one.
            c.runSnackAction();
        }
        EXPECT_EQ(shell->opened, k.opens ? QList<QUrl>{*k.opens} : QList<QUrl>{});
    }
    // An older server version is not just ignored but logged as a suppressed prompt.
    test::LogCapture log;
    run(c.checkPRG(app::VersionAnswer(answer(0, 0, "1.2.0"))));
    EXPECT_TRUE(log.lines().contains("check prg: local version (2.0.0) is newer than server broadcast "
                                     "(1.2.0) — suppressing update prompt"));
}

// With catalogues up to 3 and changes pulled up to 4, answer(5, 9) has both newer catalogues (5 >
// 3) and changes (9 > 4); the bar picks one thing, program first, then catalogues, then changes.
// answer(3, 2) claims a server log shorter than what was pulled, which is an error.
TEST_F(VersionsTest, TheManualCheckOffersWhatIsNewFirstTheProgramThenCataloguesThenChanges) {
    haveCatalogues({1, 2, 3});
    run(DB::setOption(QStringLiteral("SyncSinceSeq"), QStringLiteral("4")));
    const QString offline =
        QStringLiteral("Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k "
                       "internetu a zkuste to znovu za několik minut.");
    struct Case {
        const char* what;
        ScriptedXmlRpcServer::Answer check;
        QString bar;
        Snack::Kind kind;
        std::optional<QString> label;
        SyncOutcome flags;
    };
    const Case cases[] = {
        {"a newer program besides everything else",
         answer(5, 9, "2.1.0"),
         kManualUpdate,
         Snack::Kind::DownPRGSnack,
         std::nullopt,
         {}},
        {"newer catalogues and changes",
         answer(5, 9),
         "Jsou k dispozici nové transferové objednávky.",
         Snack::Kind::DownTOSnack,
         "Stáhnout!",
         {}},
        {"changes only",
         answer(3, 9),
         "Jsou k dispozici nové změny ze serveru.",
         Snack::Kind::Plain,
         "Synchronizovat!",
         {}},
        {"offline",
         ScriptedXmlRpcServer::HttpStatus{502},
         offline,
         Snack::Kind::ErrSnack,
         std::nullopt,
         {.offline = true}},
        {"nothing new, which also ends a failure",
         answer(3, 4),
         "Vše je již aktuální!",
         Snack::Kind::Plain,
         std::nullopt,
         {}},
        {"a server log shorter than what was pulled",
         answer(3, 2),
         "Data v aplikaci neodpovídají serveru, synchronizace byla pozastavena. Kontaktujte prosím "
         "administrátora.",
         Snack::Kind::SyncErrorSnack,
         std::nullopt,
         {.error = true}},
        {"no permission",
         remote::Fault(1008, QStringLiteral("ne")),
         "K této akci nemáte oprávnění.",
         Snack::Kind::SyncErrorSnack,
         std::nullopt,
         {.error = true}},
        {"a wrong login",
         remote::Fault(1001, QStringLiteral("ne")),
         "Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit přihlašovací údaje), že "
         "jsou údaje zadány správně.",
         Snack::Kind::SyncErrorSnack,
         std::nullopt,
         {.error = true, .authError = true}},
    };
    AppCubit& c = makeCubit();
    // The cases share one cubit and run in order, so the "nothing new" case right after "offline"
    // also proves that a clean check clears the offline flag.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.snackDone();
        check = k.check;
        const qsizetype before = calls().size();
        checkVersions();
        // Whatever the outcome, each manual check makes exactly one call, sending the stored
        // since_seq of 4.
        EXPECT_EQ(calls().mid(before), QStringList{"check_versions since_seq=4"});
        EXPECT_EQ(snackText(), k.bar);
        ASSERT_TRUE(state().snack);
        EXPECT_EQ(state().snack->kind(), k.kind);
        EXPECT_EQ(state().snack->label(), k.label);
        EXPECT_EQ(state().isOffline, k.flags.offline);
        EXPECT_EQ(state().syncError, k.flags.error);
        EXPECT_EQ(state().syncErrorIsAuth, k.flags.authError);
    }
    // Of all these only the shorter server log is journaled.
    ASSERT_EQ(journal().size(), 1);
    // The journaled mismatch names both sides: the client's 4 against the server head of 2.
    EXPECT_TRUE(journal()[0].startsWith("server DB mismatch: client since_seq=4 > server head_seq=2"));
    // The check leaves its time in the TOSCheckTime option.
    EXPECT_TRUE(option(QStringLiteral("TOSCheckTime")));
}

// answer(5, 0) has newer catalogues but no changes, so only the catalogue offer appears, and it
// stays up for the long duration.
TEST_F(VersionsTest, TheCatalogueOfferDownloadsInOneCallBehindAProgressDialog) {
    haveCatalogues({1, 2, 3});
    check = answer(5, 0);
    AppCubit& c = makeCubit();
    checkVersions();
    ASSERT_TRUE(state().snack);
    ASSERT_EQ(state().snack->kind(), Snack::Kind::DownTOSnack);
    EXPECT_EQ(state().snack->duration(), Snack::kLong);

    // The offer's button downloads from the newest stored key, 3, in a single get_TOS call without
    // a batch size, with the progress dialog opened and closed around it.
    c.runSnackAction();
    settle();
    EXPECT_EQ(calls().back(), "get_TOS LastTOId=3");
    EXPECT_EQ(shell->dialogs,
              (QStringList{"open Stahuji Transferové Objednávky!", "close Stahuji Transferové Objednávky!"}));
    EXPECT_EQ(run(DB::getLastTobjedID()), 5);
    EXPECT_EQ(snackText(), "Transferové objednávky aktualizovány úspěšně!");
    EXPECT_EQ(state().snack->kind(), Snack::Kind::GoodSnack);

    // A failed download shows why, journals a server's refusal, and still closes the dialog.
    shell->dialogs.clear();
    // A refused download leaves the stored catalogues at 5; the journal line joins the bar text
    // with the fault's code and message.
    tos = remote::Fault(1, QStringLiteral("ne"));
    run(c.downTOS(5));
    settle();
    EXPECT_EQ(snackText(), "Server požadavek zamítl. Opakujte později.");
    EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
    EXPECT_EQ(journal(), QStringList{"NetError: Server požadavek zamítl. Opakujte později.\nFault 1: ne"});
    EXPECT_EQ(run(DB::getLastTobjedID()), 5);
}

// With no catalogues stored, the check downloads at once in batches of 25, each batch asking from
// the last key received, here 0 and then 3, and names what it stored in the bar.
TEST_F(VersionsTest, TheChangesOfferAndADeviceWithoutCataloguesSynchronise) {
    // Without catalogues the check synchronises at once instead of offering.
    check = answer(3, 0);
    tos = test::catalogueBatch({1, 2, 3});
    AppCubit& c = makeCubit();
    checkVersions();
    EXPECT_EQ(calls(), (QStringList{"check_versions since_seq=0", "check_versions since_seq=0",
                                    "get_TOS LastTOId=0 batchsize=25", "get_TOS LastTOId=3 batchsize=25"}));
    EXPECT_EQ(snackText(), "Byly staženy nové transferové objednávky: Katalog 1, Katalog 2, Katalog 3.");

    // The changes offer's button starts a run of the user's.
    check = answer(3, 9);
    checkVersions();
    ASSERT_EQ(snackText(), "Jsou k dispozici nové změny ze serveru.");
    const qsizetype before = calls().size();
    c.runSnackAction();
    settle();
    // The changes button runs a check and then a pull from since_seq 0, ending with the completion
    // bar.
    EXPECT_EQ(calls().mid(before), (QStringList{"check_versions since_seq=0", "sync_pull since_seq=0"}));
    EXPECT_EQ(snackText(), "Synchronizace dokončena.");
}

} // namespace
