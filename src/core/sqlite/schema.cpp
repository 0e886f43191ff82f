#include "core/sqlite/schema.h"

#include "core/misc/text.h"
#include "core/sqlite/db_log.h"
#include "core/sqlite/file_checks.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace db {

namespace {

// The version-1 tables, each created only if missing. Here karta has no search_coll column yet;
// step 2 adds it.
const char* const kBaseTables = R"SQL(
CREATE TABLE IF NOT EXISTS 'karta' (
  id_karty INTEGER PRIMARY KEY, jmeno TEXT, ico TEXT, tel1 TEXT, tel2 TEXT, tel3 TEXT, fak_adr TEXT,
  dod_adr TEXT, vedouci TEXT, poznamka TEXT, time_upraveno REAL, flags INTEGER,
  UNIQUE(id_karty, jmeno, ico, tel1, tel2, tel3, fak_adr, dod_adr, vedouci, poznamka, time_upraveno));
CREATE TABLE IF NOT EXISTS 'velkoobchod' (
  id_velkoobchod INTEGER PRIMARY KEY, jmeno TEXT UNIQUE, priorita INTEGER, enabled INTEGER, mail TEXT,
  marze INTEGER, output_flags INTEGER, tyden INTEGER);
CREATE TABLE IF NOT EXISTS 'objednavka' (
  id_objed INTEGER PRIMARY KEY, id_karty INTEGER, id_to INTEGER, id_velkoobchod INTEGER, time_navstevy REAL,
  date_zavozu TEXT, obch_zastupce TEXT, poznamka TEXT, stav INTEGER, sleva INTEGER CHECK(sleva <= 100),
  cena INTEGER CHECK(cena >= 0),
  FOREIGN KEY(id_karty) REFERENCES karta(id_karty),
  FOREIGN KEY(id_to) REFERENCES tobjed(id_to),
  FOREIGN KEY(id_velkoobchod) REFERENCES velkoobchod(id_velkoobchod),
  UNIQUE(id_karty, id_to, id_velkoobchod, time_navstevy, date_zavozu, poznamka, cena));
CREATE TABLE IF NOT EXISTS 'poznamka' (
  id_pozn INTEGER PRIMARY KEY, id_karty INTEGER, poznamka TEXT, time_zadano REAL, date_final STRING,
  stav INTEGER,
  FOREIGN KEY(id_karty) REFERENCES karta(id_karty),
  UNIQUE(id_karty, poznamka, time_zadano, date_final, stav));
CREATE TABLE IF NOT EXISTS 'options' (nazev TEXT UNIQUE, hodnota TEXT);
CREATE TABLE IF NOT EXISTS 'objed_zbozi' (
  id_vyrobku INTEGER, id_objed INTEGER, mnozstvi INTEGER CHECK(mnozstvi >= 0),
  FOREIGN KEY(id_vyrobku) REFERENCES vyrobek(id_vyrobku),
  FOREIGN KEY(id_objed) REFERENCES objednavka(id_objed));
CREATE TABLE IF NOT EXISTS 'to_kategorie' (
  id_to INTEGER, id_kategorie INTEGER, id_vyrobku INTEGER, vyrobek_order INTEGER CHECK (vyrobek_order >= 0),
  FOREIGN KEY(id_to) REFERENCES tobjed(id_to),
  FOREIGN KEY(id_kategorie) REFERENCES kategorie(id_kategorie),
  FOREIGN KEY(id_vyrobku) REFERENCES vyrobek(id_vyrobku),
  UNIQUE(id_to, id_kategorie, id_vyrobku));
CREATE TABLE IF NOT EXISTS 'tobjed' (
  id_to INTEGER PRIMARY KEY, time DOUBLE, jmeno TEXT, enabled INTEGER, ostatni_size INTEGER,
  UNIQUE(time, jmeno));
CREATE TABLE IF NOT EXISTS 'kategorie' (
  id_kategorie INTEGER PRIMARY KEY, kategorie_order INTEGER CHECK (kategorie_order >= 0), jmeno TEXT,
  UNIQUE(jmeno, kategorie_order));
CREATE TABLE IF NOT EXISTS 'vyrobek' (
  id_vyrobku INTEGER PRIMARY KEY, cislo_vyrobku INTEGER, jmeno TEXT, obsah_baleni TEXT, ks_ktn TEXT,
  cena INTEGER CHECK(cena >= 0));
CREATE TABLE IF NOT EXISTS 'odmena' (id_odmena INTEGER PRIMARY KEY, code TEXT, date_active_from TEXT);
)SQL";

// karta's columns without search_coll, used by step 5 to rebuild the table so that the column
// added in step 2 is dropped again.
const char* const kKartaColumns = R"SQL(
  id_karty INTEGER PRIMARY KEY, jmeno TEXT, ico TEXT, tel1 TEXT, tel2 TEXT, tel3 TEXT, fak_adr TEXT,
  dod_adr TEXT, vedouci TEXT, poznamka TEXT, time_upraveno REAL, flags INTEGER,
  UNIQUE(id_karty, jmeno, ico, tel1, tel2, tel3, fak_adr, dod_adr, vedouci, poznamka, time_upraveno))SQL";

QString pragmaRows(Sql& sql, const QString& pragma) {
    QStringList values;
    for (const Row& row : sql.select(QStringLiteral("PRAGMA %1;").arg(pragma)))
        for (const auto& column : row.columns())
            values << row.text(column.first).value_or(QStringLiteral("null"));
    return values.join(QLatin1Char(','));
}

void step1BaseSchema(Sql& sql) {
    sql.exec(QString::fromUtf8(kBaseTables));
    // Seeds go only into an empty table, so a file that already holds options keeps them. With
    // INSERT OR ABORT, any clash fails the step and with it the whole ladder.
    if (countRows(sql, QStringLiteral("options")) == 0) {
        const QString server = QStringLiteral(TARVIK_SERVER_URL);
        const std::pair<const char*, QString> seeds[] = {
            {"Server", server},
            {"WWW", QStringLiteral("https://127.0.0.1:10001/napoveda")},
            {"TOSCheckTime", QStringLiteral("0")},
            {"DBVersion", QStringLiteral("3")},
            {"MaxSleva", QStringLiteral("40")},
            {"SendBugInfo", QStringLiteral("1")},
            {"ObjednavkaOrderAlphabetKategorie", QStringLiteral("1")},
            {"ObjednavkaOrderAlphabetVyrobek", QStringLiteral("1")},
            {"HistorySize", QStringLiteral("10")},
            {"HistoryFormatKategorie", QStringLiteral("1")},
            {"HistoryFormatVyrobek", QStringLiteral("1")},
            {"HistoryShowOstatni", QStringLiteral("1")},
            {"HistorySortBy", QStringLiteral("0")},
        };
        Statement insert =
            sql.prepare(QStringLiteral("INSERT OR ABORT INTO options (nazev, hodnota) VALUES (?, ?)"));
        for (const auto& [key, value] : seeds)
            insert.run({QString::fromLatin1(key), value});
    }
    if (countRows(sql, QStringLiteral("odmena")) == 0)
        sql.execute(QStringLiteral("INSERT OR ABORT INTO odmena (code, date_active_from) VALUES (?, ?)"),
                    {QString(), QStringLiteral("2012-05-01")});
    // The two rows take the explicit ids 0 and 1 rather than assigned ones.
    if (countRows(sql, QStringLiteral("velkoobchod")) == 0) {
        const QString insert = QStringLiteral("INSERT OR ABORT INTO velkoobchod (id_velkoobchod, jmeno, "
                                              "priorita, enabled, mail, marze, output_flags, "
                                              "tyden) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        sql.execute(insert, {qint64(0), QStringLiteral("Vlastní závoz"), qint64(0), qint64(0), QString(),
                             qint64(19), qint64(0), qint64(0)});
        sql.execute(insert, {qint64(1), QStringLiteral("Morvane"), qint64(1), qint64(1), QString(),
                             qint64(25), qint64(1), qint64(0)});
    }
}

void step2SearchColumn(Sql& sql) {
    // This ALTER is not guarded, so it runs only against a version-1 karta, which has no
    // search_coll yet.
    sql.exec(QStringLiteral("ALTER TABLE karta ADD search_coll TEXT;"));
}

void step3UniqueGoodsLines(Sql& sql) {
    // Within openAt this joins the ladder's exclusive transaction, so the copy commits or rolls
    // back with every other step. SQLite cannot add a UNIQUE constraint to an existing table,
    // hence the copy, drop and rename. Existing duplicate (id_vyrobku, id_objed) pairs would make
    // the copy fail and abort the upgrade.
    sql.transaction([](Sql& tx) {
        tx.exec(QStringLiteral(
            "CREATE TABLE 'objed_zbozi2' (id_vyrobku INTEGER, id_objed INTEGER, mnozstvi INTEGER "
            "CHECK(mnozstvi >= 0), "
            "FOREIGN KEY(id_vyrobku) REFERENCES vyrobek(id_vyrobku), "
            "FOREIGN KEY(id_objed) REFERENCES objednavka(id_objed), UNIQUE(id_vyrobku, id_objed));"
            "INSERT INTO objed_zbozi2 SELECT * FROM objed_zbozi;"
            "DROP TABLE objed_zbozi;"
            "ALTER TABLE objed_zbozi2 RENAME TO objed_zbozi ;"));
    });
}

void step4ErrorJournal(Sql& sql) {
    sql.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS 'bugreport_journal' (id_err INTEGER PRIMARY KEY, msg TEXT);"));
}

void step5SearchTable(Sql& sql) {
    qCDebug(lcDb).noquote() << QStringLiteral("foreign_keys=") +
                                   pragmaRows(sql, QStringLiteral("foreign_keys"));
    sql.transaction([](Sql& tx) {
        // Removes any karta2 already in the file, so the plain CREATE TABLE below does not fail on
        // it.
        tx.exec(QStringLiteral("DROP TABLE IF EXISTS karta2;"));
        tx.exec(QStringLiteral("CREATE TABLE 'karta2' (%1);").arg(QString::fromUtf8(kKartaColumns)));
        // Copies karta's columns by name, leaving out search_coll, and puts the copy in karta's
        // place. The search text now lives in karta_search, keyed by card id.
        tx.exec(QStringLiteral(
            "INSERT INTO karta2 SELECT id_karty, jmeno, ico, tel1, tel2, tel3, fak_adr, dod_adr, vedouci, "
            "poznamka, "
            "time_upraveno, flags FROM karta;"
            "DROP TABLE karta;"
            "ALTER TABLE karta2 RENAME TO karta ;"
            "CREATE TABLE IF NOT EXISTS 'karta_search' (id_karty INTEGER PRIMARY KEY, search_coll TEXT);"));
    });
    refreshSearchCollation(sql);
}

void step6OperationLog(Sql& sql) {
    // Each (etype, gid) pair in sync_gid is unique, and the second index serves lookups by (etype,
    // local_id). In sync_oplog, AUTOINCREMENT never reuses a seq, opid is unique, and pushed
    // starts at 0.
    sql.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS 'sync_gid' (etype TEXT, local_id INTEGER, gid TEXT, PRIMARY KEY (etype, "
        "gid));"
        "CREATE INDEX IF NOT EXISTS idx_sync_gid_local ON sync_gid(etype, local_id);"
        "CREATE TABLE IF NOT EXISTS 'sync_oplog' (seq INTEGER PRIMARY KEY AUTOINCREMENT, opid TEXT UNIQUE, "
        "op_json TEXT, pushed INTEGER DEFAULT 0);"));
}

// The "gid" member of an operation's JSON text, or NULL.
SqlValue gidOfOperationText(const QString& opJson) {
    // Text that is not JSON throws nlohmann's parse_error, which step7OperationGid turns into a
    // DbError naming the row.
    const nlohmann::ordered_json op = nlohmann::ordered_json::parse(opJson.toStdString());
    if (!op.is_object())
        throw DbError(0,
                      QStringLiteral("operation text is not an object: %1").arg(misc::leftText(opJson, 80)));
    const auto it = op.find("gid");
    // Example: {"gid":"x"} gives "x"; {} and {"gid":null} give NULL; {"gid":5} throws.
    if (it == op.end() || it->is_null())
        return std::monostate{};
    if (!it->is_string())
        throw DbError(0, QStringLiteral("operation gid is not a text: %1").arg(misc::leftText(opJson, 80)));
    return QString::fromStdString(it->get<std::string>());
}

void step7OperationGid(Sql& sql) {
    sql.exec(QStringLiteral("ALTER TABLE sync_oplog ADD COLUMN gid TEXT"));
    Statement update = sql.prepare(QStringLiteral("UPDATE sync_oplog SET gid = ? WHERE seq = ?"));
    // select has collected every row before the first update runs, so the updates never write
    // under an open read of the same table.
    for (const Row& row :
         sql.select(QStringLiteral("SELECT seq, op_json FROM sync_oplog WHERE gid IS NULL"))) {
        SqlValue gid;
        try {
            gid = gidOfOperationText(row.text(u"op_json").value_or(QString()));
        } catch (const nlohmann::json::exception& e) {
            throw DbError(0, QStringLiteral("operation %1 is not valid JSON: %2")
                                 .arg(row.integer(u"seq").value_or(0))
                                 .arg(QString::fromUtf8(e.what())));
        }
        update.run({gid, row.integer(u"seq").value_or(0)});
    }
    // Made after the fill, so the index is built once from the final values instead of being
    // updated by each row's update.
    sql.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sync_oplog_gid ON sync_oplog(gid)"));
}

bool hasTable(Sql& sql, const QString& name) {
    // Only a table of exactly this name counts; a view or index with the name does not.
    return sql
        .selectOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
        .has_value();
}

// Indexes the program's own queries need beyond those of the upgrade steps (the delta deletes the
// goods lines of one order; a pulled page looks up the unsent operations of its entities). They are
// no step of the ladder: a file with or without them is a file of the same version. Made on the
// first open that finds them missing.
void ensureOwnIndexes(Sql& sql) {
    // These run in autocommit after the ladder has committed, and IF NOT EXISTS turns them into
    // no-ops once the indexes exist.
    if (hasTable(sql, QStringLiteral("objed_zbozi")))
        sql.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_objed_zbozi_objed ON objed_zbozi(id_objed)"));
    // Holds only the unsent operations, so a log of pulled ones costs it nothing.
    if (hasTable(sql, QStringLiteral("sync_oplog")))
        sql.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_sync_oplog_unpushed ON sync_oplog(gid) WHERE pushed = 0"));
}

int userVersion(Sql& sql) {
    // A new, empty file has user_version 0, so openAt then runs every step from 1.
    return int(sql.selectOne(QStringLiteral("PRAGMA user_version;"))->integer(u"user_version").value_or(0));
}

} // namespace

const std::map<int, UpgradeStep>& upgrades() {
    // Keys must run from 1 to kSchemaVersion with no gap, because upgrade looks each one up with
    // at, which throws std::out_of_range for a missing step.
    static const std::map<int, UpgradeStep> steps = {
        {1, step1BaseSchema},  {2, step2SearchColumn}, {3, step3UniqueGoodsLines}, {4, step4ErrorJournal},
        {5, step5SearchTable}, {6, step6OperationLog}, {7, step7OperationGid},
    };
    return steps;
}

void upgrade(Sql& sql, int oldVersion, int newVersion) {
    qCDebug(lcDb).noquote()
        << QStringLiteral("DB.upgrade: will upgrade %1 -> %2").arg(oldVersion).arg(newVersion);
    // Example: oldVersion 4 and newVersion 7 run steps 5, 6 and 7; when oldVersion equals
    // newVersion, no step runs.
    for (int v = oldVersion + 1; v <= newVersion; ++v) {
        qCDebug(lcDb).noquote() << QStringLiteral("DB.upgrade: %1 -> %2").arg(v - 1).arg(v);
        upgrades().at(v)(sql);
    }
}

qint64 countRows(Sql& sql, const QString& table) {
    // Table names come from the program itself, never from outside.
    return sql.selectOne(QStringLiteral("SELECT COUNT(*) as count FROM %1 ;").arg(table))
        ->integer(u"count")
        .value_or(0);
}

void refreshSearchCollation(Sql& sql) {
    qCDebug(lcDb).noquote() << QStringLiteral("DB.refreshSearchCollation");
    sql.transaction([](Sql& tx) {
        // All cards are read before karta_search is emptied, and the whole rebuild is one
        // transaction, so either all of it commits or none.
        const std::vector<Row> cards = tx.select(QStringLiteral("SELECT id_karty, jmeno FROM karta;"));
        tx.exec(QStringLiteral("DELETE FROM karta_search;"));
        Statement insert =
            tx.prepare(QStringLiteral("INSERT INTO karta_search (id_karty, search_coll) VALUES (?, ?)"));
        for (const Row& card : cards) {
            const SqlValue* name = card.find(u"jmeno");
            SqlValue coll = std::monostate{};
            // A NULL or non-text name still gets a row, with search_coll NULL, so every card read
            // has a karta_search row.
            if (name && std::holds_alternative<QString>(*name))
                coll = misc::removeDiacritics(std::get<QString>(*name));
            insert.run({*card.find(u"id_karty"), coll});
        }
    });
}

std::unique_ptr<Sql> openAt(const QString& path) {
    try {
        checkFileBeforeOpen(path);
    } catch (const DbError& e) {
        throw DbError(e.code(), QStringLiteral("Databázi %1 nelze otevřít: %2").arg(path, e.message()));
    }
    sqlite3* handle = nullptr;
    // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, which relies on the connection
    // staying on the one database thread that Sql requires.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails. Its message is more precise than
        // the generic text for rc, and the handle still has to be closed; sqlite3_close_v2 accepts
        // a null handle.
        const QString msg = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw DbError(rc, QStringLiteral("Databázi %1 nelze otevřít: %2").arg(path, msg));
    }
    // From here the Sql owns the handle, so any exception leaving this function destroys it and
    // closes the file.
    auto sql = std::make_unique<Sql>(handle, path);
    try {
        checkConnectionWritable(handle);
        qCDebug(lcDb).noquote() << QStringLiteral("DB.onConfigure");
        // A schema from outside must not run functions of ours through views or triggers.
        sql->exec(QStringLiteral("PRAGMA trusted_schema = OFF;"));
        // A pulled page or a rebuild writes several MiB in one transaction; with the default cache
        // of 2 MiB its pages would be written out and read back before the commit.
        sql->exec(QStringLiteral("PRAGMA cache_size = -32768;"));
        checkOwnFile(*sql);
        const int stored = userVersion(*sql);
        // Only a file whose stored version differs is touched. The exclusive transaction keeps
        // other connections out during the ladder, and a throwing step rolls back every step
        // together with the version change.
        if (stored != kSchemaVersion) {
            sql->transaction(
                [stored](Sql& tx) {
                    if (stored < kSchemaVersion)
                        upgrade(tx, stored, kSchemaVersion);
                    tx.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
                },
                TxMode::Exclusive);
        }
        ensureOwnIndexes(*sql);
    } catch (const DbError& e) {
        throw DbError(e.code(), QStringLiteral("Databázi %1 nelze otevřít: %2").arg(path, e.message()));
    }
    qCDebug(lcDb).noquote()
        << QStringLiteral("DB: database opened, version=%1 path=%2").arg(userVersion(*sql)).arg(path);
    qCDebug(lcDb).noquote() << QStringLiteral("foreign_keys=") +
                                   pragmaRows(*sql, QStringLiteral("foreign_keys"));
    sql->exec(QStringLiteral("PRAGMA foreign_keys = 1;"));
    qCDebug(lcDb).noquote() << QStringLiteral("foreign_keys=") +
                                   pragmaRows(*sql, QStringLiteral("foreign_keys"));
    // Comes last, once the schema is settled; from here until the Sql is destroyed, commits go
    // through the log.
    sql->useWalWhileOpen();
    return sql;
}

} // namespace db
