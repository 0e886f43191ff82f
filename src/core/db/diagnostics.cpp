/*
 * Two one-row reads for bug reports: each query always yields exactly one row, so selectOne's
 * result is dereferenced directly, and a NULL value reads as 0.
 */
#include "core/db/diagnostics.h"

namespace db {

int schemaVersion(Sql& sql) {
    return int(sql.selectOne(QStringLiteral("PRAGMA user_version;"))->integer(u"user_version").value_or(0));
}

qint64 lastOdmenaId(Sql& sql) {
    return sql.selectOne(QStringLiteral("SELECT COALESCE(MAX(id_odmena), 0) maxid FROM odmena"))
        ->integer(u"maxid")
        .value_or(0);
}

} // namespace db
