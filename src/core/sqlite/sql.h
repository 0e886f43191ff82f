#pragma once

#include "core/data_models/row.h"
#include "core/sqlite/db_error.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class LocalOpsRevision;

using data::Row;
using data::SqlValue;
using Params = std::vector<SqlValue>;

// The column names of a statement's result, read once for all of its rows.
struct ColumnNames {
    std::vector<QString> names;
    // Some name stands twice: its last column's value wins, as with Row::set.
    bool repeated = false;
};

// What a layer above keeps per connection (the data layer's caches): owned by the connection, so it
// starts anew with every open of the file. Touched on the database thread only.
class ConnectionState {
public:
    virtual ~ConnectionState() = default;
};

// A prepared statement. Statements from `Sql::prepare` come from the connection's cache and are
// reset and handed back when this object goes away.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::function<void(sqlite3_stmt*)> release);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    void bind(int index, const SqlValue& value); // 1-based, as SQLite counts
    // Binds UTF-8 bytes as a text without copying them: they must stay unchanged until the statement
    // is reset or goes away.
    void bindText(int index, QByteArrayView utf8);
    void bindAll(const Params& params);
    bool step(); // true while a row is ready
    void reset();
    // Binds, runs to the end and resets; returns the number of rows changed.
    int run(const Params& params);

    int columnCount() const;
    SqlValue column(int index) const;
    // The bytes of a column as a blob, without a copy: valid until the next step or reset.
    QByteArrayView columnBytes(int index) const;
    ColumnNames columnNames() const;
    // The current row, its columns named by this statement's `columnNames()`.
    Row row(const ColumnNames& names) const;
    Row row() const { return row(columnNames()); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    std::function<void(sqlite3_stmt*)> m_release;
};

enum class TxMode { Immediate, Exclusive };

// The executor handed to every database closure: the connection itself, or the connection while a
// transaction is open on it. Owns the SQLite handle and closes it when destroyed. Lives on the
// database thread only.
class Sql {
public:
    Sql(sqlite3* db, QString path);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // The per-connection state of type T (a ConnectionState), made at first use.
    template <typename T> T& state() {
        if (!m_state)
            m_state = std::make_unique<T>();
        return dynamic_cast<T&>(*m_state);
    }

    // Where the operations recorded through this connection are counted: the revision of the
    // database it belongs to, none for a connection of its own.
    LocalOpsRevision* localOpsRevision() const { return m_localOps; }
    void countLocalOpsIn(LocalOpsRevision* revision) { m_localOps = revision; }

    // Runs a batch of statements without results.
    void exec(const QString& batch);
    std::vector<Row> select(const QString& sql, const Params& params = {});
    std::optional<Row> selectOne(const QString& sql, const Params& params = {});
    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    Statement prepare(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    // Runs `fn` once what was written so far is committed: at once outside a transaction, else right
    // after the transaction commits. A rollback drops it, a savepoint's rollback drops what was
    // queued under the savepoint. On the database thread, after the commit, in the order queued.
    void afterCommit(std::function<void()> fn);

    // Runs `body` in a transaction: commits when it returns, rolls back when it throws. Inside an
    // open transaction it runs as part of that one.
    template <typename F> auto transaction(F&& body, TxMode mode = TxMode::Immediate) {
        if (inTransaction())
            return body(*this);
        begin(mode);
        return finishTransaction(std::forward<F>(body));
    }

    // Runs `body` under a savepoint: its writes roll back alone when it throws, the exception passes on.
    template <typename F> auto savepoint(F&& body) {
        const bool outermost = !inTransaction();
        const std::size_t queued = m_afterCommit.size();
        exec(QStringLiteral("SAVEPOINT sp"));
        try {
            if constexpr (std::is_void_v<decltype(body(*this))>) {
                body(*this);
                releaseSavepoint(outermost);
            } else {
                auto result = body(*this);
                releaseSavepoint(outermost);
                return result;
            }
        } catch (...) {
            rollbackQuietly(QStringLiteral("ROLLBACK TO sp; RELEASE sp"));
            m_afterCommit.resize(queued);
            throw;
        }
    }

    // Write-ahead-log mode until the connection closes: a commit then waits for one sync of the log
    // instead of the rollback journal's four. Closing copies the log into the file and brings the file
    // back to the rollback journal, so that a closed file is whole in itself, as it is backed up,
    // uploaded and received. A database in memory keeps its mode.
    void useWalWhileOpen();
    // Copies every committed page into the file and empties the log, so that no page written before
    // stays readable in it.
    void emptyWal();

    [[noreturn]] void fail(int rc, const QString& what) const;

private:
    void leaveWal() noexcept; // on close
    void begin(TxMode mode);
    void commit();
    void releaseSavepoint(bool outermost); // the outermost savepoint commits
    void rollbackQuietly(const QString& statement);
    void runAfterCommit();

    template <typename F> auto finishTransaction(F&& body) {
        try {
            if constexpr (std::is_void_v<decltype(body(*this))>) {
                body(*this);
                commit();
            } else {
                auto result = body(*this);
                commit();
                return result;
            }
        } catch (...) {
            rollbackQuietly(QStringLiteral("ROLLBACK"));
            m_afterCommit.clear();
            throw;
        }
    }

    void release(sqlite3_stmt* stmt);

    sqlite3* m_db;
    QString m_path;
    std::unique_ptr<ConnectionState> m_state;
    QHash<QString, sqlite3_stmt*> m_idle; // cached statements not in use
    QHash<sqlite3_stmt*, QString> m_cachedSql;
    std::vector<std::function<void()>> m_afterCommit;
    bool m_walWhileOpen = false;
    LocalOpsRevision* m_localOps = nullptr;
};

} // namespace db
