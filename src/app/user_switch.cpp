#include "app/user_switch.h"

#include "core/db/backup.h"
#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/sqlite/options.h"

namespace app {

namespace {

// Restores the connection's secure_delete setting when the wipe ends, whichever way.
class SecureDelete {
public:
    explicit SecureDelete(db::Sql& sql)
        : m_sql(sql)
        , m_was(
              sql.selectOne(QStringLiteral("PRAGMA secure_delete"))->integer(u"secure_delete").value_or(0)) {
        m_sql.exec(QStringLiteral("PRAGMA secure_delete = 1"));
    }
    ~SecureDelete() {
        try {
            m_sql.exec(QStringLiteral("PRAGMA secure_delete = %1").arg(m_was));
        } catch (...) {
        }
    }
    SecureDelete(const SecureDelete&) = delete;
    SecureDelete& operator=(const SecureDelete&) = delete;

private:
    db::Sql& m_sql;
    qint64 m_was;
};

} // namespace

void switchUser(db::Sql& sql, const QString& username, const QString& digest) {
    // Free pages and cell gaps keep what earlier deletions left; rebuilding the file drops them.
    sql.exec(QStringLiteral("VACUUM"));
    {
        const SecureDelete zeroed(sql);
        sql.transaction([&](db::Sql& tx) {
            db::wipeUserData(tx);
            db::setOptions(tx,
                           {{QStringLiteral("Username"), username}, {QStringLiteral("PassSha512"), digest}});
        });
    }
    // The log still holds the pages the file had before the wipe.
    sql.emptyWal();
    db::clearCaches(db::caches(sql));
}

QCoro::Task<void> switchUserData(QString username, QString digest) {
    auto work = [username = std::move(username), digest = std::move(digest)](db::Sql& sql) {
        switchUser(sql, username, digest);
    };
    co_await DB::run(std::move(work));
}

} // namespace app
