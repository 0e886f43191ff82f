/*
 * Vets a database file received from the server and prepares it to become the working file.
 * checkReceivedBytes checks the raw bytes' header. checkReceivedDatabase runs an integrity check
 * on the file and scans it for schema objects that carry code. installReceivedFile runs those
 * checks, switches the file to rollback journaling and opens it through openAt. It then compares
 * the file's tables with a schema built once in memory by the upgrade ladder and rewrites its
 * options. Inspection connections come from openPlain, which skips the upgrades and turns
 * trusted_schema off; loginIn reads another file's login the same way so it can be carried over.
 */
#include "core/db/received_file.h"

#include "core/db/db_files.h"
#include "core/sqlite/db_log.h"
#include "core/sqlite/options.h"
#include "core/sqlite/schema.h"

#include <sqlite3.h>

#include <map>
#include <memory>

namespace db {

namespace {

QString refusal(const QString& why) {
    return QStringLiteral("Záloha databáze ze serveru ") + why;
}

// A connection without the upgrade ladder; never creates the file.
std::unique_ptr<Sql> openPlain(const QString& path, int flags) {
    sqlite3* handle = nullptr;
    // The flags never include SQLITE_OPEN_CREATE, so a missing file fails with SQLITE_CANTOPEN
    // instead of being created. NOMUTEX drops SQLite's per-connection mutex.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is wrapped before rc is checked because sqlite3_open_v2 usually returns a handle
    // even on failure, and the error text is read from it.
    auto sql = std::make_unique<Sql>(handle, path); // closes the handle whatever happens
    if (rc != SQLITE_OK)
        throw DbError(
            rc, refusal(QStringLiteral("nelze otevřít: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle)))));
    // A schema from outside must not run functions of ours through views or triggers.
    sql->exec(QStringLiteral("PRAGMA trusted_schema = OFF;"));
    return sql;
}

// What of a schema object can run code when the file is used, or "" for an inert object.
QString codeObject(const Row& object) {
    const QString type = object.text(u"type").value_or(QString());
    const QString described = QStringLiteral("%1 %2").arg(type, object.text(u"name").value_or(QString()));
    if (type == u"table") {
        const auto definition = object.text(u"sql");
        // simplified() collapses whitespace, so a definition starting with "create\n  virtual"
        // still matches.
        const bool isVirtual = definition && definition->simplified().startsWith(
                                                 QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive);
        return isVirtual ? described : QString();
    }
    // Ordinary tables and indexes come back empty. Every other type, such as a view or trigger,
    // comes back as "type name", for example "trigger t1".
    return type == u"index" ? QString() : described; // views and triggers
}

// The columns and unique keys of one table, in a form that compares equal for equal tables. No
// columns: there is no such table.
struct TableShape {
    QStringList columns;
    QStringList uniqueKeys;
};

TableShape shapeOf(Sql& sql, const QString& table) {
    TableShape shape;
    for (const Row& column : sql.select(QStringLiteral("SELECT name, type, \"notnull\", pk, hidden "
                                                       "FROM pragma_table_xinfo(?)"),
                                        {table})) {
        // Each column becomes one comparable string, for example "stav INTEGER NOT NULL". The
        // declared type is upper-cased and its whitespace collapsed, so "integer" and "INTEGER"
        // compare equal.
        QString text = column.text(u"name").value_or(QString()) + QLatin1Char(' ') +
                       column.text(u"type").value_or(QString()).simplified().toUpper();
        if (column.integer(u"notnull").value_or(0) != 0)
            text += QStringLiteral(" NOT NULL");
        if (const qint64 pk = column.integer(u"pk").value_or(0))
            text += QStringLiteral(" PRIMARY KEY %1").arg(pk);
        // pk is the column's position in the primary key, for example " PRIMARY KEY 1". hidden is
        // nonzero for hidden columns of virtual tables and for generated columns, so a generated
        // column never matches a plain one.
        if (const qint64 hidden = column.integer(u"hidden").value_or(0))
            text += QStringLiteral(" HIDDEN %1").arg(hidden);
        shape.columns << text;
    }
    // Only unique indexes count, including the automatic ones behind UNIQUE and PRIMARY KEY
    // constraints; ordinary indexes may differ freely.
    for (const Row& index : sql.select(QStringLiteral("SELECT name, partial FROM pragma_index_list(?) "
                                                      "WHERE \"unique\" = 1"),
                                       {table})) {
        QStringList parts;
        for (const Row& part :
             sql.select(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                        {index.text(u"name").value_or(QString())}))
            parts << part.text(u"name").value_or(QStringLiteral("(expression)"));
        QString key = parts.join(QLatin1Char(','));
        // The condition of a partial index is not compared; only the fact that the index is
        // partial is compared.
        if (index.integer(u"partial").value_or(0) != 0)
            key += QStringLiteral(" WHERE …");
        shape.uniqueKeys << key;
    }
    // Sorting makes column order and index order irrelevant, so a table whose columns were added
    // in another order still matches.
    shape.columns.sort();
    shape.uniqueKeys.sort();
    return shape;
}

// The tables of a new file after the whole upgrade ladder, by name.
const std::map<QString, TableShape>& ownSchema() {
    // The lambda runs on the first call only, as a function-local static. It upgrades an empty
    // in-memory database from version 0 to kSchemaVersion.
    static const std::map<QString, TableShape> schema = [] {
        std::unique_ptr<Sql> sql = openPlain(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
        sql->transaction([](Sql& tx) { upgrade(tx, 0, kSchemaVersion); }, TxMode::Exclusive);
        std::map<QString, TableShape> tables;
        // The escape makes the underscore literal, because in LIKE "_" matches any character;
        // SQLite's own sqlite_ tables are left out.
        for (const Row& row :
             sql->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                        "LIKE 'sqlite\\_%' ESCAPE '\\'")))
            tables.emplace(*row.text(u"name"), shapeOf(*sql, *row.text(u"name")));
        return tables;
    }();
    return schema;
}

// A file in WAL mode would keep part of its writes beside it, which a swap of the file alone loses.
void useRollbackJournal(const QString& path) {
    std::unique_ptr<Sql> sql = openPlain(path, SQLITE_OPEN_READWRITE);
    const auto mode = sql->selectOne(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (!mode || mode->text(u"journal_mode") != u"delete")
        throw DbError(0,
                      refusal(QStringLiteral("nelze převést na žurnál programu (%1).")
                                  .arg(mode ? mode->text(u"journal_mode").value_or(QString()) : QString())));
}

} // namespace

void checkReceivedBytes(const QByteArray& bytes) {
    // The 16-byte magic includes its terminating NUL, and 100 bytes is the length of an SQLite
    // file header, so anything shorter is refused before it is opened.
    static const QByteArray header("SQLite format 3\0", 16);
    if (bytes.size() < 100 || !bytes.startsWith(header))
        throw DbError(
            SQLITE_NOTADB,
            refusal(QStringLiteral("není databáze SQLite (%1 bajtů), nelze ji použít.").arg(bytes.size())));
}

void checkReceivedDatabase(const QString& path) {
    // Opened read-only, so these checks change nothing in the file.
    std::unique_ptr<Sql> sql = openPlain(path, SQLITE_OPEN_READONLY);
    QStringList problems;
    std::vector<Row> objects;
    try {
        // integrity_check returns the single row "ok" for a sound file; otherwise it returns one
        // row per problem.
        for (const Row& row : sql->select(QStringLiteral("PRAGMA integrity_check")))
            if (const auto text = row.text(u"integrity_check"); text != u"ok")
                problems << text.value_or(QString());
        // Any read error here is reported as damage while keeping SQLite's code, so classification
        // by code still works afterwards.
        objects = sql->select(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"));
    } catch (const DbError& e) {
        throw DbError(e.code(), refusal(QStringLiteral("je poškozená: %1").arg(e.message())));
    }
    // At most the first five problems go into the message.
    if (!problems.isEmpty())
        throw DbError(
            SQLITE_CORRUPT,
            refusal(QStringLiteral("je poškozená: %1").arg(problems.mid(0, 5).join(QStringLiteral("; ")))));
    QStringList code;
    for (const Row& object : objects)
        if (const QString what = codeObject(object); !what.isEmpty())
            code << what;
    if (!code.isEmpty())
        throw DbError(0, refusal(QStringLiteral("obsahuje cizí objekty (%1), nelze ji použít.")
                                     .arg(code.join(QStringLiteral(", ")))));
}

void checkReceivedSchema(Sql& sql) {
    QStringList problems;
    // Only the program's own tables are checked, so extra tables in the received file pass.
    for (const auto& [table, own] : ownSchema()) {
        const TableShape theirs = shapeOf(sql, table);
        if (theirs.columns.isEmpty())
            problems << QStringLiteral("chybí tabulka %1").arg(table);
        else if (theirs.columns != own.columns)
            problems << QStringLiteral("tabulka %1 má jiné sloupce").arg(table);
        else if (theirs.uniqueKeys != own.uniqueKeys)
            problems << QStringLiteral("tabulka %1 má jiné klíče").arg(table);
    }
    if (!problems.isEmpty())
        throw DbError(0, refusal(QStringLiteral("neodpovídá tabulkám programu (%1), nelze ji použít.")
                                     .arg(problems.join(QStringLiteral(", ")))));
}

void installReceivedFile(const QString& path, const KeptLogin& login) {
    checkReceivedDatabase(path);
    // The journal mode is switched through a plain connection before openAt opens the file.
    useRollbackJournal(path);
    {
        // The scope closes this connection before removeSideFiles runs, so no open connection
        // still uses the side files.
        std::unique_ptr<Sql> received = openAt(path);
        checkReceivedSchema(*received);
        received->transaction([&login](Sql& tx) {
            refreshSearchCollation(tx);
            // No device identifier, counters or watermarks of the device that made the file, and no
            // onboarding marker.
            tx.execute(QStringLiteral(
                "DELETE FROM options WHERE nazev LIKE 'Sync%' OR nazev = 'LastVersionRunning'"));
            OptionMap kept;
            // Only values that are present are written, so a missing username or digest leaves
            // whatever the received file holds under that name.
            if (login.username)
                kept.emplace_back(QStringLiteral("Username"), *login.username);
            if (login.digest)
                kept.emplace_back(QStringLiteral("PassSha512"), *login.digest);
            setOptions(tx, kept);
        });
    }
    removeSideFiles(path); // closed and in rollback mode: nothing there belongs to it any more
}

KeptLogin loginIn(const QString& path) {
    KeptLogin login;
    try {
        // Any failure to open or read gives an empty login, and a partly read login is dropped
        // with it.
        std::unique_ptr<Sql> sql = openPlain(path, SQLITE_OPEN_READONLY);
        login.username = getOption(*sql, QStringLiteral("Username"));
        login.digest = getOption(*sql, QStringLiteral("PassSha512"));
    } catch (const DbError& e) {
        qCDebug(lcDb).noquote() << QStringLiteral("no login readable in %1: %2").arg(path, e.message());
        return {};
    }
    return login;
}

} // namespace db
