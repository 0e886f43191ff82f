/*
 * Implements the DB facade around one process-wide db::Database, which is created lazily for the
 * release file in the databases folder unless useDatabase has already installed another. Most
 * methods hand a db:: function with its arguments to call, which runs it against the current
 * connection and returns an awaitable task. Every open goes through openWithDiagnostics, which
 * logs the newest order after opening and ignores any failure of that query. Option reads and
 * writes are logged through optionForLog. startOver does its file work inside whileClosed on the
 * current database.
 */
#include "core/db/db.h"

#include "core/db/diagnostics.h"
#include "core/db/open_failure.h"
#include "core/db/swap.h"
#include "core/misc/clock.h"
#include "core/sqlite/db_log.h"
#include "core/sqlite/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// A function-local static, so it is built on first use; _database fills this slot when it is empty
// and useDatabase overwrites it, and both reach it through the returned reference.
std::shared_ptr<db::Database>& current() {
    static std::shared_ptr<db::Database> database;
    return database;
}

// Logs the key and delivery date of the order with the largest id_objed, or a note when objednavka
// has no rows; a NULL date is logged as "null".
void debugInfo(db::Sql& sql) {
    const auto row = sql.selectOne(QStringLiteral("SELECT id_objed, date_zavozu FROM objednavka WHERE "
                                                  "id_objed = (SELECT MAX(id_objed) FROM objednavka)"));
    if (!row)
        qCDebug(db::lcDb).noquote() << "debugInfo: zadne objednavky";
    else
        qCDebug(db::lcDb).noquote() << QStringLiteral("debugInfo: max id_objed=%1 %2")
                                           .arg(row->text(u"id_objed").value_or(QString()),
                                                row->text(u"date_zavozu").value_or(QStringLiteral("null")));
}

// Only exceptions from debugInfo are caught: a failing db::openAt still propagates, while a
// failing diagnostics query, such as one on a file without objednavka, leaves the returned
// connection usable.
std::unique_ptr<db::Sql> openWithDiagnostics(const QString& path) {
    auto sql = db::openAt(path);
    try { // diagnostics only: never fails the open
        debugInfo(*sql);
    } catch (const std::exception& e) {
        qCDebug(db::lcDb).noquote() << "debugInfo: " << e.what();
    }
    return sql;
}

} // namespace

db::Database& DB::_database() {
    auto& database = current();
    // After useDatabase has installed a database, the release path is never computed or created.
    if (!database) {
        const QString path = dbPath(QStringLiteral("tarvik.release.db"));
        qCDebug(db::lcDb).noquote() << QStringLiteral("path:  ") + path;
        qCDebug(db::lcDb).noquote() << "Opening existing database";
        // The databases folder must exist before the file inside it can be created.
        ensureDirs(path);
        database = openWorking(path);
    }
    return *database;
}

void DB::useDatabase(std::shared_ptr<db::Database> database) {
    current() = std::move(database);
}

std::shared_ptr<db::Database> DB::currentDatabase() {
    return current();
}

std::shared_ptr<db::Database> DB::openAt(const QString& path) {
    return std::make_shared<db::Database>(path, openWithDiagnostics);
}

std::shared_ptr<db::Database> DB::openWorking(const QString& path) {
    // The factory is stored in the Database and run when it opens, so recovery of a missing
    // working file happens then and again for each open the Database makes, not here.
    return std::make_shared<db::Database>(path, [](const QString& p) {
        db::recoverMissingWorkingFile(p);
        return openWithDiagnostics(p);
    });
}

QString DB::databasesFolder() {
    // Resolved against the process's current directory at each call, so changing that directory
    // moves the folder for later calls.
    return QDir::current().absoluteFilePath(QStringLiteral("databases"));
}

QString DB::dbPath(const QString& fileName) {
    return QDir(databasesFolder()).absoluteFilePath(fileName);
}

void DB::ensureDirs(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
}

void DB::checkSqliteLibrary() {
    sqlite3* handle = nullptr;
    // The handle is closed whatever the result code, since a failed open can still hand back a
    // handle; sqlite3_close_v2 accepts a null one.
    const int rc = sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK)
        throw db::DbError(
            rc,
            QStringLiteral("Knihovnu SQLite nelze použít: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

QCoro::Task<QString> DB::startOver() {
    // Taken once, before the database closes, and captured by the lambda that hands it to
    // moveAside.
    const QDateTime when = misc::now();
    auto move = [when](const QString& path) {
        const QString aside = db::moveAside(path, when);
        // Created here, so that the opening cannot take a backup copy for the missing file instead.
        db::openAt(path);
        return aside;
    };
    QCoro::Task<QString> moved = _database().whileClosed(std::move(move));
    co_return co_await std::move(moved);
}

// key is a value parameter, so it lives in the coroutine frame and is still valid for the log line
// after the await.
QCoro::Task<std::optional<QString>> DB::getOption(QString key) {
    QCoro::Task<std::optional<QString>> read = call(db::getOption, key);
    std::optional<QString> value = co_await std::move(read);
    qCDebug(db::lcDb).noquote()
        << QStringLiteral("DB.getOption: %1 -> %2").arg(key, db::optionForLog(key, value));
    co_return value;
}

QCoro::Task<void> DB::setOptionMap(db::OptionMap options) {
    // The log text is built before options is moved into call at the end, after which the map is
    // no longer readable here.
    QStringList shown;
    for (const auto& [key, value] : options)
        shown << key + QStringLiteral(": ") + db::optionForLog(key, value);
    qCDebug(db::lcDb).noquote()
        << QStringLiteral("DB.setOptionMap: {%1}").arg(shown.join(QStringLiteral(", ")));
    const auto write = [](db::Sql& sql, const db::OptionMap& pairs) {
        // All pairs are written in one transaction, so a failure part-way leaves none of them
        // stored.
        sql.transaction([&pairs](db::Sql& tx) { db::setOptions(tx, pairs); });
    };
    QCoro::Task<void> written = call(write, std::move(options));
    co_await std::move(written);
}

QCoro::Task<void> DB::setOption(QString key, QString value) {
    db::OptionMap one;
    one.emplace_back(std::move(key), std::move(value));
    // Not a coroutine: it returns setOptionMap's task, so a single option takes the same logged,
    // transactional path.
    return setOptionMap(std::move(one));
}

QCoro::Task<db::OptionMap> DB::getOptionMap() {
    // Every key is read through getOption, so each read is logged like any other.
    db::OptionMap result;
    // Keys are read one after another; a key without a value is skipped, so the result can be
    // shorter than the key list but keeps its order.
    for (const QString& key : db::startupOptionKeys()) {
        if (auto value = co_await getOption(key))
            result.emplace_back(key, *value);
    }
    co_return result;
}

QCoro::Task<void> DB::saveCredentials(QString username, QString password) {
    const auto write = [](db::Sql& sql, const QString& user, const QString& digest) {
        sql.transaction([&](db::Sql& tx) {
            db::setOptions(tx, {{QStringLiteral("Username"), user}, {QStringLiteral("PassSha512"), digest}});
        });
    };
    // The password is hashed here, on the calling thread, while the call is made; only the digest
    // reaches the database function, and both options are written in one transaction.
    return call(write, std::move(username), db::hashPassword(password));
}

QCoro::Task<int> DB::getVersion() {
    return call(db::schemaVersion);
}

QCoro::Task<qint64> DB::getLastOdmenaID() {
    return call(db::lastOdmenaId);
}

QCoro::Task<qint64> DB::countRows(QString table) {
    return call(db::countRows, std::move(table));
}

QCoro::Task<void> DB::refreshSearchCollation() {
    return call(db::refreshSearchCollation);
}

QCoro::Task<void> DB::pushIntoJournal(QString message) {
    // The timestamp is taken when the request is made, not when it runs against the connection.
    return call(db::pushIntoJournal, std::move(message), misc::clock().nowMicros());
}

QCoro::Task<std::vector<db::JournalRow>> DB::getBugJournalRows() {
    return call(db::bugJournalRows);
}

QCoro::Task<bool> DB::claimBugreportUpload() {
    // As with the journal, the millisecond time is fixed when the request is made.
    return call(db::claimBugreportUpload, misc::millisNow());
}

QCoro::Task<void> DB::flushJournal(std::optional<qint64> lastId) {
    return call(db::flushJournal, lastId);
}
