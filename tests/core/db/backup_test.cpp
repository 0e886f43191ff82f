/*
 * Checks how the program's SQLite file is read out whole, how a file received from another device
 * replaces the working one, which received files are refused, how a start recovers from the files
 * a stopped restore left, and what wiping user data keeps. BackupTest builds received files by
 * opening a fresh database in a subfolder of the test folder, running a setup callback on it and
 * reading the closed file back as bytes. Its readers get card names and option keys from the
 * program's current connection through onDb, or from any file through test::RawFile. That way old,
 * backup and copied files can be checked without disturbing the working connection.
 */
#include "data_fixture.h"
#include "raw_file.h"

#include "core/db/db_files.h"

#include <QDir>
#include <QFile>

using test::run;

namespace {

// Every name given to file() resolves inside the fixture's temporary folder, beside the working
// file at path, where the restore also leaves tarvik.backup.db and tarvik.downloaded.db.
class BackupTest : public test::DataTest {
protected:
    QString file(const QString& name) { return dir.filePath(name); }

    // A file that cannot be opened, such as one that does not exist, reads as an empty array; the
    // start-up recovery test relies on this to treat an empty expected backup as no backup file at
    // all.
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // WriteOnly truncates, so an existing file of that name is replaced; the QFile closes when it
    // leaves scope, so the bytes are on disk before the caller opens the returned path.
    QString writeCopy(const QByteArray& bytes, const QString& name) {
        const QString path = file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // The file of another device: a fresh database that `setup` fills.
    template <typename F> QByteArray otherDevice(F setup) {
        // Removing the previous file first makes each call start from an empty database, so a
        // second received file in the same test does not carry the first one's card.
        const QString path = file(QStringLiteral("jiny/tarvik.release.db"));
        QFile::remove(path);
        DB::ensureDirs(path);
        {
            auto other = DB::openAt(path);
            run(other->run(std::move(setup)));
        }
        return readAll(path);
    }

    // These options differ from any local ones on purpose: the restore tests check that the sync
    // keys and LastVersionRunning are dropped, MinSleva is kept, and Username and PassSha512 are
    // replaced by the local login only when this device has one.
    QByteArray otherDeviceWithCard(const QString& jmeno) {
        return otherDevice([jmeno](db::Sql& sql) {
            db::saveKarta(sql, Karta(KartaFields{.jmeno = jmeno}));
            db::setOptions(sql, {{QStringLiteral("Username"), QStringLiteral("cizi")},
                                 {QStringLiteral("PassSha512"), QStringLiteral("cizi-otisk")},
                                 {QStringLiteral("SyncLastLocalTs"), QStringLiteral("5")},
                                 {QStringLiteral("syncsinceseq"), QStringLiteral("9")},
                                 {QStringLiteral("LastVersionRunning"), QStringLiteral("2.0.0")},
                                 {QStringLiteral("MinSleva"), QStringLiteral("-3")}});
        });
    }

    // Sorting by name makes the result comparable with a fixed QStringList; a NULL name comes out
    // as an empty string.
    static QStringList cardNames(db::Sql& sql) {
        QStringList names;
        for (const auto& row : sql.select(QStringLiteral("SELECT jmeno FROM karta ORDER BY jmeno")))
            names << row.text(u"jmeno").value_or(QString());
        return names;
    }

    // Runs on the program's current connection, so after a restore it reads the installed file.
    QStringList cardNames() {
        return onDb([](db::Sql& sql) { return cardNames(sql); });
    }

    // Opens the file with a connection of its own, independent of the program's database, so a
    // backup or a written-out copy can be read while the working file stays open.
    static QStringList cardNamesIn(const QString& path) {
        test::RawFile raw(path);
        return cardNames(raw.sql());
    }

    // The pattern is bound as a parameter; SQLite's LIKE ignores ASCII case, so Sync% also matches
    // the lowercase syncsinceseq that the received file carries.
    QStringList optionKeysLike(const QString& pattern) {
        return onDb([pattern](db::Sql& sql) {
            QStringList keys;
            for (const auto& row :
                 sql.select(QStringLiteral("SELECT nazev FROM options WHERE nazev LIKE ? ORDER BY nazev"),
                            {pattern}))
                keys << row.text(u"nazev").value_or(QString());
            return keys;
        });
    }
};

} // namespace

TEST_F(BackupTest, BytesOfTheWorkingFileOpenAsADatabaseAndLaterQueriesWaitForTheReopen) {
    addKarta(QStringLiteral("Jana"));
    // The open file has the card in its write-ahead log only: the file alone is not read.
    EXPECT_THROW(db::readWholeFile(path), db::DbError);
    // getDBBytes has to close the connection to get a whole file and then reopen it; the count
    // below is created before the bytes are awaited and still finds the one card, so queries wait
    // for the reopen instead of failing on a closed database.
    auto bytesTask = DB::getDBBytes();
    auto countTask = DB::countRows(QStringLiteral("karta")); // issued while the file is closed
    const QByteArray bytes = run(std::move(bytesTask));
    EXPECT_EQ(run(std::move(countTask)), 1);
    EXPECT_EQ(run(DB::getKarty()).size(), 1);

    ASSERT_TRUE(bytes.startsWith("SQLite format 3"));
    // Bytes 18 and 19 of an SQLite header are the write and read format versions; 1 and 1 mean
    // rollback-journal mode, so the copy opens on its own with no -wal file beside it.
    EXPECT_EQ(bytes.mid(18, 2), QByteArray("\x01\x01", 2)); // closed in the rollback journal
    test::RawFile copy(writeCopy(bytes, QStringLiteral("kopie.db")));
    // The written-out copy is a complete database holding the card that had been only in the log.
    EXPECT_EQ(copy.userVersion(), 7);
    EXPECT_EQ(copy.count(QStringLiteral("karta")), 1);
}

// What a crash leaves on the disk: the file as its open connection had it, with the write-ahead log.
TEST_F(BackupTest, WritesCommittedBeforeACrashAreInTheLogAndTheFileIsWholeOnceClosedAgain) {
    addKarta(QStringLiteral("Před pádem"));
    const QString crashed = file(QStringLiteral("po_padu.db"));
    // The empty suffix copies the main file and -wal copies its log, both taken while the
    // program's connection is still open, which is the state a crash leaves.
    for (const char* side : {"", "-wal"})
        ASSERT_TRUE(QFile::copy(path + QLatin1String(side), crashed + QLatin1String(side)));
    // The copied main file alone lacks the card, which exists only in the copied log, so reading
    // it as a whole file is refused.
    EXPECT_THROW(db::readWholeFile(crashed), db::DbError);

    // Opening the copied pair with a connection reads the log, so the committed card is visible.
    auto reopened = DB::openAt(crashed);
    auto names = [](db::Sql& sql) { return cardNames(sql); };
    EXPECT_EQ(run(reopened->run(std::move(names))), QStringList{QStringLiteral("Před pádem")});
    // Closing this connection folds the log into the main file and removes it; only after that
    // does readWholeFile accept the file.
    reopened.reset();

    EXPECT_FALSE(QFile::exists(crashed + QStringLiteral("-wal")));
    const QByteArray bytes = db::readWholeFile(crashed);
    EXPECT_EQ(bytes.mid(18, 2), QByteArray("\x01\x01", 2));
    EXPECT_EQ(cardNamesIn(writeCopy(bytes, QStringLiteral("kopie.db"))),
              QStringList{QStringLiteral("Před pádem")});
}

TEST_F(BackupTest, RestoreInstallsTheReceivedFileKeepingThisDevicesCredentials) {
    // The local login is set first so the restore has credentials to carry over into the received
    // file.
    const QString digest = DB::hashPassword(QStringLiteral("heslo"));
    run(DB::setOptionMap(
        {{QStringLiteral("Username"), QStringLiteral("jana")}, {QStringLiteral("PassSha512"), digest}}));
    addKarta(QStringLiteral("Moje karta"));
    const QByteArray received = otherDeviceWithCard(QStringLiteral("Cizí Šárka"));
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("DELETE FROM karta_search")); });

    QByteArray oldFile;
    // The callback receives the bytes of the working file that the restore replaced; they are kept
    // here to check that they form the old, whole database.
    run(DB::recoverDb(received, [&oldFile](QByteArray bytes) { oldFile = std::move(bytes); }));

    EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Cizí Šárka")});
    // The received card is found by its name without diacritics, so search works on the installed
    // file.
    EXPECT_EQ(run(DB::searchKarty({QStringLiteral("sarka")}, {})).size(), 1);
    // The received Sync keys and LastVersionRunning are gone, MinSleva comes through unchanged,
    // and the login is the local one.
    EXPECT_TRUE(optionKeysLike(QStringLiteral("Sync%")).isEmpty());
    EXPECT_TRUE(optionKeysLike(QStringLiteral("LastVersionRunning")).isEmpty());
    EXPECT_EQ(run(DB::getOption(QStringLiteral("MinSleva"))), QStringLiteral("-3"));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), QStringLiteral("jana"));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("PassSha512"))), digest);
    EXPECT_GT(count(QStringLiteral("sync_oplog")), 0); // the received log

    EXPECT_EQ(cardNamesIn(writeCopy(oldFile, QStringLiteral("stary.db"))),
              QStringList{QStringLiteral("Moje karta")});
    // The previous working file also stays on disk as tarvik.backup.db, and the downloaded
    // temporary file no longer exists once installed.
    EXPECT_EQ(cardNamesIn(file(QStringLiteral("tarvik.backup.db"))),
              QStringList{QStringLiteral("Moje karta")});
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("tarvik.downloaded.db"))));

    // A second restore moves the first restore's working file into the backup.
    run(DB::recoverDb(otherDeviceWithCard(QStringLiteral("Třetí")), {}));
    EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Třetí")});
    // The second restore overwrites tarvik.backup.db with the first restore's installed file, so
    // the original local card is no longer in any backup.
    EXPECT_EQ(cardNamesIn(file(QStringLiteral("tarvik.backup.db"))),
              QStringList{QStringLiteral("Cizí Šárka")});
}

TEST_F(BackupTest, WithoutLocalCredentialsTheReceivedOnesStay) {
    // A fresh database has no Username or PassSha512, so nothing replaces the received login and
    // it stays as the other device wrote it.
    run(DB::recoverDb(otherDeviceWithCard(QStringLiteral("Cizí")), {}));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), QStringLiteral("cizi"));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("PassSha512"))), QStringLiteral("cizi-otisk"));
}

TEST_F(BackupTest, AReceivedFileThatCannotServeIsRefusedAndNothingChanges) {
    const QString digest = DB::hashPassword(QStringLiteral("heslo"));
    run(DB::setOptionMap(
        {{QStringLiteral("Username"), QStringLiteral("jana")}, {QStringLiteral("PassSha512"), digest}}));
    addKarta(QStringLiteral("Moje karta"));
    // Builds a received file from a fresh database with one statement applied and no card, for the
    // cases that alter its schema.
    const auto withSql = [this](const char* statement) {
        return otherDevice([statement](db::Sql& sql) { sql.exec(QString::fromUtf8(statement)); });
    };
    QByteArray truncated = otherDeviceWithCard(QStringLiteral("Cizí"));
    // Half of a valid file keeps a correct header but loses pages, so it is reported as damaged
    // rather than as not being SQLite.
    truncated.truncate(truncated.size() / 2);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Messages are matched with contains, so several entries give only the part naming the
    // difference. The groups are: not SQLite (the empty case also states 0 bytes), damaged,
    // objects the program does not create (named by type and name, a virtual table reported as a
    // table), missing program tables listed in order, differing columns (extra, missing or another
    // declared type) and differing keys. CREATE TABLE AS copies columns without the INTEGER
    // PRIMARY KEY, so the order key stops being the row key.
    const Case cases[] = {
        {"empty", QByteArray(), "Záloha databáze ze serveru není databáze SQLite (0 bajtů)"},
        {"not a database", QByteArray(4096, 'x'), "Záloha databáze ze serveru není databáze SQLite"},
        {"only the header", QByteArray("SQLite format 3\0", 16),
         "Záloha databáze ze serveru není databáze SQLite"},
        {"truncated", truncated, "Záloha databáze ze serveru je poškozená"},
        {"trigger",
         withSql(
             "CREATE TRIGGER t AFTER DELETE ON options BEGIN INSERT INTO karta (jmeno) VALUES ('x'); END"),
         "Záloha databáze ze serveru obsahuje cizí objekty (trigger t)"},
        {"view", withSql("CREATE VIEW v AS SELECT * FROM karta"),
         "Záloha databáze ze serveru obsahuje cizí objekty (view v)"},
        {"virtual table", withSql("CREATE VIRTUAL TABLE r USING rtree(id, x0, x1)"),
         "Záloha databáze ze serveru obsahuje cizí objekty (table r)"},
        {"version 7 without the operation log", withSql("DROP TABLE sync_oplog; DROP TABLE sync_gid;"),
         "Záloha databáze ze serveru neodpovídá tabulkám programu (chybí tabulka sync_gid, chybí tabulka "
         "sync_oplog)"},
        {"a card table with another column", withSql("ALTER TABLE karta ADD COLUMN navic TEXT"),
         "neodpovídá tabulkám programu (tabulka karta má jiné sloupce)"},
        {"a card table without a column",
         withSql("CREATE TABLE k2 (id_karty INTEGER PRIMARY KEY, jmeno TEXT); DROP TABLE karta; "
                 "ALTER TABLE k2 RENAME TO karta;"),
         "(tabulka karta má jiné sloupce)"},
        {"an order key that is no row key",
         withSql("CREATE TABLE o2 AS SELECT * FROM objednavka; DROP TABLE objednavka; "
                 "ALTER TABLE o2 RENAME TO objednavka;"),
         "(tabulka objednavka má jiné sloupce)"},
        {"another declared type",
         withSql("CREATE TABLE x (nazev TEXT UNIQUE, hodnota BLOB); "
                 "INSERT INTO x SELECT * FROM options; DROP TABLE options; "
                 "ALTER TABLE x RENAME TO options;"),
         "(tabulka options má jiné sloupce)"},
        {"a unique key of its own", withSql("CREATE UNIQUE INDEX jen_jedno_jmeno ON karta(jmeno)"),
         "(tabulka karta má jiné klíče)"},
        {"options without their unique key",
         withSql("CREATE TABLE x (nazev TEXT, hodnota TEXT); INSERT INTO x SELECT * FROM options; "
                 "DROP TABLE options; ALTER TABLE x RENAME TO options;"),
         "(tabulka options má jiné klíče)"},
        // Only the carried-over login breaks the rule: the install step refuses it.
        {"a check that refuses the login",
         withSql("CREATE TABLE x (nazev TEXT UNIQUE, hodnota TEXT CHECK (nazev <> 'PassSha512')); "
                 "INSERT INTO x SELECT * FROM options WHERE nazev <> 'PassSha512'; DROP TABLE options; "
                 "ALTER TABLE x RENAME TO options;"),
         "CHECK constraint failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set only if the restore hands out the old file, which must not happen when the received
        // file is refused.
        bool called = false;
        try {
            run(DB::recoverDb(c.bytes, [&called](QByteArray) { called = true; }));
            // Reached only if recoverDb returned normally.
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
        EXPECT_FALSE(called);
        // After each refusal the card, the login and the absence of backup and downloaded files
        // match the state before, so every case starts from the same state as the first.
        EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Moje karta")});
        EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), QStringLiteral("jana"));
        EXPECT_EQ(run(DB::getOption(QStringLiteral("PassSha512"))), digest);
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("tarvik.backup.db"))));
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("tarvik.downloaded.db"))));
    }
}

TEST_F(BackupTest, InertExtrasAreAcceptedAndAWalFileServesInTheProgramsJournalMode) {
    const QString digest = DB::hashPassword(QStringLiteral("heslo"));
    run(DB::setOptionMap(
        {{QStringLiteral("Username"), QStringLiteral("jana")}, {QStringLiteral("PassSha512"), digest}}));
    struct Case {
        const char* what;
        const char* statement;
    };
    // ANALYZE adds SQLite statistics tables; a plain extra index on a program table is accepted,
    // unlike the unique index refused in the previous test; an extra table is accepted with its
    // unique key and row; the last case leaves the received file in WAL mode.
    const Case cases[] = {
        {"statistics of ANALYZE", "ANALYZE"},
        {"an extra index", "CREATE INDEX podle_ica ON karta(ico)"},
        {"an extra table with a unique key", "CREATE TABLE poznamky_navic (a TEXT UNIQUE, b); INSERT INTO "
                                             "poznamky_navic VALUES ('x', 1)"},
        {"WAL mode", "PRAGMA journal_mode = WAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray received = otherDevice([&c](db::Sql& sql) {
            db::saveKarta(sql, Karta(KartaFields{.jmeno = QStringLiteral("Cizí")}));
            sql.exec(QString::fromUtf8(c.statement));
        });
        run(DB::recoverDb(received, {}));
        // Each case restores over the previous case's installed file and replaces it whole, so the
        // list is back to the one received card before the write below adds a second.
        EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Cizí")});
        EXPECT_EQ(run(DB::getOption(QStringLiteral("PassSha512"))), digest);
        // While open, the installed file runs in WAL mode whatever mode it arrived in.
        EXPECT_EQ(onDb([](db::Sql& sql) {
                      return *sql.selectOne(QStringLiteral("PRAGMA journal_mode"))->text(u"journal_mode");
                  }),
                  QStringLiteral("wal")); // while it is open
        // Reading the bytes closes the file, which then carries the rollback-journal versions in
        // its header.
        const QByteArray closed = run(DB::getDBBytes());
        EXPECT_EQ(closed.mid(18, 2), QByteArray("\x01\x01", 2)); // rollback journal, not WAL
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        // Neither the downloaded file nor its -wal and -shm files is left over, even when the
        // received file came in WAL mode.
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("tarvik.downloaded.db"))));
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("tarvik.downloaded.db-wal"))));
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("tarvik.downloaded.db-shm"))));
        addKarta(QStringLiteral("Po obnově")); // the restored file takes writes
        EXPECT_EQ(cardNames().size(), 2);
    }
}

// What a swap that renamed the working file away and was stopped before the second rename left.
TEST_F(BackupTest, AStartWithoutAWorkingFileRecoversFromWhatARestoreLeft) {
    const QString digest = DB::hashPassword(QStringLiteral("heslo"));
    run(DB::setOptionMap(
        {{QStringLiteral("Username"), QStringLiteral("jana")}, {QStringLiteral("PassSha512"), digest}}));
    addKarta(QStringLiteral("Moje karta"));
    const QByteArray received = otherDeviceWithCard(QStringLiteral("Cizí"));
    // Closes the program's connection so the working file is whole on disk and can be read and
    // later removed.
    DB::useDatabase(nullptr);
    // These bytes hold the local card and the local login, and act as the backup in the cases
    // below.
    const QByteArray working = readAll(path);
    const QString downloaded = file(QStringLiteral("tarvik.downloaded.db"));
    const QString backup = file(QStringLiteral("tarvik.backup.db"));
    struct Case {
        const char* what;
        QByteArray downloaded; // none when empty
        QByteArray backup;
        QStringList cards;
        const char* username;
    };
    // An installable downloaded file wins and takes the login from the backup when one exists;
    // without a backup the received login stays; an unusable download falls back to the backup; a
    // backup that is no database, or no files at all, leaves an empty database with no Username.
    const Case cases[] = {
        {"downloaded and backup", received, working, {QStringLiteral("Cizí")}, "jana"},
        {"downloaded only", received, {}, {QStringLiteral("Cizí")}, "cizi"},
        {"backup only", {}, working, {QStringLiteral("Moje karta")}, "jana"},
        {"a downloaded file that cannot serve",
         QByteArray(4096, 'x'),
         working,
         {QStringLiteral("Moje karta")},
         "jana"},
        {"a backup that is no database", {}, QByteArray(4096, 'x'), {}, nullptr},
        {"nothing", {}, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with none of the three files, whatever the previous case left.
        for (const QString& f : {path, downloaded, backup})
            db::removeDatabaseFile(f);
        if (!c.downloaded.isEmpty())
            writeCopy(c.downloaded, QStringLiteral("tarvik.downloaded.db"));
        if (!c.backup.isEmpty())
            writeCopy(c.backup, QStringLiteral("tarvik.backup.db"));

        // With no working file at path, opening it runs the recovery from the downloaded and
        // backup files.
        DB::useDatabase(DB::openWorking(path));
        EXPECT_EQ(cardNames(), c.cards);
        EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))),
                  c.username ? std::optional(QString::fromUtf8(c.username)) : std::nullopt);
        // readAll gives an empty array for a missing file, so when the case has no backup this
        // also checks that none was created.
        EXPECT_EQ(readAll(backup), c.backup);                 // never touched
        // The received card appears only where the download was installed; there the restore must
        // also have been completed, with sync keys dropped and the downloaded file removed.
        if (c.cards == QStringList{QStringLiteral("Cizí")}) { // the restore was finished
            EXPECT_TRUE(optionKeysLike(QStringLiteral("Sync%")).isEmpty());
            EXPECT_FALSE(QFile::exists(downloaded));
        }
        // Closes the connection so the next case can remove the working file.
        DB::useDatabase(nullptr);
    }
}

TEST_F(BackupTest, SwapWithoutANewFileKeepsTheCurrentConnection) {
    addKarta(QStringLiteral("Moje karta"));
    auto current = DB::currentDatabase();
    bool called = false;
    // A path with no file means nothing to install: the same connection object comes back, the
    // callback is not called and the data stays.
    auto swapped = run(
        DB::swap_db_with(file(QStringLiteral("neni.db")), current, [&called](QByteArray) { called = true; }));
    EXPECT_EQ(swapped, current);
    EXPECT_FALSE(called);
    EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Moje karta")});
}

TEST_F(BackupTest, AFailingOldFileCallbackDoesNotStopTheSwap) {
    // The callback's exception does not reach the caller: run returns normally and the received
    // file is the one served.
    run(DB::recoverDb(otherDeviceWithCard(QStringLiteral("Cizí")),
                      [](QByteArray) { throw std::runtime_error("upload failed"); }));
    EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Cizí")});
}

TEST_F(BackupTest, WipeKeepsCataloguesJournalAndOtherOptions) {
    // Fills rows of the kinds the wipe should remove and of the kinds it should keep.
    const TObjed to = addKatalog();
    const qint64 idKarty = addKarta(QStringLiteral("Moje karta"));
    // The order's custom product adds a third vyrobek row; the wipe removes it and leaves the
    // catalogue's products 5 and 6.
    run(DB::saveObjednavka(order(idKarty, to, *run(DB::getVelkoobchod(1)), QStringLiteral("2024-05-02"), 100)
                               .copyWith({.zbozi = Zbozi{{5, 1}, {-1, 1}},
                                          .ostatni = QList<Vyrobek>{Vyrobek(
                                              VyrobekFields{.id = -1, .jmeno = QStringLiteral("Koš")})}})));
    run(DB::savePoznamka(
        Poznamka(PoznamkaFields{.karta = karta(idKarty), .date_final = QStringLiteral("2024-05-03")})));
    run(DB::setOptionMap({{QStringLiteral("SyncLastLocalTs"), QStringLiteral("1714557600")},
                          {QStringLiteral("SyncSinceSeq"), QStringLiteral("4")},
                          {QStringLiteral("LastVersionRunning"), QStringLiteral("2.0.0")},
                          {QStringLiteral("PassSha512"), QStringLiteral("otisk")},
                          {QStringLiteral("TOLimit-Katalog"), QStringLiteral("100")}}));
    run(DB::pushIntoJournal(QStringLiteral("chyba")));
    // The data layer has already created SyncDeviceId; the wipe removes it, leaving
    // SyncLastLocalTs as the only Sync key.
    ASSERT_EQ(optionKeysLike(QStringLiteral("SyncDeviceId")).size(), 1);
    // The highest operation sequence before the wipe, compared later with the first one written
    // after it.
    const qint64 lastSeq = onDb([](db::Sql& sql) {
        return *sql.selectOne(QStringLiteral("SELECT MAX(seq) s FROM sync_oplog"))->integer(u"s");
    });

    run(DB::wipeUserData());

    // velkoobchod is emptied too, including the wholesalers a fresh database starts with.
    const QStringList emptied = {QStringLiteral("objed_zbozi"), QStringLiteral("objednavka"),
                                 QStringLiteral("poznamka"),    QStringLiteral("karta_search"),
                                 QStringLiteral("sync_oplog"),  QStringLiteral("sync_gid"),
                                 QStringLiteral("karta"),       QStringLiteral("velkoobchod")};
    for (const QString& table : emptied)
        EXPECT_EQ(count(table), 0) << table.toStdString();
    EXPECT_EQ(count(QStringLiteral("vyrobek")), 2); // the catalogue's own
    EXPECT_EQ(count(QStringLiteral("tobjed")), 1);
    EXPECT_EQ(count(QStringLiteral("kategorie")), 1);
    EXPECT_EQ(count(QStringLiteral("to_kategorie")), 2);
    EXPECT_EQ(count(QStringLiteral("odmena")), 1);
    EXPECT_EQ(count(QStringLiteral("bugreport_journal")), 1);
    // Of the Sync keys only SyncLastLocalTs survives; LastVersionRunning goes, while PassSha512
    // and other options such as TOLimit-Katalog stay.
    EXPECT_EQ(optionKeysLike(QStringLiteral("Sync%")), QStringList{QStringLiteral("SyncLastLocalTs")});
    EXPECT_TRUE(optionKeysLike(QStringLiteral("LastVersionRunning")).isEmpty());
    EXPECT_EQ(run(DB::getOption(QStringLiteral("PassSha512"))), QStringLiteral("otisk"));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("TOLimit-Katalog"))), QStringLiteral("100"));
    EXPECT_EQ(run(DB::getKarta(idKarty)), std::nullopt); // not from the cache
    EXPECT_TRUE(run(DB::getSimpleTO(1)));

    // The log continues above the wiped rows.
    addKarta(QStringLiteral("Po smazání"));
    // The new card's operation gets a sequence above the highest one before the wipe, so sequence
    // numbers are not reused after sync_oplog is emptied.
    EXPECT_GT(onDb([](db::Sql& sql) {
                  return *sql.selectOne(QStringLiteral("SELECT MIN(seq) s FROM sync_oplog"))->integer(u"s");
              }),
              lastSeq);
}
