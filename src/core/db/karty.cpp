/*
 * Card reads and writes on a connection, with their DB facade wrappers. Each read joins a card
 * with its latest order date and stores it in the connection's card cache; getKarta answers from
 * that cache unless skipCache is set. saveKarta and rmKarta write in one transaction, keep
 * karta_search in step and record sync operations. The facade wrappers update the caches only
 * after the db:: function has returned, and they also empty the statement cache.
 */
#include "core/db/karty.h"

#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/misc/collation.h"
#include "core/misc/dates.h"
#include "core/misc/text.h"
#include "core/sqlite/db_log.h"
#include "core/sqlite/fresh_key.h"
#include "core/sqlite/sql_text.h"

#include "core/sync/sync_ops.h"

#include <algorithm>

namespace db {

namespace {

const QString& kartaSelect() {
    // The LEFT JOIN keeps cards that have no orders, with latest_date NULL.
    static const QString select = QStringLiteral(
        "SELECT * FROM karta LEFT JOIN (SELECT id_karty, MAX(date_zavozu) as latest_date FROM objednavka "
        "GROUP BY id_karty) AS subquery USING(id_karty)");
    return select;
}

Karta kartaOfRow(const Row& row) {
    return Karta::fromMap(row, misc::parseDate(row.text(u"latest_date")));
}

} // namespace

// Each card read is also cached, overwriting older copies; cached cards that are no longer in the
// table stay in the cache.
KartaMap getKarty(Sql& sql) {
    const std::vector<Row> rows = sql.select(kartaSelect());
    KartaMap karty;
    karty.reserve(qsizetype(rows.size()));
    for (const Row& row : rows) {
        Karta karta = kartaOfRow(row);
        db::caches(sql).karty.insert_or_assign(karta.id_karty(), karta);
        karty.insert(karta.id_karty(), std::move(karta));
    }
    return karty;
}

std::optional<Karta> getKarta(Sql& sql, qint64 id_karty, bool skipCache) {
    auto& cache = db::caches(sql).karty;
    // A cache hit returns a copy without any query. With skipCache the row is read again and still
    // replaces the cached copy. An unknown key gives nullopt and leaves the cache unchanged.
    if (!skipCache)
        if (const auto it = cache.find(id_karty); it != cache.end())
            return it->second;
    const auto row = sql.selectOne(kartaSelect() + QStringLiteral(" WHERE id_karty = ?"), {id_karty});
    if (!row)
        return std::nullopt;
    Karta karta = kartaOfRow(*row);
    cache.insert_or_assign(id_karty, karta);
    return karta;
}

QList<qint64> searchKarty(Sql& sql, const QStringList& tokens, const QSet<qint64>& starred) {
    qCDebug(lcDb).noquote()
        << QStringLiteral("DB.searchKarty: tokens=[%1]").arg(tokens.join(QStringLiteral(", ")));
    return db::caches(sql).kartaSearch.search(sql, tokens, starred);
}

// Cards without id_karty count as unstarred, and a missing name sorts as an empty string; index
// keeps each row's place so it can be moved out afterwards.
std::vector<Row> rowsSortedByJmeno(std::vector<Row> rows, const QSet<qint64>& starred) {
    // The collation key of each name once, rather than at every comparison.
    struct Entry {
        bool starred;
        QString key;
        std::size_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto id = rows[i].integer(u"id_karty");
        entries.push_back(
            {id && starred.contains(*id), misc::collStr(rows[i].text(u"jmeno").value_or(QString())), i});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.starred != b.starred)
            return a.starred;
        return a.key.compare(b.key) < 0;
    });
    std::vector<Row> out;
    out.reserve(rows.size());
    for (const Entry& e : entries)
        out.push_back(std::move(rows[e.index]));
    return out;
}

qint64 saveKarta(Sql& sql, const Karta& karta) {
    return sql.transaction([&karta](Sql& tx) {
        // The row's state is read before the write so that SyncOps::karta can record the change
        // against it.
        const auto before = synchro::SyncOps::rowBefore(tx, synchro::kartaTable(), karta.id_karty());
        data::Row row = karta.toMap();
        // A key of -1 marks a new card, which is given a fresh key before the insert.
        if (karta.id_karty() == -1)
            row = withFreshKey(tx, TrackedTable::Karta, std::move(row));
        insertRow(tx, QStringLiteral("karta"), row, OnConflict::Replace);
        // Read back as the rowid of this insert, so a new card's fresh key is known for the search
        // row and the returned value.
        const qint64 key = tx.lastInsertRowId();
        tx.execute(
            QStringLiteral("INSERT OR REPLACE INTO karta_search (id_karty, search_coll) VALUES (?, ?)"),
            {key, misc::removeDiacritics(karta.jmeno())});
        synchro::SyncOps::karta(tx, key, before);
        return key;
    });
}

void rmKarta(Sql& sql, qint64 id_karty) {
    qCDebug(lcDb).noquote() << QStringLiteral("rm karta %1").arg(id_karty);
    // Children go first: reminders, order items, orders, the search row, then the card, all in one
    // transaction; only the card's deletion is recorded through SyncOps here.
    sql.transaction([id_karty](Sql& tx) {
        const Params key{id_karty};
        tx.execute(QStringLiteral("DELETE FROM poznamka WHERE id_karty = ?"), key);
        tx.execute(
            QStringLiteral("DELETE FROM objed_zbozi WHERE id_objed IN (SELECT id_objed FROM objednavka "
                           "WHERE id_karty = ?)"),
            key);
        tx.execute(QStringLiteral("DELETE FROM objednavka WHERE id_karty = ?"), key);
        tx.execute(QStringLiteral("DELETE FROM karta_search WHERE id_karty = ?"), key);
        tx.execute(QStringLiteral("DELETE FROM karta WHERE id_karty = ?"), key);
        synchro::SyncOps::deleteEntity(tx, QStringLiteral("karta"), id_karty);
    });
}

void cacheSavedKarta(DbCaches& caches, const Karta& karta, qint64 id_karty) {
    KartaFields fields = karta.fields();
    // The card is cached under the key that was saved, so a new card with -1 is stored under its
    // fresh key.
    fields.id_karty = id_karty;
    caches.karty.insert_or_assign(id_karty, Karta(std::move(fields)));
    caches.vypisy.clear();
}

void uncacheKarta(DbCaches& caches, qint64 id_karty) {
    caches.karty.erase(id_karty);
    caches.vypisy.clear();
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<db::KartaMap> DB::getKarty() {
    return call(db::getKarty);
}

QCoro::Task<std::optional<Karta>> DB::getKarta(qint64 id_karty, bool skipCache) {
    return call(db::getKarta, id_karty, skipCache);
}

QCoro::Task<QList<qint64>> DB::searchKarty(QStringList tokens, QSet<qint64> starred) {
    return call(db::searchKarty, std::move(tokens), std::move(starred));
}

QCoro::Task<QSet<qint64>> DB::getStarredKarty() {
    // A coroutine that always yields an empty set, with no database call.
    co_return QSet<qint64>();
}

QCoro::Task<void> DB::saveKarta(Karta karta) {
    const auto save = [](db::Sql& sql, const Karta& k) {
        // The cache is updated only after db::saveKarta has returned, so a failed save throws
        // before it and leaves the cache as it was.
        const qint64 key = db::saveKarta(sql, k);
        db::cacheSavedKarta(db::caches(sql), k, key);
    };
    return call(save, std::move(karta));
}

QCoro::Task<void> DB::rmKarta(qint64 id_karty) {
    const auto remove = [](db::Sql& sql, qint64 id) {
        // As in saving, the cache changes only after the deleting transaction has returned.
        db::rmKarta(sql, id);
        db::uncacheKarta(db::caches(sql), id);
    };
    return call(remove, id_karty);
}
