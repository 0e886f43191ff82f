#pragma once

#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"
#include "core/sync/progress.h"
#include "core/sync/projection_rows.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace db {
class Database;
}

namespace synchro {

// Rewrites every user table (wholesalers, cards, orders with their lines and custom products,
// reminders) from the whole operation log: the log is folded off the main thread, then the rows,
// the new bindings and SyncMaterializedSeq are written in one transaction. Local keys stay stable
// through `sync_gid`. Any failure rolls the transaction back and is passed on. Call on the main
// thread; progress runs from 0 to 0.5 while folding and from 0.5 to 1 while writing.
QCoro::Task<void> rebuildUserData(std::shared_ptr<db::Database> database, Progress progress);

// The writer of one rebuild: deletes the user rows and writes those of `entities` (live materialised
// entities in fold order) inside the caller's open transaction, on the database thread. `report` is
// called on that thread, at most once every 200 rows.
class Rebuild {
public:
    using Report = std::function<void(double fraction)>;

    Rebuild(db::Sql& tx, const EntityMap& entities, Report report);
    void run();

private:
    void loadBindings();
    void allocateLocalIds();
    void allocVo(const QString& gid, const MaterialisedEntity& m);
    qint64 mintVo();
    void allocPlain(const QString& gid, const QString& etype);
    void bind(const QString& etype, qint64 key, const QString& gid);
    QSet<qint64>& usedSet(const QString& etype);
    QHash<QString, qint64>& bindingsOf(const QString& etype);
    std::optional<qint64> boundKey(const QString& etype, const Value& ref);
    qint64 countRows() const;
    void deleteUserData();
    void insertVelkoobchod();
    void insertKarty();
    void insertOrders();
    void insertPoznamky();
    qint64 lineVyrobekId(const Value& lineKey);
    void tick();

    db::Sql& m_tx;
    const EntityMap& m_entities;
    Report m_report;
    qint64 m_rowsDone = 0;
    qint64 m_rowsTotal = 0;
    qint64 m_lastReported = 0;
    // etype -> gid -> local id, from `sync_gid` and completed by the allocation
    QHash<QString, QHash<QString, qint64>> m_bindings;
    QHash<QString, qint64> m_lastMinted;
    QHash<QString, QSet<qint64>> m_usedKeys;
    QHash<QString, qint64> m_voKeyByName;
    QSet<qint64> m_insertedVoKeys;
    std::unordered_map<Value, qint64, projection::ValueHash> m_customKeys; // line key -> product key
    qint64 m_lastCustomKey = 0;
};

} // namespace synchro
