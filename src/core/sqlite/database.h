#pragma once

#include "core/sqlite/local_ops_revision.h"
#include "core/sqlite/sql.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>

namespace db {

// Opens a file into a ready executor (runs the upgrade ladder); throws on failure.
using Opener = std::function<std::unique_ptr<Sql>(const QString& path)>;

// One database file with its own thread, which owns the one connection. Requests run on that
// thread one at a time in arrival order; a coroutine awaits each one's result. The file opens at the
// first request; a failed open fails that request and every later one with the same error, until
// `reopen` replaces the connection.
class Database {
public:
    Database(QString path, Opener opener);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }

    // The count of local operations recorded in this database; its connections count into it.
    LocalOpsRevision& localOpsRevision() { return m_localOps; }

    // Runs `body(Sql&)` on the database thread and returns its result.
    template <typename F> auto run(F body) -> QCoro::Task<std::invoke_result_t<F, Sql&>> {
        using R = std::invoke_result_t<F, Sql&>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        post([this, promise, body = std::move(body)]() mutable {
            promise->start();
            try {
                Sql& sql = connection();
                if constexpr (std::is_void_v<R>)
                    body(sql);
                else
                    promise->addResult(body(sql));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        co_return co_await future;
    }

    // Runs `fn(sql, args...)` on the database thread and returns its result. GCC 12 destroys a
    // capturing closure written inline in a co_await expression twice; the closure that carries the
    // arguments is made here, once, so a caller never writes one: `return db.call(db::getOstatni, id);`.
    // A coroutine makes the task first and awaits it by name, since GCC 12 also destroys a class-type
    // argument twice that goes to an ordinary function inside a co_await expression:
    // `auto read = db.call(db::getOption, key); auto value = co_await std::move(read);`.
    template <typename F, typename... Args>
    auto call(F fn, Args... args) -> QCoro::Task<std::invoke_result_t<F&, Sql&, Args&...>> {
        auto body = [fn = std::move(fn), ... args = std::move(args)](Sql& sql) mutable {
            return fn(sql, args...);
        };
        co_return co_await run(std::move(body));
    }

    // Runs `body(Sql&)` in one transaction on the database thread.
    template <typename F>
    auto transaction(F body, TxMode mode = TxMode::Immediate) -> QCoro::Task<std::invoke_result_t<F, Sql&>> {
        return run([body = std::move(body), mode](Sql& sql) mutable { return sql.transaction(body, mode); });
    }

    // Runs `body(path)` on the database thread with the file closed; the next request opens it again.
    // Requests posted meanwhile run after it, on the reopened connection.
    template <typename F> auto whileClosed(F body) -> QCoro::Task<std::invoke_result_t<F, const QString&>> {
        using R = std::invoke_result_t<F, const QString&>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        post([this, promise, body = std::move(body)]() mutable {
            promise->start();
            closeNow();
            try {
                if constexpr (std::is_void_v<R>)
                    body(m_path);
                else
                    promise->addResult(body(m_path));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        co_return co_await future;
    }

    // Closes the connection; the next request opens the file again.
    QCoro::Task<void> reopen();

private:
    void post(std::function<void()> job);
    Sql& connection(); // database thread only
    void closeNow();   // database thread only

    QString m_path;
    Opener m_opener;
    LocalOpsRevision m_localOps;
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread; jobs are queued to it
    std::unique_ptr<Sql> m_sql;
    std::exception_ptr m_openError;
};

} // namespace db
