/*
 * Runs every database job on one private thread by queueing closures to a QObject that lives
 * there, so the connection and its open error are touched only on that thread.
 */
#include "core/sqlite/database.h"

namespace db {

Database::Database(QString path, Opener opener)
    : m_path(std::move(path))
    , m_opener(std::move(opener)) {
    m_thread.setObjectName(QStringLiteral("tarvik_db"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // The context is deleted on its own thread once the thread stops.
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

Database::~Database() {
    // Runs after every request queued before it.
    QMetaObject::invokeMethod(
        m_context, [this] { closeNow(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void Database::post(std::function<void()> job) {
    QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}

Sql& Database::connection() {
    // A failed open is kept and rethrown for each later request until closeNow clears it.
    if (m_openError)
        std::rethrow_exception(m_openError);
    if (!m_sql) {
        try {
            m_sql = m_opener(m_path);
            m_sql->countLocalOpsIn(&m_localOps);
        } catch (...) {
            m_openError = std::current_exception();
            throw;
        }
    }
    return *m_sql;
}

void Database::closeNow() {
    m_sql.reset();
    m_openError = nullptr;
}

QCoro::Task<void> Database::reopen() {
    // The promise finishes only after closeNow has run, so the await ends with the connection
    // gone.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    post([this, promise] {
        promise->start();
        closeNow();
        promise->finish();
    });
    co_await future;
}

} // namespace db
