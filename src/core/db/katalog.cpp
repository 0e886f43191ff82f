/*
 * Stores catalogue batches from the server and reads catalogues back, as functions on an Sql
 * connection plus DB facade coroutines that pass each function to call. updateTOS checks that the
 * batch holds every member of tosTables before any write, then inserts the members in that order
 * inside one transaction through insertRows. getSimpleTO serves item-less catalogues from the
 * simpleTObjed cache. getFullTO always queries categories, products and placements afresh and
 * groups the products under their categories, and getEnabledTOs chains the two for each enabled
 * catalogue.
 */
#include "core/db/katalog.h"

#include "core/data_models/kategorie.h"
#include "core/data_models/record_error.h"
#include "core/data_models/vyrobek.h"
#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/sqlite/db_log.h"

#include <sqlite3.h>

namespace db {

namespace {

// The batch's members in the order they are stored: every table after the tables it refers to.
const QStringList& tosTables() {
    // The same list drives both the completeness check and the insert order in updateTOS, so a
    // member added here becomes required in every batch.
    static const QStringList tables = {QStringLiteral("tobjed"), QStringLiteral("vyrobek"),
                                       QStringLiteral("kategorie"), QStringLiteral("to_kategorie")};
    return tables;
}

// Builds a positional statement with no column list, so values bind in the table's column order;
// for example verb INSERT, table tobjed and 3 values give INSERT INTO tobjed VALUES(?,?,?).
QString insertOf(const QString& verb, const QString& table, std::size_t valueCount) {
    QStringList marks;
    for (std::size_t i = 0; i < valueCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("%1 INTO %2 VALUES(%3)").arg(verb, table, marks.join(QLatin1Char(',')));
}

// Each row as INSERT OR REPLACE would store it. A plain insert is tried first, since it is much
// cheaper; only a row that meets a stored key or unique value is stored again with REPLACE, and a row
// that fails that too fails the batch.
void insertRows(Sql& tx, const QString& table, const TosRows& rows) {
    // Prepared lazily and kept across rows of equal length; a row with a different number of
    // values drops it and prepares one for the new count, so rows of 5, 5 and 4 values prepare
    // twice.
    std::optional<Statement> insert;
    std::size_t arity = 0;
    for (const Params& row : rows) {
        if (!insert || row.size() != arity) {
            insert.reset();
            arity = row.size();
            insert.emplace(tx.prepare(insertOf(QStringLiteral("INSERT"), table, arity)));
        }
        try {
            insert->run(row);
        } catch (const DbError& e) {
            // Any error other than a constraint failure is rethrown at once, without the REPLACE
            // retry.
            if (e.code() != SQLITE_CONSTRAINT)
                throw;
            // This REPLACE statement is prepared for this one row and dropped after it, while the
            // plain insert stays prepared for the rows that follow.
            tx.prepare(insertOf(QStringLiteral("INSERT OR REPLACE"), table, arity)).run(row);
        }
    }
}

// Placement columns must be non-null integers; a NULL or missing one throws RecordError naming the
// column, which aborts the whole getFullTO read.
qint64 requireKey(const Row& row, QStringView column) {
    const auto key = row.integer(column);
    if (!key)
        throw RecordError(QStringLiteral("DB.getFullTO: placement without %1").arg(column));
    return *key;
}

} // namespace

// All members are checked before the transaction opens, so an incomplete batch writes nothing; the
// error carries code 0 rather than an SQLite code.
void updateTOS(Sql& sql, const TosBatch& batch) {
    for (const QString& table : tosTables())
        if (!batch.contains(table))
            throw DbError(0, QStringLiteral("Dávka katalogů ze serveru je neúplná: chybí %1.").arg(table));
    sql.transaction([&batch](Sql& tx) {
        for (const QString& table : tosTables())
            insertRows(tx, table, batch.at(table));
    });
}

// MAX over an empty table is NULL, so COALESCE turns it into 0 and the aggregate always yields one
// row.
qint64 getLastTobjedID(Sql& sql) {
    return sql.selectOne(QStringLiteral("SELECT COALESCE(MAX(id_to), 0) maxid FROM tobjed"))
        ->integer(u"maxid")
        .value_or(0);
}

// DISTINCT applies before the trim, so names that differ only in surrounding spaces both appear,
// trimmed alike.
QStringList getNewTobjedNames(Sql& sql, qint64 lastKnown) {
    QStringList names;
    for (const Row& row :
         sql.select(QStringLiteral(
                        "SELECT DISTINCT jmeno FROM tobjed WHERE id_to > ? AND enabled = 1 ORDER BY id_to"),
                    {lastKnown}))
        names << row.text(u"jmeno").value_or(QString()).trimmed();
    return names;
}

std::optional<TObjed> getSimpleTO(Sql& sql, qint64 id_to) {
    auto& cache = db::caches(sql).simpleTObjed;
    if (const auto it = cache.find(id_to); it != cache.end())
        return it->second;
    const auto row = sql.selectOne(QStringLiteral("SELECT * FROM tobjed WHERE id_to = ?"), {id_to});
    // A missing catalogue is not cached, so every call for that key queries again.
    if (!row)
        return std::nullopt;
    TObjed to = TObjed::fromMap(*row);
    cache.insert_or_assign(id_to, to);
    return to;
}

TObjed getFullTO(Sql& sql, const TObjed& simple) {
    const Params key{simple.id_to()};
    // A catalogue with a positive ostatni_size gets the ostatni category in both the category map
    // and the result.
    const bool hasOstatni = simple.ostatni_size() > 0;

    misc::OrderedMap<qint64, Kategorie> kategorie;
    for (const Row& row : sql.select(QStringLiteral("SELECT k.* FROM to_kategorie tok INNER JOIN kategorie k "
                                                    "USING(id_kategorie) WHERE tok.id_to = ?"),
                                     key)) {
        Kategorie k = Kategorie::fromMap(row);
        kategorie.insert(k.id_kategorie(), std::move(k));
    }
    if (hasOstatni)
        kategorie.insert(Kategorie::ostatni().id_kategorie(), Kategorie::ostatni());

    misc::OrderedMap<qint64, Vyrobek> vyrobky;
    for (const Row& row : sql.select(QStringLiteral("SELECT v.* FROM to_kategorie tok INNER JOIN vyrobek v "
                                                    "USING(id_vyrobku) WHERE tok.id_to = ?"),
                                     key)) {
        Vyrobek v = Vyrobek::fromMap(row);
        vyrobky.insert(v.id(), std::move(v));
    }

    Polozky polozky;
    // Placements arrive by vyrobek_order descending and are appended, so each category's list
    // keeps that order.
    for (const Row& row : sql.select(
             QStringLiteral("SELECT * FROM to_kategorie WHERE id_to = ? ORDER BY vyrobek_order DESC"), key)) {
        const qint64 katId = requireKey(row, u"id_kategorie");
        const qint64 vyrId = requireKey(row, u"id_vyrobku");
        const qint64 order = requireKey(row, u"vyrobek_order");
        const Kategorie* kat = kategorie.find(katId);
        const Vyrobek* vyr = vyrobky.find(vyrId);
        // Both lookups fail only when a placement's category or product row is absent, since both
        // maps were filled through the same to_kategorie rows.
        if (!kat || !vyr)
            throw RecordError(QStringLiteral("DB.getFullTO: catalogue %1 places product %2 in category %3, "
                                             "which it does not hold")
                                  .arg(simple.id_to())
                                  .arg(vyrId)
                                  .arg(katId));
        polozky[*kat].append(OrderedVyrobek(*vyr, order));
    }
    // The ostatni category gets an empty item list; its custom products are not read here.
    if (hasOstatni)
        polozky.insert(Kategorie::ostatni(), {});
    return TObjed::fromSimple(simple, std::move(polozky));
}

QList<TObjed> getEnabledTOs(Sql& sql) {
    const std::vector<Row> rows =
        sql.select(QStringLiteral("SELECT id_to, jmeno FROM tobjed WHERE enabled = 1 ORDER BY time"));
    if (rows.empty())
        return {};
    // Keys and names are collected for the debug lines; each key is then resolved through the
    // cache and read in full, and a key with no catalogue row is skipped.
    QList<qint64> keys;
    QStringList names;
    for (const Row& row : rows) {
        keys << row.integer(u"id_to").value_or(0);
        names << row.text(u"jmeno").value_or(QString());
    }
    qCDebug(lcDb).noquote() << "DB.getEnabledTOs: ids" << keys;
    qCDebug(lcDb).noquote() << "DB.getEnabledTOs: names" << names;
    QList<TObjed> out;
    for (const qint64 id : std::as_const(keys))
        if (const auto simple = getSimpleTO(sql, id))
            out.append(getFullTO(sql, *simple));
    return out;
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<void> DB::updateTOS(db::TosBatch batch) {
    // The cache clear is reached only when db::updateTOS returns; a batch that throws leaves the
    // cache as it was.
    const auto store = [](db::Sql& sql, const db::TosBatch& tos) {
        db::updateTOS(sql, tos);
        // A replaced catalogue row must not be served from the cache.
        db::caches(sql).simpleTObjed.clear();
    };
    return call(store, std::move(batch));
}

QCoro::Task<qint64> DB::getLastTobjedID() {
    return call(db::getLastTobjedID);
}

QCoro::Task<QStringList> DB::getNewTobjedNames(qint64 lastKnown) {
    return call(db::getNewTobjedNames, lastKnown);
}

QCoro::Task<std::optional<TObjed>> DB::getSimpleTO(qint64 id_to) {
    return call(db::getSimpleTO, id_to);
}

QCoro::Task<TObjed> DB::getFullTO(TObjed simple) {
    return call(db::getFullTO, std::move(simple));
}

QCoro::Task<QList<TObjed>> DB::getEnabledTOs() {
    return call(db::getEnabledTOs);
}
