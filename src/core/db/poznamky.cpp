#include "core/db/poznamky.h"

#include "core/db/db.h"
#include "core/db/karty.h"
#include "core/sqlite/fresh_key.h"
#include "core/sqlite/sql_text.h"

#include "core/sync/sync_ops.h"

#include <QDebug>

namespace db {

QList<Poznamka> getPoznamky(Sql& sql, const PoznamkyQuery& query) {
    QStringList conditions;
    Params params;
    if (query.karta) {
        conditions << QStringLiteral("id_karty = ?");
        params.push_back(query.karta->id_karty());
    }
    if (query.date_from) {
        conditions << QStringLiteral("date(date_final) BETWEEN date( ? ) AND date( ? )");
        params.push_back(*query.date_from);
        params.push_back(query.date_to ? SqlValue(*query.date_to) : SqlValue());
    }
    const std::vector<Row> rows =
        sql.select(QStringLiteral("SELECT * FROM poznamka") + whereJoin(conditions) +
                       QStringLiteral(" ORDER BY date_final DESC"),
                   params);
    if (!query.forceLoadKarty)
        return Poznamka::forKartaFromRows(query.karta, rows);
    std::vector<std::optional<Karta>> karty;
    karty.reserve(rows.size());
    for (const Row& row : rows) {
        const auto id = row.integer(u"id_karty");
        karty.push_back(id ? getKarta(sql, *id) : std::nullopt);
    }
    return Poznamka::fromRowsWithKarty(karty, rows);
}

qint64 countOpenPoznamky(Sql& sql, const QString& date) {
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
        if (poznamka.id_pozn() == -1)
            row = withFreshKey(tx, TrackedTable::Poznamka, std::move(row));
        insertRow(tx, QStringLiteral("poznamka"), row, OnConflict::Replace);
        const qint64 key = tx.lastInsertRowId();
        synchro::SyncOps::pozn(tx, key, before);
        return key;
    });
}

void poznamkaStav(Sql& sql, const Poznamka& poznamka, qint64 stav) {
    sql.transaction([&poznamka, stav](Sql& tx) {
        const auto before = synchro::SyncOps::rowBefore(tx, synchro::poznTable(), poznamka.id_pozn());
        tx.execute(QStringLiteral("UPDATE poznamka SET stav = ? WHERE id_pozn = ?"),
                   {stav, poznamka.id_pozn()});
        synchro::SyncOps::pozn(tx, poznamka.id_pozn(), before);
    });
}

void rmPoznamka(Sql& sql, const Poznamka& poznamka) {
    qDebug().noquote() << QStringLiteral("DB: rm poznamka %1").arg(poznamka.id_pozn());
    sql.transaction([&poznamka](Sql& tx) {
        tx.execute(QStringLiteral("DELETE FROM poznamka WHERE id_pozn = ?"), {poznamka.id_pozn()});
        synchro::SyncOps::deleteEntity(tx, QStringLiteral("pozn"), poznamka.id_pozn());
    });
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<QList<Poznamka>> DB::getPoznamky(db::PoznamkyQuery query) {
    auto read = [query = std::move(query)](db::Sql& sql) { return db::getPoznamky(sql, query); };
    co_return co_await run(std::move(read));
}

QCoro::Task<qint64> DB::countOpenPoznamky(QString date) {
    auto count = [date = std::move(date)](db::Sql& sql) { return db::countOpenPoznamky(sql, date); };
    co_return co_await run(std::move(count));
}

QCoro::Task<qint64> DB::savePoznamka(Poznamka poznamka) {
    auto save = [poznamka = std::move(poznamka)](db::Sql& sql) { return db::savePoznamka(sql, poznamka); };
    co_return co_await run(std::move(save));
}

QCoro::Task<void> DB::poznamkaStav(Poznamka poznamka, qint64 stav) {
    auto update = [poznamka = std::move(poznamka), stav](db::Sql& sql) {
        db::poznamkaStav(sql, poznamka, stav);
    };
    co_await run(std::move(update));
}

QCoro::Task<void> DB::rmPoznamka(Poznamka poznamka) {
    auto remove = [poznamka = std::move(poznamka)](db::Sql& sql) { db::rmPoznamka(sql, poznamka); };
    co_await run(std::move(remove));
}
