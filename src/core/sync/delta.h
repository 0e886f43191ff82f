#pragma once

#include "core/oplog/entity_tables.h"
#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"
#include "core/sync/progress.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
}

namespace synchro {

class SyncStore;
class ProjectionWriter;

// What the delta found: the tables were current (at most SyncMaterializedSeq moved over log rows that
// name no entity), it rewrote the changed entities, or the change needs the full rebuild.
enum class DeltaState { Current, Applied, NeedsRebuild };

// Brings the tables up to the log by rewriting only the rows of the entities that operations after
// SyncMaterializedSeq touched: reads, safety check and writes run in one transaction on the
// database thread. With NeedsRebuild nothing is written. Errors roll back and are passed on. Call
// on the main thread; progress is reported only from 200 changed entities.
QCoro::Task<DeltaState> reprojectDelta(std::shared_ptr<db::Database> database, Progress progress);

// The entities touched after SyncMaterializedSeq, each folded alone (deleted ones included, no card
// revival), with what the safety check needs to know about the state before them.
struct DeltaChanges {
    EntityMap entities; // in the order of the gid query
    // Reminder or order gid -> the card it belonged to at SyncMaterializedSeq, when it was live then.
    QHash<QString, QString> previousCard;
    // Wholesalers deleted at SyncMaterializedSeq and live again since.
    QSet<QString> revivedVelkoobchody;
    qint64 materializedSeq = 0;
};

// Folds every gid of the log rows after `materializedSeq`.
DeltaChanges _collectChanges(db::Sql& sql, qint64 materializedSeq);

// Whether the changes can be written without the full rebuild; logs the first reason when not.
bool _deltaIsSafe(db::Sql& sql, SyncStore& store, const DeltaChanges& changes);

// One delta inside the caller's open transaction, on the database thread: the local keys of the changed
// entities, then their rows through the projection writer.
class DeltaApply {
public:
    DeltaApply(db::Sql& tx, const EntityMap& entities);
    void run();

private:
    void seedMinters();
    qint64 localId(const QString& gid, const QString& etype);
    std::optional<qint64> bound(const QString& gid, const QString& etype);
    data::SqlValue voLocal(const Value& ref);
    void applyOne(ProjectionWriter& out, const EntityTable& table, const QString& gid,
                  const MaterialisedEntity& m);

    db::Sql& m_tx;
    const EntityMap& m_entities;
    QHash<QString, QHash<QString, qint64>> m_localKeys; // etype -> gid -> local id
    QHash<QString, qint64> m_nextKey;
    QHash<QString, data::SqlValue> m_voKeys; // wholesaler gid -> the key orders name it by, or NULL
};

} // namespace synchro
