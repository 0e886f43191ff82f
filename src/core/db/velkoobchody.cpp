/*
 * Reads wholesalers from the velkoobchod table and writes them back together with their operation
 * records; DB facade methods follow. getVOs combines the optional enabled and id filters and sorts
 * by priorita. getVelkoobchod is getVOs narrowed to one id. The facade's saveVOS runs db::saveVOS
 * and then empties the cached statements within the same call.
 */
#include "core/db/velkoobchody.h"

#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/sqlite/sql_text.h"
#include "core/sync/sync_ops.h"

namespace db {

QList<Velkoobchod> getVOs(Sql& sql, const VOsQuery& query) {
    QStringList conditions;
    Params params;
    if (query.enabledOnly)
        conditions << QStringLiteral("enabled = 1");
    // Both filters can be combined, so a disabled wholesaler asked for by id is not found when
    // enabledOnly is also set.
    if (query.id) {
        conditions << QStringLiteral("id_velkoobchod = ?");
        params.push_back(*query.id);
    }
    QList<Velkoobchod> out;
    for (const Row& row : sql.select(QStringLiteral("SELECT * FROM velkoobchod") + whereJoin(conditions) +
                                         QStringLiteral(" ORDER BY priorita ASC"),
                                     params))
        out.append(Velkoobchod::fromMap(row));
    return out;
}

std::optional<Velkoobchod> getVelkoobchod(Sql& sql, qint64 id) {
    // The first match in priorita order is returned; no match gives nullopt.
    const QList<Velkoobchod> found = getVOs(sql, {.id = id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

void saveVOS(Sql& sql, const QList<Velkoobchod>& velkoobchody) {
    sql.transaction([&velkoobchody](Sql& tx) {
        for (const Velkoobchod& vo : velkoobchody) {
            // The prior state is read separately for each wholesaler, before its own row is
            // replaced.
            const auto before = synchro::SyncOps::rowBefore(tx, synchro::velkoobchodTable(), vo.id());
            insertRow(tx, QStringLiteral("velkoobchod"), vo.toMap(), OnConflict::Replace);
            synchro::SyncOps::velkoobchod(tx, vo.id(), before);
        }
    });
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<QList<Velkoobchod>> DB::getVOs(db::VOsQuery query) {
    return call(db::getVOs, query);
}

QCoro::Task<std::optional<Velkoobchod>> DB::getVelkoobchod(qint64 id) {
    return call(db::getVelkoobchod, id);
}

QCoro::Task<void> DB::saveVOS(QList<Velkoobchod> velkoobchody) {
    const auto save = [](db::Sql& sql, const QList<Velkoobchod>& list) {
        // The cache is only cleared if saveVOS returns without throwing.
        db::saveVOS(sql, list);
        // A statement holds the wholesalers' margins as they were.
        db::caches(sql).vypisy.clear();
    };
    return call(save, std::move(velkoobchody));
}
