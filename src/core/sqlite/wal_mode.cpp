#include "core/sqlite/sql.h"

#include "core/sqlite/db_log.h"

#include <sqlite3.h>

namespace db {

void Sql::useWalWhileOpen() {
    const QString mode =
        selectOne(QStringLiteral("PRAGMA journal_mode = WAL"))->text(u"journal_mode").value_or(QString());
    if (mode != u"wal") {
        qCDebug(lcDb).noquote() << QStringLiteral("DB.open: %1 stays in journal mode %2").arg(m_path, mode);
        return;
    }
    m_walWhileOpen = true;
    // A commit is on the disk when it returns, also in this mode; after a large transaction the log
    // shrinks back to a few MiB at its next reset.
    exec(QStringLiteral("PRAGMA synchronous = FULL; PRAGMA journal_size_limit = 4194304;"));
}

void Sql::emptyWal() {
    if (!m_walWhileOpen)
        return;
    const auto result = selectOne(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (result->integer(u"busy").value_or(0) != 0)
        qCDebug(lcDb).noquote()
            << QStringLiteral("DB.emptyWal: %1-wal is in use and keeps its pages").arg(m_path);
}

void Sql::leaveWal() noexcept {
    // Fails while another connection has the file open: the last one to close then copies the log into
    // the file, which stays in WAL mode.
    QByteArray mode;
    char* error = nullptr;
    const int rc = sqlite3_exec(
        m_db, "PRAGMA journal_mode = DELETE",
        [](void* out, int, char** values, char**) {
            *static_cast<QByteArray*>(out) = values[0] ? QByteArray(values[0]) : QByteArray();
            return 0;
        },
        &mode, &error);
    if (rc != SQLITE_OK || mode != "delete")
        qCDebug(lcDb).noquote() << QStringLiteral("DB.close: %1 stays in WAL mode: %2")
                                       .arg(m_path, QString::fromUtf8(error ? error : mode.constData()));
    sqlite3_free(error);
}

} // namespace db
