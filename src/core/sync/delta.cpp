#include "core/sync/delta.h"

#include "core/misc/text.h"
#include "core/oplog/fold.h"
#include "core/oplog/wire.h"
#include "core/sqlite/database.h"
#include "core/sync/projection_rows.h"
#include "core/sync/sync_store.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>

namespace synchro {

using namespace projection;
using data::SqlValue;

namespace {

constexpr std::size_t kOverlayFrom = 200;

const QStringList& applyOrder() {
    static const QStringList etypes = {kVelkoobchod, kKarta, kOrder, kPozn};
    return etypes;
}

void unsafe(const QString& reason) {
    qDebug().noquote() << QStringLiteral("sync.render.delta: unsafe: ") + reason;
}

bool rowExists(db::Sql& sql, const QString& query, qint64 key) {
    return sql.selectOne(query, {key}).has_value();
}

bool kartaRowOf(db::Sql& sql, SyncStore& store, const QString& gid) {
    const std::optional<qint64> key = store.localForGid(kKarta, gid);
    return key && rowExists(sql, QStringLiteral("SELECT 1 FROM karta WHERE id_karty = ? LIMIT 1"), *key);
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
        return card->isType(kKarta) && card->live;
    return kartaRowOf(sql, store, gid);
}

bool _voResolvable(SyncStore& store, const EntityMap& changed, const QString& gid) {
    if (const MaterialisedEntity* vo = changed.find(gid))
        return vo->isType(kVelkoobchod) && vo->live;
    return store.localForGid(kVelkoobchod, gid).has_value();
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

bool _voChangeIsSafe(db::Sql& sql, SyncStore& store, const QString& gid, const MaterialisedEntity& m,
                     QSet<QString>& arriving) {
    if (!m.live) {
        unsafe(QStringLiteral("wholesaler %1 deleted").arg(gid));
        return false;
    }
    const Value* name = m.fields.find(u"jmeno");
    if (!name) {
        unsafe(QStringLiteral("wholesaler %1 without a name").arg(gid));
        return false;
    }
    const SqlValue written = sqlValue(*name);
    const std::optional<qint64> key = store.localForGid(kVelkoobchod, gid);
    // The rebuild gives a built-in name its built-in key, even when that row carries another name now.
    if (const std::optional<qint64> builtIn = builtInVelkoobchodKey(velkoobchodName(m));
        builtIn && key != builtIn) {
        unsafe(QStringLiteral("wholesaler %1 takes a built-in name").arg(gid));
        return false;
    }
    if (!key) {
        if (sql.selectOne(QStringLiteral("SELECT 1 FROM velkoobchod WHERE jmeno = ? LIMIT 1"), {written})) {
            unsafe(QStringLiteral("new wholesaler %1 named like an existing one").arg(gid));
            return false;
        }
        arriving.insert(gid);
        return true;
    }
    const std::optional<data::Row> row = sql.selectOne(
        QStringLiteral("SELECT jmeno FROM velkoobchod WHERE id_velkoobchod = ? LIMIT 1"), {*key});
    if (!row || *row->find(u"jmeno") != written) {
        unsafe(QStringLiteral("wholesaler %1 renamed or without its row").arg(gid));
        return false;
    }
    // Wholesalers merged by name share a key: which one's row stands is the rebuild's choice.
    if (sql.selectOne(
            QStringLiteral("SELECT 1 FROM sync_gid WHERE etype = ? AND local_id = ? AND gid <> ? LIMIT 1"),
            {kVelkoobchod, *key, gid})) {
        unsafe(QStringLiteral("wholesaler %1 shares its key with another").arg(gid));
        return false;
    }
    return true;
}

// `arriving` collects the cards and wholesalers that come into the tables (again).
bool entityIsSafe(db::Sql& sql, SyncStore& store, const DeltaChanges& changes, const QString& gid,
                  const MaterialisedEntity& m, QSet<QString>& arriving) {
    if (m.isType(kKarta)) {
        if (!m.live) {
            unsafe(QStringLiteral("card %1 deleted").arg(gid));
            return false;
        }
        if (!kartaRowOf(sql, store, gid))
            arriving.insert(gid);
        return true;
    }
    if (m.isType(kVelkoobchod))
        return _voChangeIsSafe(sql, store, gid, m, arriving);
    if (!m.isOrder() && !m.isType(kPozn)) {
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
                    if (was.live && (was.isOrder() || was.isType(kPozn)))
                        if (const std::optional<QString> card = refGid(was.karta))
                            changes.previousCard.insert(gid, *card);
                }
            }
            const SqlValue json = ops.column(1);
            const QByteArray* text = std::get_if<QByteArray>(&json);
            applyOp(state, loadsOp(text ? *text : QByteArray()));
        }
        if (const Ent* ent = state.find(gid))
            changes.entities.insert(gid, materialiseEntity(*ent));
    }
    return changes;
}

bool _deltaIsSafe(db::Sql& sql, SyncStore& store, const DeltaChanges& changes) {
    // Two wholesalers given one name in the same delta are merged by the rebuild; written one after
    // the other, the second row would replace the first.
    QSet<QString> voNames;
    for (const auto& [gid, m] : changes.entities) {
        if (!m.isType(kVelkoobchod) || !m.live)
            continue;
        const QString name = velkoobchodName(m);
        if (voNames.contains(name)) {
            unsafe(QStringLiteral("two changed wholesalers named \"%1\"").arg(name));
            return false;
        }
        voNames.insert(name);
    }
    QSet<QString> arriving;
    for (const auto& [gid, m] : changes.entities)
        if (!entityIsSafe(sql, store, changes, gid, m, arriving))
            return false;
    // A card or wholesaler coming (back) into the tables brings the reminders and orders that the log
    // already holds for it.
    if (const std::optional<QString> named = namedEarlier(sql, arriving, changes.materializedSeq)) {
        if (changes.entities.find(*named)->isType(kKarta))
            unsafe(QStringLiteral("card %1 returns to earlier reminders or orders").arg(*named));
        else
            unsafe(QStringLiteral("new wholesaler %1 is named by earlier orders").arg(*named));
        return false;
    }
    return true;
}

DeltaApply::DeltaApply(db::Sql& tx, const EntityMap& entities)
    : m_tx(tx)
    , m_entities(entities) {}

void DeltaApply::run() {
    seedMinters();
    for (const QString& etype : applyOrder())
        for (const auto& [gid, m] : m_entities)
            if (m.isType(etype) && m.live)
                localId(gid, etype);
    for (const QString& etype : applyOrder())
        for (const auto& [gid, m] : m_entities)
            if (m.isType(etype))
                applyOne(gid, m);
    m_tx.execute(QStringLiteral("DELETE FROM vyrobek WHERE id_vyrobku < 0 AND NOT EXISTS "
                                "(SELECT 1 FROM objed_zbozi z WHERE z.id_vyrobku = vyrobek.id_vyrobku)"));
}

void DeltaApply::seedMinters() {
    auto maxOf = [this](const QString& query, const db::Params& params) {
        return m_tx.selectOne(query, params)->integer(u"m").value_or(0);
    };
    const std::pair<QString, QString> tables[] = {
        {kKarta, QStringLiteral("SELECT COALESCE(MAX(id_karty), 0) m FROM karta")},
        {kOrder, QStringLiteral("SELECT COALESCE(MAX(id_objed), 0) m FROM objednavka")},
        {kPozn, QStringLiteral("SELECT COALESCE(MAX(id_pozn), 0) m FROM poznamka")},
        {kVelkoobchod, QStringLiteral("SELECT COALESCE(MAX(id_velkoobchod), 1) m FROM velkoobchod")},
    };
    // Above every key ever bound and every row present: a minted key never takes over another's.
    for (const auto& [etype, tableMax] : tables) {
        const qint64 boundMax = maxOf(
            QStringLiteral("SELECT COALESCE(MAX(local_id), 0) m FROM sync_gid WHERE etype = ?"), {etype});
        m_nextKey.insert(etype, std::max(boundMax, maxOf(tableMax, {})) + 1);
    }
    m_lastCustomKey =
        std::min<qint64>(0, maxOf(QStringLiteral("SELECT COALESCE(MIN(id_vyrobku), 0) m FROM vyrobek"), {}));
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
    const std::optional<qint64> key = bound(*gid, kVelkoobchod);
    // Only a wholesaler that has a row: the key of a deleted one would break the foreign key.
    if (!key ||
        !rowExists(m_tx, QStringLiteral("SELECT 1 FROM velkoobchod WHERE id_velkoobchod = ? LIMIT 1"), *key))
        return std::monostate{};
    return *key;
}

void DeltaApply::applyOne(const QString& gid, const MaterialisedEntity& m) {
    if (m.isType(kVelkoobchod)) {
        if (m.live)
            writeRow(updateVelkoobchodSql(), insertVelkoobchodSql(""),
                     velkoobchodRow(localId(gid, kVelkoobchod), m));
    } else if (m.isType(kKarta)) {
        if (m.live) {
            const qint64 key = localId(gid, kKarta);
            writeRow(updateKartaSql(), insertKartaSql(""), kartaRow(key, m));
            // The search row of the card changes with it, in the same transaction.
            const Value& jmeno = m.fields.get(u"jmeno");
            m_tx.prepare(QStringLiteral(
                             "INSERT OR REPLACE INTO karta_search (id_karty, search_coll) VALUES (?, ?)"))
                .run({key, misc::removeDiacritics(jmeno.text() ? *jmeno.text() : QString())});
        }
    } else if (m.isOrder()) {
        const qint64 key = localId(gid, kOrder);
        m_tx.execute(QStringLiteral("DELETE FROM objed_zbozi WHERE id_objed=?"), {key});
        if (m.live && orderHasRow(m))
            writeOrder(key, m);
        else
            m_tx.execute(QStringLiteral("DELETE FROM objednavka WHERE id_objed=?"), {key});
    } else if (m.isType(kPozn)) {
        const qint64 key = localId(gid, kPozn);
        m_tx.execute(QStringLiteral("DELETE FROM poznamka WHERE id_pozn=?"), {key});
        if (m.live)
            insertPozn(key, m);
    }
}

// The row in place when it exists, else inserted: the same row as a delete and insert would leave.
void DeltaApply::writeRow(const QString& update, const QString& insert, const db::Params& row) {
    if (m_tx.prepare(update).run(row) == 0)
        m_tx.prepare(insert).run(row);
}

void DeltaApply::writeOrder(qint64 key, const MaterialisedEntity& m) {
    const std::optional<QString> card = refGid(m.karta);
    const SqlValue idKarty = card ? SqlValue(localId(*card, kKarta)) : SqlValue();
    const db::Params row = objednavkaRow(key, idKarty, voLocal(m.velkoobchod), m);
    db::Statement update = m_tx.prepare(updateObjednavkaSql());
    if (insertGuarded(update, row, orderTime(m), QStringLiteral("objednavka")) == 0) {
        db::Statement insert = m_tx.prepare(insertObjednavkaSql());
        insertGuarded(insert, row, orderTime(m), QStringLiteral("objednavka"));
    }
    db::Statement line = m_tx.prepare(insertObjedZboziSql());
    for (const auto& [lineKey, qty] : m.lines)
        line.run({lineVyrobekId(lineKey), key, sqlValue(qty)});
}

void DeltaApply::insertPozn(qint64 key, const MaterialisedEntity& m) {
    const std::optional<QString> card = refGid(m.karta);
    const SqlValue idKarty = card ? SqlValue(localId(*card, kKarta)) : SqlValue();
    db::Statement insert = m_tx.prepare(insertPoznamkaSql());
    insertGuarded(insert, poznamkaRow(key, idKarty, m), poznTime(m), QStringLiteral("poznamka"));
}

qint64 DeltaApply::lineVyrobekId(const Value& lineKey) {
    if (const std::optional<qint64> catalogue = catalogueProductId(lineKey))
        return *catalogue;
    if (auto it = m_customKeys.find(lineKey); it != m_customKeys.end())
        return it->second;
    db::Params row = customProductRow(0, lineKey);
    const db::Params content(row.begin() + 1, row.end());
    qint64 key = 0;
    if (const std::optional<data::Row> existing = m_tx.selectOne(
            QStringLiteral(
                "SELECT id_vyrobku FROM vyrobek WHERE id_vyrobku < 0 AND cislo_vyrobku IS ? AND jmeno IS ? "
                "AND obsah_baleni IS ? AND ks_ktn IS ? AND cena IS ? LIMIT 1"),
            content)) {
        key = existing->integer(u"id_vyrobku").value_or(0);
    } else {
        key = --m_lastCustomKey;
        row.front() = key;
        m_tx.prepare(insertVyrobekSql()).run(row);
    }
    m_customKeys.emplace(lineKey, key);
    return key;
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
            qDebug().noquote() << QStringLiteral(
                                      "sync.render.delta: cascade/VO-relevant delta (%1 gids) — full rebuild")
                                      .arg(out.gids);
        co_return out.state;
    case DeltaState::Current:
        co_return out.state;
    case DeltaState::Applied:
        break;
    }
    if (out.overlay && progress)
        progress(projectionLabel(), 1.0);
    qDebug().noquote() << QStringLiteral(
                              "sync.render.delta: applied %1 changed gids (matSeq %2->%3, %4ms, overlay=%5)")
                              .arg(out.changed)
                              .arg(out.materializedSeq)
                              .arg(out.maxSeq)
                              .arg(watch.elapsed())
                              .arg(out.overlay ? QStringLiteral("true") : QStringLiteral("false"));
    co_return out.state;
}

} // namespace synchro
