/*
 * Wraps a SQLite connection (Sql) and its prepared statements (Statement), turning SQLite result
 * codes into DbError exceptions. Sql::prepare hands out statements from a per-connection cache
 * keyed by SQL text. When a Statement is destroyed it resets itself and gives its handle back
 * through the release callback, so it must not outlive the Sql that made it. select, selectOne and
 * execute are built on prepare, bindAll and step. Transactions and savepoints end through commit,
 * releaseSavepoint or rollbackQuietly, and a commit runs the callbacks queued with afterCommit.
 */
#include "core/sqlite/sql.h"

#include "core/misc/text.h"
#include "core/sqlite/db_log.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {

// With a handle this is the connection's latest error text; without one, as after a failed open,
// it is SQLite's generic text for rc, which is also the fallback for a null message.
QString sqliteMessage(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
}

} // namespace

// --- Statement ---------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, std::function<void(sqlite3_stmt*)> release)
    : m_db(db)
    , m_stmt(stmt)
    , m_release(std::move(release)) {}

// The moved-from object keeps no statement, so its destructor does nothing.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_release(std::move(other.m_release)) {}

Statement::~Statement() {
    if (!m_stmt)
        return;
    // The statement is reset and cleared before it goes back to the cache, so it ends any read it
    // had open and keeps no pointer bound by bindText.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (m_release)
        m_release(m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (const auto* i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else if (const auto* s = std::get_if<QString>(&value)) {
        // The UTF-8 copy dies with this branch, so SQLITE_TRANSIENT makes SQLite take its own
        // copy; the blob is handled the same way.
        const QByteArray utf8 = s->toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* b = std::get_if<QByteArray>(&value)) {
        rc = sqlite3_bind_blob64(m_stmt, index, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw DbError(rc, QStringLiteral("bind %1: %2").arg(index).arg(sqliteMessage(m_db, rc)));
}

void Statement::bindText(int index, QByteArrayView utf8) {
    // No data would bind NULL, not an empty text.
    const char* bytes = utf8.data() ? utf8.data() : "";
    const int rc =
        sqlite3_bind_text64(m_stmt, index, bytes, sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        throw DbError(rc, QStringLiteral("bind %1: %2").arg(index).arg(sqliteMessage(m_db, rc)));
}

void Statement::bindAll(const Params& params) {
    // Example: a statement with two ? and one parameter throws SQLITE_RANGE quoting its text.
    // Otherwise parameters bind in order to indexes 1, 2 and so on.
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (int(params.size()) != expected)
        throw DbError(SQLITE_RANGE, QStringLiteral("statement takes %1 parameters, %2 given: %3")
                                        .arg(expected)
                                        .arg(params.size())
                                        .arg(QString::fromUtf8(sqlite3_sql(m_stmt))));
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(int(i) + 1, params[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message and the SQL text are read first; the reset then leaves the statement ready to
    // run again after the error.
    const QString msg = sqliteMessage(m_db, rc);
    const QString sql = QString::fromUtf8(sqlite3_sql(m_stmt));
    sqlite3_reset(m_stmt);
    throw DbError(rc, QStringLiteral("%1 (in: %2)").arg(msg, sql));
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::run(const Params& params) {
    // The first reset clears any row position or bindings left by an earlier user of this cached
    // statement.
    reset();
    bindAll(params);
    while (step()) {
    }
    reset();
    return sqlite3_changes(m_db);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

SqlValue Statement::column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_TEXT: {
        // The text pointer is taken before the byte count, the order SQLite needs for the count to
        // match that text; using the count also keeps embedded NUL bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return QByteArray(blob, sqlite3_column_bytes(m_stmt, index));
    }
    default:
        return std::monostate{};
    }
}

QByteArrayView Statement::columnBytes(int index) const {
    const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
    return QByteArrayView(blob, sqlite3_column_bytes(m_stmt, index));
}

ColumnNames Statement::columnNames() const {
    ColumnNames columns;
    const int n = columnCount();
    columns.names.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        // Example: SELECT a.id, b.id names both columns id, so repeated is set.
        columns.repeated = columns.repeated ||
                           std::find(columns.names.begin(), columns.names.end(), name) != columns.names.end();
        columns.names.push_back(std::move(name));
    }
    return columns;
}

Row Statement::row(const ColumnNames& names) const {
    const int n = int(names.names.size());
    // With repeated names each column goes through Row::set, so the later column replaces the
    // earlier; otherwise the columns are handed over in one piece.
    if (names.repeated) {
        Row r;
        for (int i = 0; i < n; ++i)
            r.set(names.names[std::size_t(i)], column(i));
        return r;
    }
    std::vector<Row::Column> columns;
    columns.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        columns.emplace_back(names.names[std::size_t(i)], column(i));
    return Row(std::move(columns));
}

// --- Sql ---------------------------------------------------------------------------------------

Sql::Sql(sqlite3* db, QString path)
    : m_db(db)
    , m_path(std::move(path)) {}

Sql::~Sql() {
    // Cached statements are finalized first, and leaveWal runs while the handle is still open;
    // only then is the handle closed.
    for (sqlite3_stmt* stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    if (m_walWhileOpen)
        leaveWal();
    sqlite3_close_v2(m_db);
}

void Sql::fail(int rc, const QString& what) const {
    throw DbError(rc, QStringLiteral("%1: %2").arg(what, sqliteMessage(m_db, rc)));
}

void Sql::exec(const QString& batch) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, batch.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DbError(rc, QStringLiteral("%1 (in: %2)").arg(msg, misc::leftText(batch, 200)));
    }
}

Statement Sql::prepare(const QString& sql) {
    // A statement taken from the cache leaves it while in use, so two Statements alive at the same
    // time never share one sqlite3_stmt.
    if (auto it = m_idle.find(sql); it != m_idle.end()) {
        sqlite3_stmt* stmt = it.value();
        m_idle.erase(it);
        // The callback captures this connection, so every Statement must be destroyed before its
        // Sql.
        return Statement(m_db, stmt, [this](sqlite3_stmt* s) { release(s); });
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(rc, QStringLiteral("%1 (in: %2)").arg(sqliteMessage(m_db, rc), sql));
    if (!stmt) // only white space or a comment
        throw DbError(SQLITE_MISUSE, QStringLiteral("empty statement: %1").arg(sql));
    // Records the text of each statement prepared here, so that release can file the statement
    // under that text when it comes back.
    m_cachedSql.insert(stmt, sql);
    return Statement(m_db, stmt, [this](sqlite3_stmt* s) { release(s); });
}

void Sql::release(sqlite3_stmt* stmt) {
    const QString sql = m_cachedSql.value(stmt);
    // Example: a select nested inside another with the same text prepares a second statement;
    // whichever comes back first goes idle, and the other is finalized.
    if (m_idle.contains(sql)) { // the same text was prepared twice at once: keep one
        m_cachedSql.remove(stmt);
        sqlite3_finalize(stmt);
        return;
    }
    m_idle.insert(sql, stmt);
}

std::vector<Row> Sql::select(const QString& sql, const Params& params) {
    Statement stmt = prepare(sql);
    stmt.bindAll(params);
    std::vector<Row> rows;
    // An empty result returns at once without reading column names; otherwise the names are read
    // once and shared by every row.
    if (!stmt.step())
        return rows;
    const ColumnNames names = stmt.columnNames();
    do
        rows.push_back(stmt.row(names));
    while (stmt.step());
    return rows;
}

std::optional<Row> Sql::selectOne(const QString& sql, const Params& params) {
    Statement stmt = prepare(sql);
    stmt.bindAll(params);
    if (!stmt.step())
        return std::nullopt;
    return stmt.row();
}

int Sql::execute(const QString& sql, const Params& params) {
    return prepare(sql).run(params);
}

qint64 Sql::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Sql::changes() const {
    return sqlite3_changes(m_db);
}

bool Sql::inTransaction() const {
    return !sqlite3_get_autocommit(m_db);
}

void Sql::begin(TxMode mode) {
    exec(mode == TxMode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
}

void Sql::commit() {
    exec(QStringLiteral("COMMIT"));
    // Callbacks run only once COMMIT has succeeded. If COMMIT throws, finishTransaction rolls back
    // and clears them instead.
    runAfterCommit();
}

void Sql::releaseSavepoint(bool outermost) {
    exec(QStringLiteral("RELEASE sp"));
    // Releasing the outermost savepoint, one opened outside any transaction, commits it, so only
    // then do the queued callbacks run.
    if (outermost)
        runAfterCommit();
}

void Sql::afterCommit(std::function<void()> fn) {
    if (inTransaction())
        m_afterCommit.push_back(std::move(fn));
    else
        fn();
}

void Sql::runAfterCommit() {
    std::vector<std::function<void()>> due;
    // The list is swapped out first, so the callbacks run from a list nothing else touches. A
    // callback that calls afterCommit runs the new function at once, because no transaction is
    // open any more.
    due.swap(m_afterCommit);
    // The transaction has committed: a failing follower must not make it look failed.
    for (const std::function<void()>& fn : due) {
        try {
            fn();
        } catch (const std::exception& e) {
            qCDebug(lcDb).noquote() << QStringLiteral("Sql.afterCommit: ") + QString::fromUtf8(e.what());
        } catch (...) {
            qCDebug(lcDb).noquote() << "Sql.afterCommit: unknown error";
        }
    }
}

void Sql::rollbackQuietly(const QString& statement) {
    // This runs only while a transaction is still open, since SQLite may already have rolled back
    // after the error. The result is ignored so the original exception is the one that propagates.
    if (inTransaction())
        sqlite3_exec(m_db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
}

} // namespace db
