#include "core/sync/delta.h"

#include "core/oplog/fold.h"
#include "core/oplog/op_text_reader.h"
#include "core/sqlite/database.h"
#include "core/sync/projection_rows.h"
#include "core/sync/projection_writer.h"
#include "core/sync/sync_log.h"
#include "core/sync/sync_store.h"
#include "core/sync/velkoobchod_rows.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>

namespace synchro {

using namespace projection;
using data::SqlValue;

namespace {

constexpr std::size_t kOverlayFrom = 200;

void unsafe(const QString& reason) {
    qCDebug(lcSync).noquote() << QStringLiteral("sync.render.delta: unsafe: ") + reason;
}

bool rowExists(db::Sql& sql, const EntityTable& table, qint64 key) {
    return sql.selectOne(existsSql(table), {key}).has_value();
}

bool kartaRowOf(db::Sql& sql, SyncStore& store, const QString& gid) {
    const std::optional<qint64> key = store.localForGid(kartaTable().etype, gid);
    return key && rowExists(sql, kartaTable(), *key);
}

// The first of `gids` that an operation folded before the delta names, other than the entity's own
// operations: a reminder or order of a card, or an order of a wholesaler, recorded before it. One
// pass over the older log for all of them.
std::optional<QString> namedEarlier(db::Sql& sql, const QSet<QString>& gids, qint64 materializedSeq) {
    if (gids.isEmpty())
        return std::nullopt;
    db::Statement select =
        sql.prepare(QStringLiteral("SELECT gid, CAST(op_json AS BLOB) FROM sync_oplog WHERE seq <= ?"));
    select.bind(1, materializedSeq);
    while (select.step()) {
        const SqlValue own = select.column(0);
        const SqlValue json = select.column(1);
        const QByteArray* text = std::get_if<QByteArray>(&json);
        if (!text)
            continue;
        // Every JSON text that begins with "g_".
        for (qsizetype at = text->indexOf("\"g_"); at >= 0; at = text->indexOf("\"g_", at + 1)) {
            const qsizetype end = text->indexOf('"', at + 1);
            if (end < 0)
                break;
            const QString mention = QString::fromLatin1(text->mid(at + 1, end - at - 1));
            if (gids.contains(mention) && own != SqlValue(mention))
                return mention;
            at = end;
        }
    }
    return std::nullopt;
}

bool _cardLive(db::Sql& sql, SyncStore& store, const EntityMap& changed, const QString& gid) {
    if (const MaterialisedEntity* card = changed.find(gid))
        return card->isType(kartaTable().etype) && card->live;
    return kartaRowOf(sql, store, gid);
}

bool _voResolvable(SyncStore& store, const EntityMap& changed, const QString& gid) {
    if (const MaterialisedEntity* vo = changed.find(gid))
        return vo->isType(velkoobchodTable().etype) && vo->live;
    return store.localForGid(velkoobchodTable().etype, gid).has_value();
}

// A deleted card stays in the tables while a later change of one of its reminders or orders revives
// it; that child leaving the card (deleted or moved) may end the revival, which only the full
// rebuild decides.
bool leavesRevivedCard(SyncStore& store, const DeltaChanges& changes, const QString& gid,
                       const MaterialisedEntity& m) {
    const auto previous = changes.previousCard.constFind(gid);
    if (previous == changes.previousCard.constEnd())
        return false;
    if (m.live && m.karta.isText(*previous))
        return false;
    if (const MaterialisedEntity* card = changes.entities.find(*previous))
        return !card->live;
    const std::optional<Ent> card = store.foldEntity(*previous);
    return card && !materialiseEntity(*card).live;
}

bool _voChangeIsSafe(db::Sql& sql, SyncStore& store, const DeltaChanges& changes, const QString& gid,
                     const MaterialisedEntity& m, QSet<QString>& arriving) {
    if (!m.live) {
        unsafe(QStringLiteral("wholesaler %1 deleted").arg(gid));
        return false;
    }
    const EntityTable& table = velkoobchodTable();
    const Value* name = m.fields.find(table.name);
    if (!name) {
        unsafe(QStringLiteral("wholesaler %1 without a name").arg(gid));
        return false;
    }
    const SqlValue written = sqlValue(*name);
    const QString jmeno = velkoobchodName(m);
    const std::optional<qint64> key = store.localForGid(table.etype, gid);
    // A built-in name has its built-in key, even when that row carries another name now.
    if (const std::optional<qint64> builtIn = builtInVelkoobchodKey(jmeno); builtIn && key != builtIn) {
        unsafe(QStringLiteral("wholesaler %1 takes a built-in name").arg(gid));
        return false;
    }
    // No other name keeps a built-in key: the wholesaler moves, and the built-in row comes back.
    if (key && !velkoobchodKeyFits(*key, jmeno)) {
        unsafe(QStringLiteral("wholesaler %1 holds a built-in key under another name").arg(gid));
        return false;
    }
    if (!key) {
        if (sql.selectOne(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table.table, table.name),
                {written})) {
            unsafe(QStringLiteral("new wholesaler %1 named like an existing one").arg(gid));
            return false;
        }
        arriving.insert(gid);
        return true;
    }
    const std::optional<data::Row> row = sql.selectOne(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(table.name, table.table, table.key),
        {*key});
    if (!row || *row->find(table.name) != written) {
        unsafe(QStringLiteral("wholesaler %1 renamed or without its row").arg(gid));
        return false;
    }
    // The row stands for every live wholesaler bound to its key; one of another name makes a row of
    // its own, under a key the rebuild chooses.
    for (const auto& [member, entity] : velkoobchodEntities(sql, *key))
        if (velkoobchodName(entity) != jmeno) {
            unsafe(QStringLiteral("wholesaler %1 shares its key with %2 of another name").arg(gid, member));
            return false;
        }
    // Orders that named it while it was deleted have no wholesaler in their rows.
    if (changes.revivedVelkoobchody.contains(gid))
        arriving.insert(gid);
    return true;
}

// `arriving` collects the cards and wholesalers that come into the tables (again).
bool entityIsSafe(db::Sql& sql, SyncStore& store, const DeltaChanges& changes, const QString& gid,
                  const MaterialisedEntity& m, QSet<QString>& arriving) {
    if (m.isType(kartaTable().etype)) {
        if (!m.live) {
            unsafe(QStringLiteral("card %1 deleted").arg(gid));
            return false;
        }
        if (!kartaRowOf(sql, store, gid))
            arriving.insert(gid);
        return true;
    }
    if (m.isType(velkoobchodTable().etype))
        return _voChangeIsSafe(sql, store, changes, gid, m, arriving);
    if (!m.isOrder() && !m.isType(poznTable().etype)) {
        unsafe(QStringLiteral("entity %1 of type %2").arg(gid, m.type.value_or(QStringLiteral("none"))));
        return false;
    }
    if (leavesRevivedCard(store, changes, gid, m)) {
        unsafe(QStringLiteral("%1 leaves a revived card").arg(gid));
        return false;
    }
    if (!m.live)
        return true;
    if (!m.karta.isNull()) {
        const std::optional<QString> card = refGid(m.karta);
        if (!card || !_cardLive(sql, store, changes.entities, *card)) {
            unsafe(QStringLiteral("%1 belongs to a card without a row").arg(gid));
            return false;
        }
    }
    if (m.isOrder() && !m.velkoobchod.isNull()) {
        const std::optional<QString> vo = refGid(m.velkoobchod);
        if (!vo || !_voResolvable(store, changes.entities, *vo)) {
            unsafe(QStringLiteral("order %1 names an unknown wholesaler").arg(gid));
            return false;
        }
    }
    return true;
}

struct DeltaOutcome {
    DeltaState state = DeltaState::Current;
    qint64 materializedSeq = 0;
    qint64 maxSeq = 0;
    qsizetype gids = 0;
    std::size_t changed = 0;
    bool overlay = false;
};

DeltaOutcome runDelta(db::Sql& tx, const std::function<void(double)>& report) {
    SyncStore store(tx);
    DeltaOutcome out;
    out.materializedSeq = store.materializedSeq();
    out.maxSeq = store.maxOplogSeq();
    if (out.materializedSeq < 1) {
        out.state = DeltaState::NeedsRebuild;
        return out;
    }
    if (out.materializedSeq >= out.maxSeq)
        return out;

    DeltaChanges changes = _collectChanges(tx, out.materializedSeq);
    out.gids = qsizetype(changes.entities.size());
    if (changes.entities.empty()) {
        store.setMaterializedSeq(out.maxSeq);
        return out;
    }
    if (!_deltaIsSafe(tx, store, changes)) {
        out.state = DeltaState::NeedsRebuild;
        return out;
    }
    out.changed = changes.entities.size();
    out.overlay = out.changed >= kOverlayFrom;
    if (out.overlay && report)
        report(0.5);
    DeltaApply(tx, changes.entities).run();
    store.setMaterializedSeq(out.maxSeq);
    out.state = DeltaState::Applied;
    return out;
}

} // namespace

DeltaChanges _collectChanges(db::Sql& sql, qint64 materializedSeq) {
    DeltaChanges changes;
    changes.materializedSeq = materializedSeq;
    // The distinct gids in the order of their first change. Walking the seq range and dropping repeats
    // is much faster than DISTINCT, which SQLite answers from the gid index over the whole log.
    QStringList gids;
    {
        QSet<QString> seen;
        db::Statement select = sql.prepare(
            QStringLiteral("SELECT gid FROM sync_oplog WHERE seq > ? AND gid IS NOT NULL ORDER BY seq"));
        select.bind(1, materializedSeq);
        while (select.step()) {
            const SqlValue gid = select.column(0);
            const QString* text = std::get_if<QString>(&gid);
            if (text && !seen.contains(*text)) {
                seen.insert(*text);
                gids << *text;
            }
        }
    }
    db::Statement ops = sql.prepare(
        QStringLiteral("SELECT seq, CAST(op_json AS BLOB) FROM sync_oplog WHERE gid = ? ORDER BY seq"));
    OpTextReader reader;
    for (const QString& gid : gids) {
        // One pass: the state at SyncMaterializedSeq is seen on the way.
        FoldState state;
        bool crossed = false;
        ops.reset();
        ops.bind(1, gid);
        while (ops.step()) {
            const SqlValue seq = ops.column(0);
            if (!crossed && std::get<qint64>(seq) > materializedSeq) {
                crossed = true;
                if (const Ent* before = state.find(gid)) {
                    const MaterialisedEntity was = materialiseEntity(*before);
                    if (was.live && (was.isOrder() || was.isType(poznTable().etype)))
                        if (const std::optional<QString> card = refGid(was.karta))
                            changes.previousCard.insert(gid, *card);
                    if (!was.live && was.isType(velkoobchodTable().etype))
                        changes.revivedVelkoobchody.insert(gid);
                }
            }
            reader.apply(state, ops.columnBytes(1));
        }
        if (const Ent* ent = state.find(gid))
            changes.entities.insert(gid, materialiseEntity(*ent));
    }
    return changes;
}

bool _deltaIsSafe(db::Sql& sql, SyncStore& store, const DeltaChanges& changes) {
    // Two wholesalers given one name in the same delta make one row. Under one key they already
    // are one; else, written one after the other, the second row would replace the first.
    QHash<QString, std::optional<qint64>> voNames;
    for (const auto& [gid, m] : changes.entities) {
        if (!m.isType(velkoobchodTable().etype) || !m.live)
            continue;
        const QString name = velkoobchodName(m);
        const std::optional<qint64> key = store.localForGid(velkoobchodTable().etype, gid);
        if (const auto seen = voNames.constFind(name); seen != voNames.constEnd() && (!key || *seen != key)) {
            unsafe(QStringLiteral("two changed wholesalers named \"%1\"").arg(name));
            return false;
        }
        voNames.insert(name, key);
    }
    QSet<QString> arriving;
    for (const auto& [gid, m] : changes.entities)
        if (!entityIsSafe(sql, store, changes, gid, m, arriving))
            return false;
    // A card or wholesaler coming (back) into the tables brings the reminders and orders that the log
    // already holds for it.
    if (const std::optional<QString> named = namedEarlier(sql, arriving, changes.materializedSeq)) {
        if (changes.entities.find(*named)->isType(kartaTable().etype))
            unsafe(QStringLiteral("card %1 returns to earlier reminders or orders").arg(*named));
        else
            unsafe(QStringLiteral("wholesaler %1 is named by earlier orders").arg(*named));
        return false;
    }
    return true;
}

DeltaApply::DeltaApply(db::Sql& tx, const EntityMap& entities)
    : m_tx(tx)
    , m_entities(entities) {}

void DeltaApply::run() {
    seedMinters();
    // A card a row names gets its key (a bound one, as the safety check made sure); a wholesaler
    // only when it has a row, as the key of a deleted one would break the foreign key.
    auto refKey = [this](const EntityRef& ref, const Value& gid) -> SqlValue {
        if (ref.etype == velkoobchodTable().etype)
            return voLocal(gid);
        const std::optional<QString> card = refGid(gid);
        return card ? SqlValue(localId(*card, ref.etype)) : SqlValue();
    };
    ProjectionWriter out(m_tx, std::move(refKey), ProjectionWriter::Products::Reuse);
    for (const EntityTable* table : entityTables())
        for (const auto& [gid, m] : m_entities)
            if (m.isType(table->etype) && m.live)
                localId(gid, table->etype);
    for (const EntityTable* table : entityTables())
        for (const auto& [gid, m] : m_entities)
            if (m.isType(table->etype))
                applyOne(out, *table, gid, m);
    out.deleteUnusedProducts();
}

void DeltaApply::seedMinters() {
    auto maxOf = [this](const QString& query, const db::Params& params) {
        return m_tx.selectOne(query, params)->integer(u"m").value_or(0);
    };
    // Above every key ever bound and every row present: a minted key never takes over another's. The
    // built-in wholesalers hold 0 and 1.
    for (const EntityTable* table : entityTables()) {
        const qint64 floor = table == &velkoobchodTable() ? 1 : 0;
        const qint64 tableMax = maxOf(QStringLiteral("SELECT COALESCE(MAX(%1), %2) m FROM %3")
                                          .arg(table->key)
                                          .arg(floor)
                                          .arg(table->table),
                                      {});
        const qint64 boundMax =
            maxOf(QStringLiteral("SELECT COALESCE(MAX(local_id), 0) m FROM sync_gid WHERE etype = ?"),
                  {table->etype});
        m_nextKey.insert(table->etype, std::max(boundMax, tableMax) + 1);
    }
}

std::optional<qint64> DeltaApply::bound(const QString& gid, const QString& etype) {
    QHash<QString, qint64>& known = m_localKeys[etype];
    if (auto it = known.constFind(gid); it != known.constEnd())
        return *it;
    const std::optional<data::Row> row = m_tx.selectOne(
        QStringLiteral("SELECT local_id FROM sync_gid WHERE etype = ? AND gid = ? LIMIT 1"), {etype, gid});
    if (!row)
        return std::nullopt;
    const std::optional<qint64> key = row->integer(u"local_id");
    if (key)
        known.insert(gid, *key);
    return key;
}

qint64 DeltaApply::localId(const QString& gid, const QString& etype) {
    if (const std::optional<qint64> key = bound(gid, etype))
        return *key;
    const qint64 key = m_nextKey[etype]++;
    m_localKeys[etype].insert(gid, key);
    m_tx.execute(QStringLiteral("INSERT OR REPLACE INTO sync_gid (etype, local_id, gid) VALUES (?, ?, ?)"),
                 {etype, key, gid});
    return key;
}

SqlValue DeltaApply::voLocal(const Value& ref) {
    const std::optional<QString> gid = refGid(ref);
    if (!gid)
        return std::monostate{};
    const auto known = m_voKeys.constFind(*gid);
    if (known != m_voKeys.constEnd())
        return *known;
    // Only a live wholesaler names its row: the key of a deleted one may have gone to another name.
    SqlValue key;
    const QString& etype = velkoobchodTable().etype;
    if (const std::optional<qint64> local = bound(*gid, etype);
        local && rowExists(m_tx, velkoobchodTable(), *local)) {
        bool live = false;
        if (const MaterialisedEntity* changed = m_entities.find(*gid)) {
            live = changed->live && changed->isType(etype);
        } else if (const std::optional<Ent> ent = SyncStore(m_tx).foldEntity(*gid)) {
            const MaterialisedEntity m = materialiseEntity(*ent);
            live = m.live && m.isType(etype);
        }
        if (live)
            key = *local;
    }
    m_voKeys.insert(*gid, key);
    return key;
}

void DeltaApply::applyOne(ProjectionWriter& out, const EntityTable& table, const QString& gid,
                          const MaterialisedEntity& m) {
    using Write = ProjectionWriter::Write;
    if (&table == &orderTable()) {
        const qint64 key = localId(gid, table.etype);
        if (m.live && orderHasRow(m)) {
            out.writeGuarded(table, out.row(table, key, m), Write::InPlace);
            // Most edits leave the lines as they were: rewriting them would dirty their pages.
            out.replaceLines(key, m);
        } else {
            out.deleteLines(key);
            out.deleteRow(table, key);
        }
    } else if (&table == &poznTable()) {
        const qint64 key = localId(gid, table.etype);
        out.deleteRow(table, key);
        if (m.live)
            out.writeGuarded(table, out.row(table, key, m), Write::Insert);
    } else if (&table == &velkoobchodTable()) {
        if (!m.live)
            return;
        // The row shows one of the wholesalers bound to its key, not necessarily this one.
        const qint64 key = localId(gid, table.etype);
        const auto shown = velkoobchodEntities(m_tx, key);
        out.write(table, key, shown.empty() ? m : shown.front().second, Write::InPlace);
    } else if (m.live) {
        const qint64 key = localId(gid, table.etype);
        out.write(table, key, m, Write::InPlace);
        // The search row of a card changes with it, in the same transaction.
        if (&table == &kartaTable())
            out.writeSearchRow(key, m);
    }
}

QCoro::Task<DeltaState> reprojectDelta(std::shared_ptr<db::Database> database, Progress progress) {
    QElapsedTimer watch;
    watch.start();
    const ThreadRelay relay;
    auto delta = [relay, progress](db::Sql& sql) {
        std::function<void(double)> report;
        if (progress)
            report = [&relay, &progress](double fraction) {
                relay.post([progress, fraction] { progress(projectionLabel(), fraction); });
            };
        return sql.transaction([&report](db::Sql& tx) { return runDelta(tx, report); });
    };
    const DeltaOutcome out = co_await database->run(std::move(delta));
    switch (out.state) {
    case DeltaState::NeedsRebuild:
        if (out.materializedSeq >= 1)
            qCDebug(lcSync).noquote()
                << QStringLiteral("sync.render.delta: cascade/VO-relevant delta (%1 gids) — full rebuild")
                       .arg(out.gids);
        co_return out.state;
    case DeltaState::Current:
        co_return out.state;
    case DeltaState::Applied:
        break;
    }
    if (out.overlay && progress)
        progress(projectionLabel(), 1.0);
    qCDebug(lcSync).noquote()
        << QStringLiteral("sync.render.delta: applied %1 changed gids (matSeq %2->%3, %4ms, overlay=%5)")
               .arg(out.changed)
               .arg(out.materializedSeq)
               .arg(out.maxSeq)
               .arg(watch.elapsed())
               .arg(out.overlay ? QStringLiteral("true") : QStringLiteral("false"));
    co_return out.state;
}

} // namespace synchro
