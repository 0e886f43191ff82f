/*
 * Checks that opening a file through the program's database runs the upgrade ladder up to version
 * 7, seeds only a new file, keeps the rows of older files and leaves a file as it was when the
 * open fails. Each test gets its own temporary path. openWithLadder installs a database on that
 * path and waits on getVersion, which is what makes the open happen. Most tests then drop that
 * database with useDatabase(nullptr) before reading the file through test::RawFile. Older files
 * are built by makeFileAtVersion, which replays db::upgrades() steps directly and stamps
 * user_version, so the ladder meets a file just as that step left it.
 */
#include "core/db/db.h"
#include "core/sqlite/schema.h"

#include "core/db/raw_file.h"
#include "support/coro.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SchemaTest : public ::testing::Test {
protected:
    // Declared before path because members initialise in declaration order and path is taken from
    // this directory. The directory goes with the fixture, so no file exists at path until a test
    // makes one.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarvik.release.db"));

    // Opens the file through the program's database and waits for the open to finish.
    void openWithLadder() {
        DB::useDatabase(DB::openAt(path));
        // test::run drives the coroutine to its end and lets a failed open come out as
        // db::DbError, which the failure tests below catch.
        test::run(DB::getVersion());
    }
    // Clears the process-wide current database so no later test reaches this test's file.
    void TearDown() override { DB::useDatabase(nullptr); }

    // A file at `version`, made by the historical steps below it, with a row in every table it has.
    void makeFileAtVersion(int version) {
        // RawFile opens the file directly, so nothing written here passes through the ladder.
        test::RawFile file(path);
        // One transaction: the steps, the rows and the version stamp commit together or not at
        // all.
        file->transaction([&](db::Sql& sql) {
            // Step v sits at index v of upgrades(). For version 3 this runs steps 1, 2 and 3 in
            // order, as the ladder did on files of that age.
            for (int v = 1; v <= version; ++v)
                db::upgrades().at(v)(sql);
            // These rows go in from version 1 on. The order refers to card 5, plan 2 and
            // wholesaler 1, and its goods line refers to product 7 and order 3.
            if (version >= 1) {
                sql.exec(QStringLiteral(
                    "INSERT INTO karta (id_karty, jmeno, ico, flags) VALUES (5, 'Řeznictví Čápová', '123', "
                    "1);"
                    "INSERT INTO tobjed (id_to, time, jmeno, enabled, ostatni_size) VALUES (2, 1.5, 'Jaro', "
                    "1, 3);"
                    "INSERT INTO vyrobek (id_vyrobku, jmeno, cena) VALUES (7, 'Mýdlo', 1990);"
                    "INSERT INTO objednavka (id_objed, id_karty, id_to, id_velkoobchod, date_zavozu, stav, "
                    "sleva, cena) "
                    "VALUES (3, 5, 2, 1, '2024-05-01', 1, 10, 1990);"
                    "INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (7, 3, 2);"
                    "INSERT INTO poznamka (id_karty, poznamka, date_final, stav) VALUES (5, 'Zavolat', "
                    "'2024-05-02', 0);"));
            }
            // The journal is written only from version 4, and the oplog only from version 6,
            // matching where the test below expects those rows.
            if (version >= 4)
                sql.exec(QStringLiteral("INSERT INTO bugreport_journal (msg) VALUES ('stará chyba')"));
            // One operation carries a gid inside its JSON and one does not. The version-6 case
            // later expects the gid column filled from the first and NULL on the second.
            if (version >= 6)
                sql.exec(QStringLiteral(
                    "INSERT INTO sync_oplog (opid, op_json) VALUES ('o1', "
                    "'{\"kind\":\"upsert\",\"gid\":\"g_00000000000000aa\"}');"
                    "INSERT INTO sync_oplog (opid, op_json) VALUES ('o2', '{\"kind\":\"other\"}');"));
            // Stamped last and inside the transaction, user_version tells the ladder which step to
            // start from.
            sql.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        });
    }
};

// The tables of a version-7 file. They are not in sorted order: sorting moves to_kategorie before
// tobjed, because '_' sorts below 'b'.
const QStringList kAllTables = {"bugreport_journal", "karta",  "karta_search", "kategorie",   "objed_zbozi",
                                "objednavka",        "odmena", "options",      "poznamka",    "sync_gid",
                                "sync_oplog",        "tobjed", "to_kategorie", "velkoobchod", "vyrobek"};

} // namespace

TEST_F(SchemaTest, NewFileRunsTheWholeLadderAndSeeds) {
    openWithLadder();
    test::RawFile file(path);
    EXPECT_EQ(file.userVersion(), 7);
    QStringList expected = kAllTables;
    expected.sort();
    EXPECT_EQ(file.tables(), expected);
    // In a new file the search text lives in karta_search, not in a karta column, and the oplog
    // has its own gid column.
    EXPECT_FALSE(file.columns(QStringLiteral("karta")).contains(QStringLiteral("search_coll")));
    EXPECT_TRUE(file.columns(QStringLiteral("sync_oplog")).contains(QStringLiteral("gid")));
    // The seeds of a new file are 13 options, one odmena row and the two wholesalers read below.
    EXPECT_EQ(file.count(QStringLiteral("options")), 13);
    EXPECT_EQ(file.count(QStringLiteral("odmena")), 1);
    const auto wholesalers =
        file->select(QStringLiteral("SELECT id_velkoobchod, jmeno, priorita, enabled, mail, marze, "
                                    "output_flags, tyden FROM velkoobchod ORDER BY 1"));
    // Ordered by key, Vlastní závoz comes first with margin 19, then Morvane with output flag 1.
    ASSERT_EQ(wholesalers.size(), 2u);
    EXPECT_EQ(wholesalers[0].text(u"jmeno"), QStringLiteral("Vlastní závoz"));
    EXPECT_EQ(wholesalers[0].integer(u"marze"), 19);
    EXPECT_EQ(wholesalers[1].text(u"jmeno"), QStringLiteral("Morvane"));
    EXPECT_EQ(wholesalers[1].integer(u"output_flags"), 1);
    EXPECT_EQ(wholesalers[1].text(u"mail"), QString());
    const auto firstOption =
        file->selectOne(QStringLiteral("SELECT nazev FROM options ORDER BY rowid LIMIT 1"));
    // Options keep their seed order in rowid, with Server first.
    EXPECT_EQ(firstOption->text(u"nazev"), QStringLiteral("Server"));
    // Declared types decide affinity and are part of the file format.
    const auto types = file->select(QStringLiteral("SELECT name, type FROM pragma_table_info('poznamka')"));
    // This is the fifth column of poznamka. Under SQLite's affinity rules, STRING matches none of
    // the INT, TEXT, BLOB or REAL patterns and gets NUMERIC affinity, while DOUBLE gets REAL.
    // Renaming either type would change how stored values are kept.
    EXPECT_EQ(types[4].text(u"type"), QStringLiteral("STRING"));
    EXPECT_EQ(
        file->selectOne(QStringLiteral("SELECT type FROM pragma_table_info('tobjed') WHERE name = 'time'"))
            ->text(u"type"),
        QStringLiteral("DOUBLE"));
}

TEST_F(SchemaTest, EveryOlderVersionUpgradesKeepingItsRows) {
    // Each version from 1 to 6 is upgraded in turn, and SCOPED_TRACE names the one that fails.
    for (int version = 1; version <= 6; ++version) {
        SCOPED_TRACE(version);
        // Removed so that each fixture is built in an empty file, not over the previous round's
        // version-7 file.
        QFile::remove(path);
        makeFileAtVersion(version);
        openWithLadder();
        // Released before the file is read directly.
        DB::useDatabase(nullptr);
        test::RawFile file(path);
        EXPECT_EQ(file.userVersion(), 7);
        EXPECT_EQ(file.tables().size(), kAllTables.size());
        // Whatever the starting version, karta ends with the same 12 columns.
        EXPECT_EQ(file.columns(QStringLiteral("karta")).size(), 12);
        const auto card = file->selectOne(QStringLiteral("SELECT * FROM karta WHERE id_karty = 5"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->text(u"jmeno"), QStringLiteral("Řeznictví Čápová"));
        EXPECT_EQ(card->integer(u"flags"), 1);
        EXPECT_EQ(file.count(QStringLiteral("objed_zbozi")), 1);
        EXPECT_EQ(file.count(QStringLiteral("objednavka")), 1);
        EXPECT_EQ(file.count(QStringLiteral("poznamka")), 1);
        // Seeds come only from step 1 of a new file: every fixture here already had them.
        EXPECT_EQ(file.count(QStringLiteral("options")), 13);
        if (version < 5) { // the search table is built by the step that moves the search out of karta
            // The step folds diacritics, so 'Řeznictví Čápová' becomes 'Reznictvi Capova'.
            EXPECT_EQ(
                file->selectOne(QStringLiteral("SELECT search_coll FROM karta_search WHERE id_karty = 5"))
                    ->text(u"search_coll"),
                QStringLiteral("Reznictvi Capova"));
        }
        if (version >= 4) {
            EXPECT_EQ(file.count(QStringLiteral("bugreport_journal")), 1);
        }
        if (version == 6) {
            // Ordered by seq, o1 comes before o2. Only o1's JSON holds a gid, so only o1 gets one.
            const auto gids = file->select(QStringLiteral("SELECT opid, gid FROM sync_oplog ORDER BY seq"));
            EXPECT_EQ(gids[0].text(u"gid"), QStringLiteral("g_00000000000000aa"));
            EXPECT_TRUE(data::isNull(*gids[1].find(u"gid")));
        }
        // Goods lines are unique from step 3 on.
        EXPECT_THROW(file->exec(QStringLiteral("INSERT INTO objed_zbozi VALUES (7, 3, 1)")), db::DbError);
    }
}

TEST_F(SchemaTest, VersionZeroFileWithOptionsGetsNoSeeds) {
    {
        test::RawFile file(path);
        // A version-0 file that already holds an options table with the user's row.
        file->exec(QStringLiteral("CREATE TABLE 'options' (nazev TEXT UNIQUE, hodnota TEXT);"
                                  "INSERT INTO options VALUES ('Username', 'jana');"));
    }
    openWithLadder();
    DB::useDatabase(nullptr);
    test::RawFile file(path);
    // Where options already exist the ladder adds no option seeds, so only the user's row stays.
    // The two wholesalers are still added.
    EXPECT_EQ(file.count(QStringLiteral("options")), 1);
    EXPECT_EQ(file.count(QStringLiteral("velkoobchod")), 2);
}

TEST_F(SchemaTest, FailingUpgradeLeavesTheFileAsItWas) {
    // A second (7, 3) line added after step 2 cannot pass the step that makes goods lines unique.
    makeFileAtVersion(2);
    {
        test::RawFile file(path);
        file->exec(
            QStringLiteral("INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (7, 3, 5)"));
    }
    // Opened without openWithLadder so the failure can be caught here.
    DB::useDatabase(DB::openAt(path));
    try {
        test::run(DB::getVersion());
        FAIL() << "the open should fail";
    } catch (const db::DbError& e) {
        // The error names the file and carries SQLite's UNIQUE message.
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("UNIQUE"))) << e.message().toStdString();
    }
    // Every later request fails with the same error instead of reopening half-way.
    EXPECT_THROW(test::run(DB::getOption(QStringLiteral("Username"))), db::DbError);
    DB::useDatabase(nullptr);
    test::RawFile file(path);
    // Nothing of the ladder stays: the file is still at version 2 with both lines, and karta still
    // holds search_coll, which a later step removes.
    EXPECT_EQ(file.userVersion(), 2);
    EXPECT_EQ(file.count(QStringLiteral("objed_zbozi")), 2);
    EXPECT_TRUE(file.columns(QStringLiteral("karta")).contains(QStringLiteral("search_coll")));
}

TEST_F(SchemaTest, FileThatIsNotADatabaseFailsAndStaysUntouched) {
    // QByteArray(const char*, 64) keeps exactly 64 bytes, the whole sentence with its newline.
    // Repeated 200 times, the file is 12,800 bytes.
    const QByteArray garbage("Toto neni databaze, jen text o delce vetsi nez hlavicka SQLite.\n", 64);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage.repeated(200));
    }
    DB::useDatabase(DB::openAt(path));
    try {
        test::run(DB::getVersion());
        FAIL() << "the open should fail";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(path));
        // SQLite's own message for a file it cannot read.
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.message().toStdString();
    }
    DB::useDatabase(nullptr);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is byte for byte what was written.
    EXPECT_EQ(f.readAll(), garbage.repeated(200));
}

TEST_F(SchemaTest, CurrentFileRunsNoStep) {
    openWithLadder();
    DB::useDatabase(nullptr);
    // The first open already brought the new file to 7. Capturing only now means only the second
    // open's lines are seen.
    test::LogCapture log;
    openWithLadder();
    // No upgrade step is logged, and the open line reports version 7 with foreign keys on.
    EXPECT_FALSE(log.joined().contains(QStringLiteral("DB.upgrade")));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("DB: database opened, version=7")));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("foreign_keys=1")));
}

// The goods lines of one order are found through an index the ladder does not make: a file at the
// current version without it gets it when opened, and keeps its rows.
TEST_F(SchemaTest, OpeningIndexesTheGoodsLinesByOrder) {
    makeFileAtVersion(6);
    {
        test::RawFile file(path);
        file->transaction([](db::Sql& sql) {
            // Step 7 and the version stamp are written directly, so the ladder has no step left to
            // run and only the open itself can add the index.
            db::upgrades().at(7)(sql);
            sql.exec(QStringLiteral("PRAGMA user_version = 7"));
        });
    }
    openWithLadder();
    DB::useDatabase(nullptr);
    test::RawFile file(path);
    EXPECT_EQ(file.count(QStringLiteral("objed_zbozi")), 1);
    // EXPLAIN QUERY PLAN answers one row per plan step, with its text in the detail column.
    QStringList plan;
    for (const db::Row& row :
         file->select(QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM objed_zbozi WHERE id_objed = 3")))
        plan << row.text(u"detail").value_or(QString());
    // A SEARCH through idx_objed_zbozi_objed shows that the index exists and serves a delete by
    // order.
    EXPECT_EQ(plan.join(QLatin1Char('\n')).toStdString(),
              "SEARCH objed_zbozi USING INDEX idx_objed_zbozi_objed (id_objed=?)");
}

// A pulled page looks up the unsent operations of its entities through an index of those alone,
// which the ladder does not make either.
TEST_F(SchemaTest, OpeningIndexesTheUnsentOperationsByEntity) {
    makeFileAtVersion(6);
    {
        test::RawFile file(path);
        file->transaction([](db::Sql& sql) {
            db::upgrades().at(7)(sql);
            sql.exec(QStringLiteral("PRAGMA user_version = 7"));
            // Two operations of the same gid g_1, one unsent and one sent.
            sql.exec(QStringLiteral("INSERT INTO sync_oplog (opid, op_json, pushed, gid) VALUES "
                                    "('c_a:1', '{}', 0, 'g_1'), ('c_b:1', '{}', 1, 'g_1')"));
        });
    }
    openWithLadder();
    DB::useDatabase(nullptr);
    test::RawFile file(path);
    const auto plan = [&file](const QString& query) {
        QStringList lines;
        for (const db::Row& row : file->select(QStringLiteral("EXPLAIN QUERY PLAN ") + query))
            lines << row.text(u"detail").value_or(QString());
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    // With pushed = 0 in the WHERE, the planner looks up gids through the index of unsent
    // operations.
    EXPECT_EQ(plan(QStringLiteral(
                  "SELECT seq, op_json FROM sync_oplog WHERE pushed = 0 AND gid IN ('g_1', 'g_2')")),
              "SEARCH sync_oplog USING INDEX idx_sync_oplog_unpushed (gid=?)");
    // Without a gid it still scans that index rather than the table.
    EXPECT_EQ(plan(QStringLiteral("SELECT 1 FROM sync_oplog WHERE pushed = 0 LIMIT 1")),
              "SCAN sync_oplog USING INDEX idx_sync_oplog_unpushed");
    // INDEXED BY makes the statement fail if the index cannot serve it. One row comes back, c_a:1,
    // the unsent one.
    EXPECT_EQ(file->select(QStringLiteral("SELECT opid FROM sync_oplog INDEXED BY idx_sync_oplog_unpushed "
                                          "WHERE pushed = 0 AND gid = 'g_1'"))
                  .size(),
              1u);
}

TEST_F(SchemaTest, FileAboveTheCurrentVersionIsSetToIt) {
    {
        test::RawFile file(path);
        // An otherwise empty file stamped 9.
        file->exec(QStringLiteral("PRAGMA user_version = 9"));
    }
    openWithLadder();
    DB::useDatabase(nullptr);
    test::RawFile file(path);
    // Lowered to 7 with no step run, so the file still has no tables.
    EXPECT_EQ(file.userVersion(), 7);
    EXPECT_TRUE(file.tables().isEmpty());
}
