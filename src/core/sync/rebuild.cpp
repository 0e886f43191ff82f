/*
 * Rewrites the user tables from a fold of the whole log. rebuildUserData repeats rebuildOnce: it
 * reads the log's largest seq, folds the log with progress 0 to 0.5, then in one transaction runs
 * a Rebuild and stores SyncMaterializedSeq. When the log grew during the fold, reprojectDelta
 * catches up, and only its NeedsRebuild verdict starts another rebuild. Inside Rebuild::run the
 * order matters: bindings from sync_gid first, then a key for every entity (new bindings flushed),
 * then the row count for progress, and only then the writer deletes and rewrites the tables, with
 * references resolved through the bindings just completed.
 */
#include "core/sync/rebuild.h"

#include "core/sqlite/database.h"
#include "core/sync/batch_insert.h"
#include "core/sync/delta.h"
#include "core/sync/projection_rows.h"
#include "core/sync/projection_writer.h"
#include "core/sync/sync_log.h"
#include "core/sync/sync_store.h"

#include <QElapsedTimer>

#include <algorithm>
#include <stdexcept>

namespace synchro {

using namespace projection;
using data::SqlValue;

namespace {

// tick reports once this many rows have passed since the last report, and also on reaching the
// total.
constexpr qint64 kReportEvery = 200;

// Column order of the sync_gid rows queued by bind through m_newBindings: {etype, key, gid}.
const QStringList kBindingColumns = {QStringLiteral("etype"), QStringLiteral("local_id"),
                                     QStringLiteral("gid")};

// Entities keyed by allocPlain; wholesalers are keyed separately by allocVelkoobchody, which may
// give several gids one row.
bool isPlain(const MaterialisedEntity& m) {
    return m.isType(kartaTable().etype) || m.isOrder() || m.isType(poznTable().etype);
}

} // namespace

Rebuild::Rebuild(db::Sql& tx, const EntityMap& entities, Report report)
    : m_tx(tx)
    , m_entities(entities)
    , m_report(std::move(report))
    , m_newBindings(tx, QStringLiteral("INSERT OR REPLACE INTO sync_gid"), kBindingColumns) {
    // Every entity table starts with an empty used set and binding map, so usedSet and bindingsOf
    // throw only for an etype outside entityTables().
    for (const EntityTable* table : entityTables()) {
        m_usedKeys.insert(table->etype, {});
        m_bindings.insert(table->etype, {});
    }
    // Keys 0 and 1 belong to the built-in wholesalers written by insertVelkoobchod, so mintVo
    // never hands them out.
    m_usedKeys[velkoobchodTable().etype] = {0, 1};
}

void Rebuild::run() {
    loadBindings();
    allocateLocalIds();
    m_rowsTotal = countRows();

    // References name the bound key; a wholesaler only while it is live, so the row of its name: the
    // key of a deleted one may have gone to another name, or to none.
    auto refKey = [this](const EntityRef& ref, const Value& gid) -> SqlValue {
        if (ref.etype == velkoobchodTable().etype) {
            const std::optional<QString> vo = refGid(gid);
            const auto it = vo ? m_voKeys.constFind(*vo) : m_voKeys.constEnd();
            return it == m_voKeys.constEnd() ? SqlValue() : SqlValue(*it);
        }
        // A reference refGid cannot read, or a gid with no binding, gives NULL in the row.
        const std::optional<qint64> key = boundKey(ref.etype, gid);
        return key ? SqlValue(*key) : SqlValue();
    };
    // New, because deleteAll has just removed every custom product, so none could be reused.
    ProjectionWriter out(m_tx, std::move(refKey), ProjectionWriter::Products::New);
    out.deleteAll();

    QElapsedTimer watch;
    watch.start();
    insertVelkoobchod(out);
    const qint64 voMs = watch.restart();
    insertKarty(out);
    const qint64 kartaMs = watch.restart();
    insertOrders(out);
    const qint64 ordersMs = watch.restart();
    insertPoznamky(out);
    const qint64 poznMs = watch.elapsed();
    qCDebug(lcSync).noquote()
        << QStringLiteral("sync.render.insert: %1 rows — vo %2ms, karta %3ms, orders %4ms, pozn %5ms")
               .arg(m_rowsTotal)
               .arg(voMs)
               .arg(kartaMs)
               .arg(ordersMs)
               .arg(poznMs);
}

// Throws for an etype outside entityTables(), e.g. a stored sync_gid row of an unknown type.
QSet<qint64>& Rebuild::usedSet(const QString& etype) {
    auto it = m_usedKeys.find(etype);
    if (it == m_usedKeys.end())
        throw std::invalid_argument(("unknown etype in sync_gid: " + etype).toStdString());
    return *it;
}

QHash<QString, qint64>& Rebuild::bindingsOf(const QString& etype) {
    auto it = m_bindings.find(etype);
    if (it == m_bindings.end())
        throw std::invalid_argument(("unknown etype in sync_gid: " + etype).toStdString());
    return *it;
}

// Marks every stored key as used before allocation, so a newly minted key never collides with a
// kept binding. A row whose local_id is not an integer or whose gid is not text is skipped, though
// its etype is still checked.
void Rebuild::loadBindings() {
    db::Statement select = m_tx.prepare(QStringLiteral("SELECT etype, local_id, gid FROM sync_gid"));
    while (select.step()) {
        const SqlValue etype = select.column(0);
        const SqlValue localId = select.column(1);
        const SqlValue gid = select.column(2);
        const QString* etypeText = std::get_if<QString>(&etype);
        const qint64* key = std::get_if<qint64>(&localId);
        const QString* gidText = std::get_if<QString>(&gid);
        if (!etypeText)
            throw std::invalid_argument("unknown etype in sync_gid: (not a text)");
        QSet<qint64>& used = usedSet(*etypeText);
        if (!key || !gidText)
            continue;
        bindingsOf(*etypeText).insert(*gidText, *key);
        used.insert(*key);
    }
}

// The queued sync_gid rows are flushed here, before any projected row is written.
void Rebuild::allocateLocalIds() {
    allocVelkoobchody();
    for (const auto& [gid, m] : m_entities)
        if (isPlain(m))
            allocPlain(gid, *m.type);
    m_newBindings.flush();
}

// Live wholesalers are grouped by velkoobchodRows with their names; each resulting row may hold
// several gids, and every one of them is bound to the row's key and mapped in m_voKeys.
void Rebuild::allocVelkoobchody() {
    const QString& etype = velkoobchodTable().etype;
    std::vector<std::pair<QString, QString>> live;
    for (const auto& [gid, m] : m_entities)
        if (m.isType(etype))
            live.emplace_back(gid, velkoobchodName(m));
    VoRowInputs in;
    in.latest = [this](const QString& gid) -> std::optional<Stamp> {
        const std::optional<Ent> ent = SyncStore(m_tx).foldEntity(gid);
        return ent ? ent->latestStamp() : std::nullopt;
    };
    in.bound = [this, &etype](const QString& gid) -> std::optional<qint64> {
        const QHash<QString, qint64>& bindings = bindingsOf(etype);
        const auto it = bindings.constFind(gid);
        return it == bindings.constEnd() ? std::nullopt : std::optional<qint64>(*it);
    };
    in.mint = [this] { return mintVo(); };
    m_voRows = velkoobchodRows(live, in);
    for (const VoRow& row : m_voRows)
        for (const QString& gid : row.gids) {
            m_voKeys.insert(gid, row.key);
            bind(etype, row.key, gid);
        }
}

// Starts after the last minted key, or after 1, so the first candidate is 2. Example: used
// {0,1,2,5} gives 3, then 4, then 6.
qint64 Rebuild::mintVo() {
    const QString& etype = velkoobchodTable().etype;
    QSet<qint64>& used = m_usedKeys[etype];
    qint64 key = m_lastMinted.value(etype, 1);
    do
        ++key;
    while (used.contains(key));
    m_lastMinted.insert(etype, key);
    used.insert(key);
    return key;
}

// A bound gid keeps its key; otherwise the next free key after the last one minted for this etype,
// starting from 1. Example: used {1,2,4} gives 3, then 5; because m_lastMinted only grows, gaps
// below it are not refilled.
void Rebuild::allocPlain(const QString& gid, const QString& etype) {
    QSet<qint64>& used = usedSet(etype);
    qint64 key = 0;
    if (auto bound = bindingsOf(etype).constFind(gid); bound != bindingsOf(etype).constEnd()) {
        key = *bound;
    } else {
        key = m_lastMinted.value(etype, 0);
        do
            ++key;
        while (used.contains(key));
        m_lastMinted.insert(etype, key);
    }
    used.insert(key);
    bind(etype, key, gid);
}

// Only a new or changed binding is queued; the INSERT OR REPLACE then overwrites the stored row
// for that gid.
void Rebuild::bind(const QString& etype, qint64 key, const QString& gid) {
    QHash<QString, qint64>& bindings = bindingsOf(etype);
    if (auto it = bindings.constFind(gid); it != bindings.constEnd() && *it == key)
        return; // stored as it is
    bindings.insert(gid, key);
    m_newBindings.add({etype, key, gid});
}

std::optional<qint64> Rebuild::boundKey(const QString& etype, const Value& ref) {
    const std::optional<QString> gid = refGid(ref);
    if (!gid)
        return std::nullopt;
    const QHash<QString, qint64>& bindings = bindingsOf(etype);
    if (auto it = bindings.constFind(*gid); it != bindings.constEnd())
        return *it;
    return std::nullopt;
}

// value() gives 0 for a gid with no binding.
qint64 Rebuild::keyOf(const EntityTable& table, const QString& gid) {
    return bindingsOf(table.etype).value(gid);
}

// Mirrors the tick calls: 2 for the built-ins, one per wholesaler gid, card and reminder, and one
// per order with a row plus one per line. Example: 3 cards and one order with 4 lines give
// 2+3+5=10.
qint64 Rebuild::countRows() const {
    qint64 rows = 2; // the built-in wholesalers
    for (const auto& [gid, m] : m_entities) {
        if (m.isType(velkoobchodTable().etype) || m.isType(kartaTable().etype) || m.isType(poznTable().etype))
            ++rows;
        else if (m.isOrder() && orderHasRow(m))
            rows += 1 + qint64(m.lines.size());
    }
    return rows;
}

// A row standing for several wholesalers ticks once per gid but is written once, from its first
// gid's entity. A built-in key is written only if no live row already took it.
void Rebuild::insertVelkoobchod(ProjectionWriter& out) {
    const EntityTable& table = velkoobchodTable();
    QSet<qint64> written;
    for (const VoRow& row : m_voRows) {
        for (std::size_t i = 0; i < row.gids.size(); ++i)
            tick();
        out.write(table, row.key, *m_entities.find(row.gids.front()),
                  ProjectionWriter::Write::InsertOrReplace);
        written.insert(row.key);
    }
    for (const qint64 key : {qint64(0), qint64(1)}) {
        tick();
        if (!written.contains(key))
            out.write(table, key, builtInVelkoobchod(key), ProjectionWriter::Write::InsertOrIgnore);
    }
}

// Cards are written one by one and their search rows batched; searchRow needs the card's row
// already written.
void Rebuild::insertKarty(ProjectionWriter& out) {
    const EntityTable& table = kartaTable();
    BatchInsert search(m_tx, QStringLiteral("INSERT INTO karta_search"),
                       {QStringLiteral("id_karty"), QStringLiteral("search_coll")});
    for (const auto& [gid, m] : m_entities) {
        if (!m.isType(table.etype))
            continue;
        tick();
        const qint64 key = keyOf(table, gid);
        out.write(table, key, m, ProjectionWriter::Write::Insert);
        search.add(out.searchRow(key, m));
    }
    search.flush();
}

// Order rows go in together through insertAll, then the lines of only those orders; lineRow may
// write a new custom product immediately.
void Rebuild::insertOrders(ProjectionWriter& out) {
    const EntityTable& table = orderTable();
    std::vector<db::Params> rows;
    std::vector<std::pair<qint64, const MaterialisedEntity*>> written;
    for (const auto& [gid, m] : m_entities) {
        if (!m.isOrder() || !orderHasRow(m))
            continue;
        tick();
        const qint64 key = keyOf(table, gid);
        rows.push_back(out.row(table, key, m));
        written.emplace_back(key, &m);
    }
    out.insertAll(table, rows,
                  QStringLiteral("sync.render: objednavka UNIQUE collision — redo orders per-row (guarded)"));
    const LineTable& lineTable = *table.lines;
    BatchInsert lines(m_tx, QStringLiteral("INSERT INTO ") + lineTable.table,
                      {lineTable.product, lineTable.order, lineTable.quantity});
    for (const auto& [key, m] : written) {
        for (const auto& [lineKey, qty] : m->lines) {
            lines.add(out.lineRow(key, lineKey, qty));
            tick();
        }
    }
    lines.flush();
}

void Rebuild::insertPoznamky(ProjectionWriter& out) {
    const EntityTable& table = poznTable();
    std::vector<db::Params> rows;
    for (const auto& [gid, m] : m_entities) {
        if (!m.isType(table.etype))
            continue;
        tick();
        rows.push_back(out.row(table, keyOf(table, gid), m));
    }
    out.insertAll(table, rows,
                  QStringLiteral("sync.render: poznamka UNIQUE collision — redo per-row (guarded)"));
}

// The writing phase maps onto 0.5 to 1. Example: 300 of 1200 rows gives 0.5 + 0.5 * 0.25 = 0.625.
void Rebuild::tick() {
    ++m_rowsDone;
    if (m_rowsDone - m_lastReported < kReportEvery && m_rowsDone < m_rowsTotal)
        return;
    m_lastReported = m_rowsDone;
    const double done =
        m_rowsTotal > 0 ? std::clamp(double(m_rowsDone) / double(m_rowsTotal), 0.0, 1.0) : 1.0;
    if (m_report)
        m_report(std::clamp(0.5 + 0.5 * done, 0.0, 1.0));
}

namespace {

// The seq of the last operation written and the largest seq of the log when it was written.
struct Written {
    qint64 lastSeq = 0;
    qint64 maxSeq = 0;
};

QCoro::Task<Written> rebuildOnce(std::shared_ptr<db::Database> database, Progress progress,
                                 WholeLogFold fold) {
    QElapsedTimer watch;
    watch.start();
    // Read before folding, so an operation recorded during the fold shows up later as a larger
    // logSeq.
    auto readMaxSeq = [](db::Sql& sql) { return SyncStore(sql).maxOplogSeq(); };
    const qint64 maxSeq = co_await database->run(std::move(readMaxSeq));

    FoldProgress foldProgress = [progress, maxSeq](qint64 seq) {
        if (!progress)
            return;
        // Folding fills 0 to 0.5; a log with no seq reports 0.
        const double folded = maxSeq < 1 ? 0.0 : std::clamp(double(seq) / double(maxSeq), 0.0, 1.0);
        progress(projectionLabel(), folded * 0.5);
    };
    QCoro::Task<FoldResult> folding = fold(database, std::move(foldProgress));
    FoldResult foldResult = co_await std::move(folding);
    // Held as a shared const pointer so the write lambda can carry it to the database thread by
    // copy.
    auto folded = std::make_shared<const FoldResult>(std::move(foldResult));
    const qint64 lastSeq = folded->lastSeq;
    qCDebug(lcSync).noquote() << QStringLiteral(
                                     "sync.render: folded+materialised %1 live entities (maxSeq=%2, %3ms)")
                                     .arg(folded->entities.size())
                                     .arg(lastSeq)
                                     .arg(watch.restart());

    const ThreadRelay relay;
    auto write = [folded, relay, progress](db::Sql& tx) {
        Rebuild::Report report;
        if (progress)
            report = [&relay, &progress](double fraction) {
                relay.post([progress, fraction] { progress(projectionLabel(), fraction); });
            };
        // The search rows are written with the cards, so that no commit leaves them apart.
        Rebuild(tx, folded->entities, std::move(report)).run();
        SyncStore store(tx);
        store.setMaterializedSeq(folded->lastSeq);
        // Read in the same transaction, after the rows and seq are written.
        return store.maxOplogSeq();
    };
    const qint64 logSeq = co_await database->transaction(std::move(write));
    qCDebug(lcSync).noquote() << QStringLiteral("sync.render: wrote projection, materializedSeq=%1 (%2ms)")
                                     .arg(lastSeq)
                                     .arg(watch.elapsed());
    co_return Written{lastSeq, logSeq};
}

} // namespace

QCoro::Task<void> rebuildUserData(std::shared_ptr<db::Database> database, Progress progress,
                                  WholeLogFold fold) {
    if (!fold)
        fold = [](std::shared_ptr<db::Database> db, FoldProgress foldProgress) {
            return foldAndMaterialise(std::move(db), std::move(foldProgress));
        };
    for (;;) {
        QCoro::Task<Written> rebuild = rebuildOnce(database, progress, fold);
        const Written written = co_await std::move(rebuild);
        // Nothing was recorded past what was folded, so the tables match the log.
        if (written.maxSeq <= written.lastSeq)
            co_return;
        // Operations recorded while the log was folded are in the log but not in the rows.
        qCDebug(lcSync).noquote() << QStringLiteral(
                                         "sync.render: the log grew to seq %1 while it was folded up to %2 "
                                         "— projecting again")
                                         .arg(written.maxSeq)
                                         .arg(written.lastSeq);
        // The delta brings in only the newer operations; only a NeedsRebuild verdict loops to fold
        // the whole log again.
        QCoro::Task<DeltaState> delta = reprojectDelta(database, progress);
        if (co_await std::move(delta) != DeltaState::NeedsRebuild)
            co_return;
    }
}

} // namespace synchro
