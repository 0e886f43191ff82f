/*
 * Gathers the orders of a monthly statement and builds a cached Vypis from them. The SQL picks
 * orders with stav 1 whose card carries the Vykaz flag and whose delivery day falls within the
 * month. getObjednavky then loads those orders, and each id's delivery day is kept beside them.
 * getVypis keeps built statements in caches(sql).vypisy by month.
 */
#include "core/db/vypis.h"

#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/db/objednavky.h"
#include "core/misc/clock.h"
#include "core/misc/text.h"

#include <QDate>

namespace db {

VypisOrders getVypisOrders(Sql& sql, int year, int month) {
    const QString firstDay = QStringLiteral("%1-%2-01").arg(year).arg(misc::padLeft(QString::number(month)));
    const QDate first(year, month, 1);
    // The last day comes from QDate, so month lengths and leap years follow the calendar; for
    // example 2024-02 gives 2024-03-01 minus one day, which is 2024-02-29.
    const QString lastDay = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    // A card without a stored flag word reads as counting in the statement, so it counts here too.
    const std::vector<Row> rows =
        sql.select(QStringLiteral("SELECT id_objed, date(objednavka.date_zavozu) den FROM objednavka JOIN "
                                  "karta ON objednavka.id_karty = karta.id_karty "
                                  "WHERE objednavka.stav = 1 AND COALESCE(karta.flags, %1) & %2 = %2 AND "
                                  "date(objednavka.date_zavozu) BETWEEN date(?) AND date(?)")
                       .arg(KartaFlags::Default)
                       .arg(KartaFlags::Vykaz),
                   {firstDay, lastDay});
    // The SQL keeps a card only when every bit of Vykaz is set in its flags.
    QList<qint64> ids;
    ids.reserve(qsizetype(rows.size()));
    VypisOrders out;
    for (const Row& row : rows) {
        const qint64 id = row.integer(u"id_objed").value_or(0);
        ids.append(id);
        // A missing or unreadable day maps the order to an invalid QDate.
        out.days.insert(id, QDate::fromString(row.text(u"den").value_or(QString()), Qt::ISODate));
    }
    // The ids come in SQL result order, and newFirst false asks getObjednavky for oldest first.
    out.orders = getObjednavky(sql, {.ids = ids, .newFirst = false});
    return out;
}

QList<Objednavka> getVypisObjednavky(Sql& sql, int year, int month) {
    return getVypisOrders(sql, year, month).orders;
}

Vypis getVypis(Sql& sql, int year, int month) {
    auto& cache = db::caches(sql).vypisy;
    // year*12 + month is unique for months 1 to 12; for example 2024-03 gives 24291, and 2024-12
    // (24300) never meets 2025-01 (24301).
    const qint64 key = qint64(year) * 12 + month;
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    const qint64 start = misc::millisNow();
    VypisOrders selected = getVypisOrders(sql, year, month);
    misc::took(start, QStringLiteral("DB.getVypisObjednavky, got #%1").arg(selected.orders.size()));
    Vypis vypis(year, month, std::move(selected));
    cache.insert_or_assign(key, vypis);
    return vypis;
}

} // namespace db

QCoro::Task<Vypis> DB::getVypis(int year, int month) {
    return call(db::getVypis, year, month);
}

QCoro::Task<QList<Objednavka>> DB::getVypisObjednavky(int year, int month) {
    return call(db::getVypisObjednavky, year, month);
}
