#pragma once

#include "core/oplog/entity_tables.h"
#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"
#include "core/sync/batch_insert.h"
#include "core/sync/fold_worker.h"
#include "core/sync/progress.h"
#include "core/sync/velkoobchod_rows.h"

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

// The fold of the whole log that a rebuild writes from.
using WholeLogFold = std::function<QCoro::Task<FoldResult>(std::shared_ptr<db::Database>, FoldProgress)>;

// Rewrites every user table (wholesalers, cards, orders with their lines and custom products,
// reminders) from the whole operation log: the log is folded off the main thread, then the rows,
// the new bindings and SyncMaterializedSeq are written in one transaction. Local keys stay stable
// through `sync_gid`. When the log has grown past what was folded (a save while it was folded),
// the tables are projected again before it returns, by the delta or another rebuild. Any failure
// rolls the transaction back and is passed on. Call on the main thread; progress runs from 0 to 0.5
// while folding and from 0.5 to 1 while writing. `fold` is foldAndMaterialise unless given.
QCoro::Task<void> rebuildUserData(std::shared_ptr<db::Database> database, Progress progress,
                                  WholeLogFold fold = {});

class ProjectionWriter;

// One rebuild inside the caller's open transaction, on the database thread: gives every entity of
// `entities` (live materialised entities in fold order) its local key, then deletes the user rows and
// writes those of the entities through the projection writer. `report` is called on that thread, at
// most once every 200 rows.
class Rebuild {
public:
    using Report = std::function<void(double fraction)>;

    Rebuild(db::Sql& tx, const EntityMap& entities, Report report);
    void run();

private:
    void loadBindings();
    void allocateLocalIds();
    void allocVelkoobchody();
    qint64 mintVo();
    void allocPlain(const QString& gid, const QString& etype);
    void bind(const QString& etype, qint64 key, const QString& gid);
    QSet<qint64>& usedSet(const QString& etype);
    QHash<QString, qint64>& bindingsOf(const QString& etype);
    std::optional<qint64> boundKey(const QString& etype, const Value& ref);
    qint64 keyOf(const EntityTable& table, const QString& gid);
    qint64 countRows() const;
    void insertVelkoobchod(ProjectionWriter& out);
    void insertKarty(ProjectionWriter& out);
    void insertOrders(ProjectionWriter& out);
    void insertPoznamky(ProjectionWriter& out);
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
    std::vector<VoRow> m_voRows;
    QHash<QString, qint64> m_voKeys; // live wholesaler gid -> the key of its row
    BatchInsert m_newBindings;       // sync_gid rows of the keys bound by the allocation
};

} // namespace synchro
