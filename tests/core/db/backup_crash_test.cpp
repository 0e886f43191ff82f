// A restore killed after each of its steps, and the program started again each time: the working
// file is always the old one or the new one, with this device's login, and the next restore works.
#include "data_fixture.h"

#include "core/db/db_files.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using test::run;

namespace {

// killed is true when the helper ended in a crash exit. lines holds its stdout split into
// non-empty lines.
struct HelperRun {
    bool killed = false;
    QStringList lines;
};

// Waits up to 60 s. A failed start or timeout is recorded through EXPECT, but whatever output
// exists is still returned.
HelperRun runHelper(const QStringList& arguments) {
    QProcess helper;
    helper.start(QStringLiteral(BACKUP_CRASH_HELPER), arguments);
    EXPECT_TRUE(helper.waitForStarted());
    EXPECT_TRUE(helper.waitForFinished(60000));
    HelperRun result;
    result.killed = helper.exitStatus() == QProcess::CrashExit;
    result.lines =
        QString::fromUtf8(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

class BackupCrashTest : public test::DataTest {};

} // namespace

TEST_F(BackupCrashTest, ARestoreKilledAfterAnyStepLeavesTheOldOrTheNewFile) {
    // The working file gets user jana with a password hash and one card, so its old state is
    // recognisable.
    run(DB::setOptionMap({{QStringLiteral("Username"), QStringLiteral("jana")},
                          {QStringLiteral("PassSha512"), DB::hashPassword(QStringLiteral("heslo"))}}));
    addKarta(QStringLiteral("Moje karta"));
    // A second database in a subfolder serves as the received file. It has its own card, user
    // "cizi" and a SyncDeviceId, all distinct from the working file.
    const QString other = dir.filePath(QStringLiteral("jiny/tarvik.release.db"));
    DB::ensureDirs(other);
    {
        auto device = DB::openAt(other);
        auto fill = [](db::Sql& sql) {
            db::saveKarta(sql, Karta(KartaFields{.jmeno = QStringLiteral("Cizí")}));
            db::setOptions(sql, {{QStringLiteral("Username"), QStringLiteral("cizi")},
                                 {QStringLiteral("SyncDeviceId"), QStringLiteral("c_00000000000000ff")}});
        };
        run(device->run(std::move(fill)));
    }
    // Closes the working database so only the helper process opens the file. Its bytes are then
    // snapshotted to reset before every step.
    DB::useDatabase(nullptr);
    const QByteArray pristine = db::readWholeFile(path);
    const QStringList oldState = {QStringLiteral("cards: Moje karta"), QStringLiteral("user: jana")};
    // The new state keeps user jana, not cizi: after a restore, the login shown is still this
    // device's.
    const QStringList newState = {QStringLiteral("cards: Cizí"), QStringLiteral("user: jana")};

    // replaced marks the steps where the kill lands after the working file has already been
    // swapped for the received one.
    const struct {
        const char* step;
        bool replaced;
    } steps[] = {
        {"restore-started", false}, {"downloaded-written", false}, {"downloaded-installed", false},
        {"working-closed", false},  {"backup-written", false},     {"working-replaced", true},
        {"working-opened", true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // Every step starts from the same files: leftovers from the previous step are removed and
        // the pristine bytes are written back.
        for (const char* name : {"tarvik.release.db", "tarvik.downloaded.db", "tarvik.backup.db"})
            db::removeDatabaseFile(dir.filePath(QString::fromLatin1(name)));
        db::writeWholeFile(path, pristine);

        const HelperRun killed = runHelper({path, other, QString::fromLatin1(s.step)});
        EXPECT_TRUE(killed.killed) << killed.lines.join(QLatin1Char('\n')).toStdString();
        // The kill comes before "restored" is printed, so only the state read at opening appears.
        EXPECT_EQ(killed.lines, oldState);
        ASSERT_TRUE(QFile::exists(path));

        // A plain start with no restore must find a readable file: the old one or the new one,
        // depending on the step.
        const HelperRun restarted = runHelper({path});
        EXPECT_FALSE(restarted.killed);
        EXPECT_EQ(restarted.lines, s.replaced ? newState : oldState);

        // "-" matches no step name, so this restore runs to completion.
        const HelperRun again = runHelper({path, other, QStringLiteral("-")});
        EXPECT_FALSE(again.killed);
        EXPECT_EQ(again.lines,
                  (s.replaced ? newState : oldState) + QStringList{QStringLiteral("restored")} + newState);
        // After a completed restore, the downloaded file is gone and the backup file remains.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tarvik.downloaded.db"))));
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("tarvik.backup.db"))));
    }
}
