/*
 * Reads, counts, saves, re-flags and deletes reminder rows in the poznamka table; the DB facade
 * methods at the end hand each db function to call together with its moved arguments. Queries
 * build their WHERE clause from whichever optional filters are set. Each write runs inside
 * sql.transaction and pairs the row change with a synchro::SyncOps record. The row's prior state
 * is read with rowBefore before the change, so the operation is recorded from that state.
 */
#include "core/db/poznamky.h"

#include "core/db/db.h"
#include "core/db/karty.h"
#include "core/sqlite/db_log.h"
#include "core/sqlite/fresh_key.h"
#include "core/sqlite/sql_text.h"

#include "core/sync/sync_ops.h"

namespace db {

QList<Poznamka> getPoznamky(Sql& sql, const PoznamkyQuery& query) {
    QStringList conditions;
    Params params;
    if (query.karta) {
        conditions << QStringLiteral("id_karty = ?");
        params.push_back(query.karta->id_karty());
    }
    if (query.date_from) {
        // date() on both sides compares by day alone, so a due timestamp with a time of day still
        // matches the day it falls on.
        conditions << QStringLiteral("date(date_final) BETWEEN date( ? ) AND date( ? )");
        params.push_back(*query.date_from);
        params.push_back(query.date_to ? SqlValue(*query.date_to) : SqlValue());
    }
    const std::vector<Row> rows =
        sql.select(QStringLiteral("SELECT * FROM poznamka") + whereJoin(conditions) +
                       QStringLiteral(" ORDER BY date_final DESC"),
                   params);
    // Without forceLoadKarty every reminder gets the same query.karta, even when it is empty. With
    // it, getKarta runs once per row, so 50 reminders cost 50 extra lookups.
    if (!query.forceLoadKarty)
        return Poznamka::forKartaFromRows(query.karta, rows);
    std::vector<std::optional<Karta>> karty;
    karty.reserve(rows.size());
    for (const Row& row : rows) {
        const auto id = row.integer(u"id_karty");
        // A row with a NULL id_karty still pushes an empty slot, which keeps karty index-aligned
        // with rows for fromRowsWithKarty.
        karty.push_back(id ? getKarta(sql, *id) : std::nullopt);
    }
    return Poznamka::fromRowsWithKarty(karty, rows);
}

qint64 countOpenPoznamky(Sql& sql, const QString& date) {
    // COUNT(*) without GROUP BY always yields exactly one row, so selectOne has a row here;
    // value_or(0) only covers a value that cannot be read as an integer.
    return sql
        .selectOne(QStringLiteral(
                       "SELECT COUNT(*) AS n FROM poznamka WHERE stav = 0 AND date(date_final) = date( ? )"),
                   {date})
        ->integer(u"n")
        .value_or(0);
}

qint64 savePoznamka(Sql& sql, const Poznamka& poznamka) {
    return sql.transaction([&poznamka](Sql& tx) {
        const auto before = synchro::SyncOps::rowBefore(tx, synchro::poznTable(), poznamka.id_pozn());
        data::Row row = poznamka.toMap();
        // An id_pozn of -1 marks a reminder that was never stored; withFreshKey gives the row its
        // key under TrackedTable::Poznamka before the insert.
        if (poznamka.id_pozn() == -1)
            row = withFreshKey(tx, TrackedTable::Poznamka, std::move(row));
        // Replace turns a clash on an existing key into a delete and insert, so saving an existing
        // reminder overwrites its whole row.
        insertRow(tx, QStringLiteral("poznamka"), row, OnConflict::Replace);
        // The key is read inside the same transaction, right after the insert, so it is the rowid
        // of the row just written, whether that row is new or replaced.
        const qint64 key = tx.lastInsertRowId();
        synchro::SyncOps::pozn(tx, key, before);
        return key;
    });
}

void poznamkaStav(Sql& sql, const Poznamka& poznamka, qint64 stav) {
    sql.transaction([&poznamka, stav](Sql& tx) {
        const auto before = synchro::SyncOps::rowBefore(tx, synchro::poznTable(), poznamka.id_pozn());
        // Only stav changes; the other columns of the row stay as stored.
        tx.execute(QStringLiteral("UPDATE poznamka SET stav = ? WHERE id_pozn = ?"),
                   {stav, poznamka.id_pozn()});
        synchro::SyncOps::pozn(tx, poznamka.id_pozn(), before);
    });
}

void rmPoznamka(Sql& sql, const Poznamka& poznamka) {
    qCDebug(lcDb).noquote() << QStringLiteral("rm poznamka %1").arg(poznamka.id_pozn());
    sql.transaction([&poznamka](Sql& tx) {
        // The delete and its operation record share one transaction, so they run together with
        // nothing from another write between them.
        tx.execute(QStringLiteral("DELETE FROM poznamka WHERE id_pozn = ?"), {poznamka.id_pozn()});
        synchro::SyncOps::deleteEntity(tx, QStringLiteral("pozn"), poznamka.id_pozn());
    });
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<QList<Poznamka>> DB::getPoznamky(db::PoznamkyQuery query) {
    // The query is moved into call, so the db function runs on its own copy.
    return call(db::getPoznamky, std::move(query));
}

QCoro::Task<qint64> DB::countOpenPoznamky(QString date) {
    return call(db::countOpenPoznamky, std::move(date));
}

QCoro::Task<qint64> DB::savePoznamka(Poznamka poznamka) {
    return call(db::savePoznamka, std::move(poznamka));
}

QCoro::Task<void> DB::poznamkaStav(Poznamka poznamka, qint64 stav) {
    return call(db::poznamkaStav, std::move(poznamka), stav);
}

QCoro::Task<void> DB::rmPoznamka(Poznamka poznamka) {
    return call(db::rmPoznamka, std::move(poznamka));
}
