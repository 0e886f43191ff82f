// A working database that a laptop spoilt: what opening it says, that nothing of it is changed, and
// the start over that moves it aside byte for byte and puts a new database in its place.
#include "core/db/db.h"
#include "core/db/open_failure.h"
#include "core/misc/clock.h"
#include "core/sqlite/schema.h"

#include "core/db/raw_file.h"
#include "support/coro.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using test::run;

namespace {

// Returns the text "<missing>" instead of an empty array when the file cannot be opened, so
// comparing an absent file with expected bytes fails even when an empty file is expected.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncates any earlier file so the path holds exactly `bytes`; the ASSERTs here return from this
// helper only, and the calling test carries on afterwards.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class OpenFailureTest : public ::testing::Test {
protected:
    // Declared before `folder` and `path`, which are built from it in declaration order; the whole
    // tree is deleted with the fixture.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("databases"));
    QString path = folder + QStringLiteral("/tarvik.release.db");
    // A fixed clock makes the names of moved-aside files predictable, as in the expected
    // "-20240501-120000" names below.
    misc::ManualClock clock{1'714'557'600'000'000}; // 2024-05-01 12:00:00 in Prague
    // Makes `clock` the one in use while the fixture lives; it is declared after `clock`, so it is
    // built after it and destroyed before it.
    misc::ScopedClock clockInUse{clock};

    // The database folder must exist before any case writes a file into it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
    void TearDown() override {
        // Closes the program's connection before the temporary folder is removed. It also gives
        // the folder its owner write bit back, which the read-only-folder case may have taken
        // away.
        DB::useDatabase(nullptr);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A database of the program with a card and enough rows to span many pages; closed.
    QByteArray programFile() {
        {
            // The inner scope destroys `sql` at its closing brace, so the file is closed before
            // `readAll` copies its bytes.
            std::unique_ptr<db::Sql> sql = db::openAt(path);
            sql->exec(QStringLiteral("INSERT INTO karta (id_karty, jmeno) VALUES (1, 'Pekárna Novák')"));
            sql->exec(QStringLiteral("CREATE TABLE filler (b BLOB)"));
            // A 64 KiB blob makes the file span many pages, so cutting it at a quarter or at half
            // leaves a non-empty file.
            sql->execute(QStringLiteral("INSERT INTO filler VALUES (?)"), {QByteArray(64 * 1024, 'x')});
        }
        return readAll(path);
    }

    // The program's database at `path`, opened as the start-up does; the open's error, if any.
    std::optional<db::OpenFailure> open() {
        // The file is not opened when it is installed. The empty job below forces the open, and
        // any DbError it throws is turned into an OpenFailure for `path`.
        DB::useDatabase(DB::openWorking(path));
        try {
            run(DB::run([](db::Sql&) {}));
        } catch (const db::DbError& e) {
            return db::classifyOpenFailure(path, e);
        }
        return std::nullopt;
    }
};

TEST_F(OpenFailureTest, ASpoiltFileIsRefusedUnchangedAndStartingOverMovesItAsideWholeForANewDatabase) {
    // `make` produces the file's content; `refused` names the failure kind that opening must
    // report.
    struct Case {
        const char* what;
        std::function<QByteArray()> make;             // the bytes of the file
        std::optional<db::OpenFailure::Kind> refused; // none: the normal start
    };
    // The fixed seed 29 gives the same 4096 bytes on every run.
    const auto randomBytes = [] {
        QByteArray bytes(4096, '\0');
        QRandomGenerator generator(29);
        for (char& b : bytes)
            b = char(generator.bounded(256));
        return bytes;
    };
    // Builds a maker that writes a full program file and keeps only its leading share; for
    // example, share 0.25 of a 100000-byte file keeps qsizetype(25000.0) = 25000 bytes.
    const auto cut = [this](double share) {
        return [this, share] {
            const QByteArray whole = programFile();
            return whole.left(qsizetype(double(whole.size()) * share));
        };
    };
    // A valid SQLite file that has none of the program's schema; it is still expected to be
    // refused as Damaged.
    const auto otherProgram = [this] {
        {
            test::RawFile file(path);
            file->exec(QStringLiteral("CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)"));
            file->exec(QStringLiteral("INSERT INTO photos (data) VALUES (x'00ff')"));
        }
        return readAll(path);
    };
    // The empty file and the whole program file both open normally; the empty one ends up with the
    // current schema version.
    const Case cases[] = {
        {"4 KiB of random bytes", randomBytes, db::OpenFailure::Kind::Damaged},
        {"cut at a quarter", cut(0.25), db::OpenFailure::Kind::Damaged},
        {"cut at half", cut(0.5), db::OpenFailure::Kind::Damaged},
        {"another program's SQLite file", otherProgram, db::OpenFailure::Kind::Damaged},
        {"empty", [] { return QByteArray(); }, std::nullopt},
        {"whole", [this] { return programFile(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no database in use and a freshly emptied folder, so files moved
        // aside by an earlier case cannot affect this one.
        DB::useDatabase(nullptr);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray spoilt = c.make();
        writeAll(path, spoilt);
        const std::optional<db::OpenFailure> failure = open();
        if (!c.refused) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(run(DB::getVersion()), db::kSchemaVersion);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, *c.refused);
        EXPECT_EQ(failure->path, path);
        // The detail must begin with the Czech sentence naming the path; the full text is printed
        // when the check fails.
        EXPECT_TRUE(failure->detail.startsWith(QStringLiteral("Databázi %1 nelze otevřít: ").arg(path)))
            << failure->detail.toStdString();
        // Refusing it changed nothing, and asking again answers the same.
        EXPECT_EQ(readAll(path), spoilt);
        EXPECT_ANY_THROW(run(DB::getVersion()));
        // Side files left beside it by whatever spoilt it (no journal SQLite could restore from).
        writeAll(path + QStringLiteral("-journal"), QByteArray("journal of the spoilt file"));

        // Returns the path the spoilt file was moved to; the file and its "-journal" move under a
        // name stamped with the clock's time, and a new database takes their place.
        const QString aside = run(DB::startOver());
        EXPECT_EQ(aside, folder + QStringLiteral("/tarvik.release.poskozena-20240501-120000.db"));
        EXPECT_EQ(readAll(aside), spoilt);
        EXPECT_EQ(readAll(aside + QStringLiteral("-journal")), QByteArray("journal of the spoilt file"));
        // The side file travels with the moved file, so nothing of it stays next to the new
        // database.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        // The new database: the program's schema, nothing of the old file.
        EXPECT_EQ(run(DB::getVersion()), db::kSchemaVersion);
        EXPECT_EQ(run(DB::countRows(QStringLiteral("karta"))), 0);
        // Releases the program's connection before RawFile opens the same file by itself.
        DB::useDatabase(nullptr);
        test::RawFile fresh(path);
        // Only the other-program case ever wrote a "photos" table, so its absence shows `path` now
        // holds a new file.
        EXPECT_FALSE(fresh.tables().contains(QStringLiteral("photos")));
    }
}

// Both moves happen at the same clock second, so the second name gets "-2" before ".db" and the
// first moved file keeps its content.
TEST_F(OpenFailureTest, ASecondStartOverInTheSameSecondKeepsTheFirstMovedFile) {
    writeAll(path, QByteArray("first damaged"));
    // The short text file is refused, so `startOver` has a failure to act on.
    ASSERT_TRUE(open());
    const QString first = run(DB::startOver());
    // Releases the new database before its file is overwritten with the second spoilt text.
    DB::useDatabase(nullptr);
    writeAll(path, QByteArray("second damaged"));
    ASSERT_TRUE(open());
    const QString second = run(DB::startOver());
    EXPECT_EQ(second, folder + QStringLiteral("/tarvik.release.poskozena-20240501-120000-2.db"));
    EXPECT_EQ(readAll(first), QByteArray("first damaged"));
    EXPECT_EQ(readAll(second), QByteArray("second damaged"));
}

TEST_F(OpenFailureTest, AFileOrFolderThatCannotBeWrittenIsRefusedNamedAndOpensOnceWritableAgain) {
    // Returns without any checks when test::runWhereModesBind() is false.
    if (!test::runWhereModesBind())
        return;
    // One real program database with one card; both cases use it.
    programFile();
    const auto readOnly = QFile::ReadOwner | QFile::ReadUser;
    const auto writable = readOnly | QFile::WriteOwner | QFile::WriteUser;
    // Folders also keep their execute bits, so the file inside can still be reached and read while
    // writing is blocked.
    const auto folderReadOnly = readOnly | QFile::ExeOwner | QFile::ExeUser;
    const auto folderWritable = folderReadOnly | QFile::WriteOwner | QFile::WriteUser;
    struct Case {
        const char* what;
        QString blocked;
        std::function<void()> spoil, mend;
    };
    // `blocked` is the path the failure must name: the file itself in one case and its folder in
    // the other.
    const Case cases[] = {
        {"a read-only file", path, [&] { QFile::setPermissions(path, readOnly); },
         [&] { QFile::setPermissions(path, writable); }},
        {"a read-only folder", folder, [&] { QFile::setPermissions(folder, folderReadOnly); },
         [&] { QFile::setPermissions(folder, folderWritable); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const QByteArray before = readAll(path);
        const std::optional<db::OpenFailure> failure = open();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, db::OpenFailure::Kind::Unwritable);
        EXPECT_EQ(failure->blocked, c.blocked);
        EXPECT_EQ(readAll(path), before);

        // Restores the bits and then reopens the same database object without installing a new
        // one; a count of 1 shows the card survived the refusal.
        c.mend();
        run(DB::_database().reopen());
        EXPECT_EQ(run(DB::countRows(QStringLiteral("karta"))), 1);
        DB::useDatabase(nullptr);
    }
}

} // namespace
