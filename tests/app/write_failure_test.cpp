// A database that stops taking writes while the program runs (a lock that never clears, a file or
// folder made read-only): a synchronisation and a card save fail, say so in Czech, and report it.
#include "app/root_error.h"
#include "app/tos_batch.h"
#include "core/remote/remote.h"

#include "core/db/raw_file.h"
#include "cycle_fixture.h"
#include "support/unprivileged.h"

#include <QFile>
#include <QFileInfo>

using remote::XmlRpcStruct;
using remote::XmlRpcValue;
using test::run;
using test::ScriptedXmlRpcServer;
using test::settle;

namespace {

// The one Czech message expected in two places: on the snack after a failed sync, and from err2Msg
// for a failed save.
const QString kNotSaved = QStringLiteral(
    "Data se nepodařilo uložit do databáze: soubor nebo jeho složka je jen pro čtení, disk je plný, "
    "nebo databázi používá jiný program. Opravte to a zkuste to znovu.");

class WriteFailureTest : public test::ScriptedCycleTest {
protected:
    // Receives the bug reports sent while the journal cannot be written. SetUp installs it and
    // TearDown removes it.
    std::shared_ptr<test::FakeServer> emergency = std::make_shared<test::FakeServer>();

    void SetUp() override {
        ScriptedCycleTest::SetUp();
        // Answers check_versions, sync_pull and sync_push with minimal results. Any other method
        // gets fault 1 naming that method.
        server.setHandler([](const ScriptedXmlRpcServer::Call& call) -> ScriptedXmlRpcServer::Answer {
            if (call.method == QLatin1String("check_versions"))
                return XmlRpcValue(
                    XmlRpcStruct{{QStringLiteral("LastTO"), qint64(1)}, {QStringLiteral("seq"), qint64(0)}});
            if (call.method == QLatin1String("sync_pull"))
                return XmlRpcValue(XmlRpcStruct{{QStringLiteral("ops"), remote::XmlRpcList{}},
                                                {QStringLiteral("seq"), qint64(0)},
                                                {QStringLiteral("more"), false}});
            if (call.method == QLatin1String("sync_push"))
                return XmlRpcValue(XmlRpcStruct{{QStringLiteral("stored"), qint64(1)}});
            return remote::Fault(1, QStringLiteral("unexpected ") + call.method);
        });
        login(QStringLiteral("jan"), QStringLiteral("heslo"));
        // Stores a catalogue batch for id 1, the same number as the LastTO that check_versions
        // reports.
        run(DB::updateTOS(app::readTosBatch(test::catalogueBatch({1}))));
        app::useEmergencyServer(emergency);
    }
    void TearDown() override {
        app::useEmergencyServer(nullptr);
        // Restores the folder and file modes here as well as in each case's mend. An ASSERT
        // failure ends the test body before mend runs, which would leave them read-only.
        QFile::setPermissions(QFileInfo(path).absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ScriptedCycleTest::TearDown();
    }

    // True when any received report contains the text.
    bool reported(const QString& text) const {
        for (const QString& report : emergency->bugReports)
            if (report.contains(text))
                return true;
        return false;
    }
};

TEST_F(WriteFailureTest, ASyncAndACardSaveOnADatabaseThatTakesNoWritesFailAndSaySoInCzech) {
    // When runWhereModesBind returns false, the test returns at once and checks nothing.
    if (!test::runWhereModesBind())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    // The second connection used by the lock case. Resetting it in mend closes it and ends its
    // open transaction.
    std::unique_ptr<test::RawFile> locker;
    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
    };
    const Case cases[] = {
        {"a lock that never clears",
         [&] {
             locker = std::make_unique<test::RawFile>(path);
             // BEGIN IMMEDIATE takes the SQLite write lock and is never committed, so the
             // program's writes cannot get through while this connection stays open.
             locker->sql().exec(QStringLiteral("BEGIN IMMEDIATE"));
         },
         [&] { locker.reset(); }},
        {"the file made read-only",
         [&] {
             QFile::setPermissions(path, QFile::ReadOwner);
             // Reopens so the program's connection works on the file in its new mode.
             run(DB::_database().reopen());
         },
         [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); }},
        {"the folder made read-only",
         [&] {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             run(DB::_database().reopen());
         },
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
    };
    AppCubit& c = makeCubit();
    // A first sync must succeed, so any later error comes from the spoiled database.
    run(c.autoSync({.userTriggered = true}));
    settle();
    ASSERT_FALSE(state().syncError);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clears the previous case's snack and reports, so each case checks only its own.
        c.snackDone();
        emergency->bugReports.clear();
        k.spoil();

        run(c.autoSync({.userTriggered = true}));
        settle();
        EXPECT_TRUE(state().syncError);
        EXPECT_TRUE(state().syncErrorIsInternal);
        EXPECT_EQ(snackText(), kNotSaved);
        ASSERT_TRUE(state().snack);
        EXPECT_EQ(state().snack->kind(), Snack::Kind::SyncErrorSnack);
        // The journal cannot be written either: its line goes to the server at once.
        EXPECT_TRUE(reported(QStringLiteral("autoSync failed: ")))
            << emergency->bugReports.join('\n').toStdString();

        // The save reaches its caller as a failure to store, and nothing of it is kept.
        try {
            // A new card without an id, whose storing must throw.
            run(DB::saveKarta(Karta(KartaFields{.jmeno = QStringLiteral("Pekárna Novák")})));
            ADD_FAILURE() << "the save succeeded";
        } catch (const std::exception& e) {
            // The error is classed as storage, and err2Msg turns it into kNotSaved.
            EXPECT_EQ(misc::errorKind(e), misc::ErrorKind::Storage) << e.what();
            EXPECT_EQ(remote::Remote::err2Msg(e), kNotSaved);
        }

        k.mend();
        // Reopens after mend, so the connection again has a writable file.
        run(DB::_database().reopen());
        // No row of the failed save was kept.
        EXPECT_EQ(run(DB::countRows(QStringLiteral("karta"))), 0);
        EXPECT_TRUE(run(DB::getKarty()).empty());
        run(c.autoSync({.userTriggered = true}));
        settle();
        // Once the database is mended, a sync succeeds again and the error clears.
        EXPECT_FALSE(state().syncError);
    }
}

} // namespace
