#include "core/sync/builtin_gids.h"

#include "core/oplog/entity_tables.h"
#include "core/sync/projection_rows.h"
#include "core/sync/sync_store.h"

namespace synchro {

std::optional<QString> builtInVelkoobchodGid(qint64 key, const data::Row& row) {
    const std::optional<QString> jmeno = row.text(velkoobchodTable().name);
    if (jmeno && projection::builtInVelkoobchodKey(*jmeno) == key)
        return QStringLiteral("g_%1").arg(key, 16, 10, QLatin1Char('0'));
    return std::nullopt;
}

QString bindNewGid(SyncStore& store, const QString& etype, qint64 key, const data::Row& row) {
    // Not when the built-in wholesaler went on under another key (it was renamed): this row is
    // another wholesaler of the built-in name.
    if (etype == velkoobchodTable().etype)
        if (const std::optional<QString> gid = builtInVelkoobchodGid(key, row)) {
            const std::optional<qint64> bound = store.localForGid(etype, *gid);
            if (!bound || *bound == key) {
                store.bind(etype, key, *gid);
                return *gid;
            }
        }
    return store.ensureGid(etype, key);
}

} // namespace synchro
