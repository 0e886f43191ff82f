#include "core/sync/rebuild.h"

#include "core/sqlite/database.h"
#include "core/sqlite/schema.h"
#include "core/sync/fold_worker.h"
#include "core/sync/projection_rows.h"
#include "core/sync/sync_store.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <stdexcept>

namespace synchro {

using namespace projection;
using data::SqlValue;

namespace {

constexpr qint64 kReportEvery = 200;

const QStringList& plainEtypes() {
    static const QStringList etypes = {kKarta, kOrder, kPozn};
    return etypes;
}

} // namespace

Rebuild::Rebuild(db::Sql& tx, const EntityMap& entities, Report report)
    : m_tx(tx)
    , m_entities(entities)
    , m_report(std::move(report)) {
    for (const QString& etype : {kKarta, kOrder, kPozn, kVelkoobchod}) {
        m_usedKeys.insert(etype, {});
        m_bindings.insert(etype, {});
    }
    m_usedKeys[kVelkoobchod] = {0, 1};
}

void Rebuild::run() {
    loadBindings();
    allocateLocalIds();
    m_rowsTotal = countRows();
    deleteUserData();

    QElapsedTimer watch;
    watch.start();
    insertVelkoobchod();
    const qint64 voMs = watch.restart();
    insertKarty();
    const qint64 kartaMs = watch.restart();
    insertOrders();
    const qint64 ordersMs = watch.restart();
    insertPoznamky();
    const qint64 poznMs = watch.elapsed();
    qDebug().noquote() << QStringLiteral(
                              "sync.render.insert: %1 rows — vo %2ms, karta %3ms, orders %4ms, pozn %5ms")
                              .arg(m_rowsTotal)
                              .arg(voMs)
                              .arg(kartaMs)
                              .arg(ordersMs)
                              .arg(poznMs);
}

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

void Rebuild::allocateLocalIds() {
    for (const auto& [gid, m] : m_entities)
        if (m.isType(kVelkoobchod))
            allocVo(gid, m);
    for (const auto& [gid, m] : m_entities)
        if (m.type && plainEtypes().contains(*m.type))
            allocPlain(gid, *m.type);
}

void Rebuild::allocVo(const QString& gid, const MaterialisedEntity& m) {
    const QString name = velkoobchodName(m);
    qint64 key = 0;
    if (const std::optional<qint64> builtIn = builtInVelkoobchodKey(name))
        key = *builtIn;
    else if (auto named = m_voKeyByName.constFind(name); named != m_voKeyByName.constEnd())
        key = *named;
    else if (auto bound = bindingsOf(kVelkoobchod).constFind(gid);
             bound != bindingsOf(kVelkoobchod).constEnd())
        key = *bound;
    else
        key = mintVo();
    m_voKeyByName.insert(name, key);
    bind(kVelkoobchod, key, gid);
}

qint64 Rebuild::mintVo() {
    QSet<qint64>& used = m_usedKeys[kVelkoobchod];
    qint64 key = m_lastMinted.value(kVelkoobchod, 1);
    do
        ++key;
    while (used.contains(key));
    m_lastMinted.insert(kVelkoobchod, key);
    used.insert(key);
    return key;
}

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

void Rebuild::bind(const QString& etype, qint64 key, const QString& gid) {
    QHash<QString, qint64>& bindings = bindingsOf(etype);
    if (auto it = bindings.constFind(gid); it != bindings.constEnd() && *it == key)
        return; // stored as it is
    bindings.insert(gid, key);
    m_tx.prepare(QStringLiteral("INSERT OR REPLACE INTO sync_gid (etype, local_id, gid) VALUES (?, ?, ?)"))
        .run({etype, key, gid});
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

qint64 Rebuild::countRows() const {
    qint64 rows = 2; // the built-in wholesalers
    for (const auto& [gid, m] : m_entities) {
        if (m.isType(kVelkoobchod) || m.isType(kKarta) || m.isType(kPozn))
            ++rows;
        else if (m.isOrder() && orderHasRow(m))
            rows += 1 + qint64(m.lines.size());
    }
    return rows;
}

void Rebuild::deleteUserData() {
    m_tx.exec(QStringLiteral("DELETE FROM objed_zbozi; DELETE FROM objednavka; DELETE FROM poznamka; "
                             "DELETE FROM vyrobek WHERE id_vyrobku < 0; DELETE FROM karta; "
                             "DELETE FROM velkoobchod;"));
}

void Rebuild::insertVelkoobchod() {
    db::Statement replace = m_tx.prepare(insertVelkoobchodSql("REPLACE"));
    for (const auto& [gid, m] : m_entities) {
        if (!m.isType(kVelkoobchod))
            continue;
        tick();
        const qint64 key = bindingsOf(kVelkoobchod).value(gid);
        if (m_insertedVoKeys.contains(key))
            continue; // merged by name: the first entity's row stands
        replace.run(velkoobchodRow(key, m));
        m_insertedVoKeys.insert(key);
    }
    db::Statement ignore = m_tx.prepare(insertVelkoobchodSql("IGNORE"));
    for (const qint64 key : {qint64(0), qint64(1)}) {
        tick();
        if (!m_insertedVoKeys.contains(key))
            ignore.run(builtInVelkoobchodRow(key));
        m_insertedVoKeys.insert(key);
    }
}

void Rebuild::insertKarty() {
    db::Statement insert = m_tx.prepare(insertKartaSql(""));
    for (const auto& [gid, m] : m_entities) {
        if (!m.isType(kKarta))
            continue;
        tick();
        insert.run(kartaRow(bindingsOf(kKarta).value(gid), m));
    }
}

void Rebuild::insertOrders() {
    struct Kept {
        db::Params row;
        const MaterialisedEntity* m;
        qint64 key;
        SqlValue time;
    };
    std::vector<Kept> kept;
    for (const auto& [gid, m] : m_entities) {
        if (!m.isOrder() || !orderHasRow(m))
            continue;
        tick();
        const qint64 key = bindingsOf(kOrder).value(gid);
        SqlValue idKarty;
        if (const std::optional<qint64> card = boundKey(kKarta, m.karta))
            idKarty = *card;
        // Only a wholesaler that has a row: the key of a deleted one would break the foreign key.
        SqlValue idVelkoobchod;
        if (const std::optional<qint64> vo = boundKey(kVelkoobchod, m.velkoobchod);
            vo && m_insertedVoKeys.contains(*vo))
            idVelkoobchod = *vo;
        kept.push_back(
            Kept{objednavkaRow(key, std::move(idKarty), std::move(idVelkoobchod), m), &m, key, orderTime(m)});
    }

    db::Statement insert = m_tx.prepare(insertObjednavkaSql());
    try {
        db::Params row;
        for (const Kept& k : kept) {
            row = k.row;
            row.push_back(k.time);
            insert.run(row);
        }
    } catch (const db::DbError& e) {
        if (!isUniqueViolation(e))
            throw;
        qDebug().noquote() << QStringLiteral(
            "sync.render: objednavka UNIQUE collision — redo orders per-row (guarded)");
        m_tx.exec(QStringLiteral("DELETE FROM objednavka"));
        for (const Kept& k : kept)
            insertGuarded(insert, k.row, k.time, QStringLiteral("objednavka"));
    }

    db::Statement line = m_tx.prepare(insertObjedZboziSql());
    for (const Kept& k : kept) {
        for (const auto& [lineKey, qty] : k.m->lines) {
            line.run({lineVyrobekId(lineKey), k.key, sqlValue(qty)});
            tick();
        }
    }
}

qint64 Rebuild::lineVyrobekId(const Value& lineKey) {
    if (const std::optional<qint64> catalogue = catalogueProductId(lineKey))
        return *catalogue;
    if (auto it = m_customKeys.find(lineKey); it != m_customKeys.end())
        return it->second;
    const qint64 key = --m_lastCustomKey;
    m_customKeys.emplace(lineKey, key);
    m_tx.prepare(insertVyrobekSql()).run(customProductRow(key, lineKey));
    return key;
}

void Rebuild::insertPoznamky() {
    struct Kept {
        db::Params row;
        SqlValue time;
    };
    std::vector<Kept> kept;
    for (const auto& [gid, m] : m_entities) {
        if (!m.isType(kPozn))
            continue;
        tick();
        SqlValue idKarty;
        if (const std::optional<qint64> card = boundKey(kKarta, m.karta))
            idKarty = *card;
        kept.push_back(Kept{poznamkaRow(bindingsOf(kPozn).value(gid), std::move(idKarty), m), poznTime(m)});
    }

    db::Statement insert = m_tx.prepare(insertPoznamkaSql());
    try {
        db::Params row;
        for (const Kept& k : kept) {
            row = k.row;
            row.push_back(k.time);
            insert.run(row);
        }
    } catch (const db::DbError& e) {
        if (!isUniqueViolation(e))
            throw;
        qDebug().noquote() << QStringLiteral(
            "sync.render: poznamka UNIQUE collision — redo per-row (guarded)");
        m_tx.exec(QStringLiteral("DELETE FROM poznamka"));
        for (const Kept& k : kept)
            insertGuarded(insert, k.row, k.time, QStringLiteral("poznamka"));
    }
}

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

QCoro::Task<void> rebuildUserData(std::shared_ptr<db::Database> database, Progress progress) {
    QElapsedTimer watch;
    watch.start();
    auto readMaxSeq = [](db::Sql& sql) { return SyncStore(sql).maxOplogSeq(); };
    const qint64 maxSeq = co_await database->run(std::move(readMaxSeq));

    FoldProgress foldProgress = [progress, maxSeq](qint64 seq) {
        if (!progress)
            return;
        const double folded = maxSeq < 1 ? 0.0 : std::clamp(double(seq) / double(maxSeq), 0.0, 1.0);
        progress(projectionLabel(), folded * 0.5);
    };
    QCoro::Task<FoldResult> fold = foldAndMaterialise(database, std::move(foldProgress));
    FoldResult foldResult = co_await std::move(fold);
    auto folded = std::make_shared<const FoldResult>(std::move(foldResult));
    const qint64 lastSeq = folded->lastSeq;
    qDebug().noquote() << QStringLiteral(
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
        Rebuild(tx, folded->entities, std::move(report)).run();
        // The search rows are written with the cards, so that no commit leaves them apart.
        QElapsedTimer search;
        search.start();
        db::refreshSearchCollation(tx);
        qDebug().noquote()
            << QStringLiteral("sync.reproject: karta_search refreshed (%1ms)").arg(search.elapsed());
        SyncStore(tx).setMaterializedSeq(folded->lastSeq);
    };
    co_await database->transaction(std::move(write));
    qDebug().noquote() << QStringLiteral("sync.render: wrote projection, materializedSeq=%1 (%2ms)")
                              .arg(lastSeq)
                              .arg(watch.elapsed());
}

} // namespace synchro
