/*
 * Reads orders with their card, catalogue and wholesaler, loads their goods and custom products,
 * and writes orders, goods lines and state changes while recording sync operations; DB facade
 * coroutines run these functions through call, and those for deletes and state changes clear the
 * vypisy cache. getObjednavky builds a filtered query and resolves each row's references;
 * loadFullObjed and loadAllFullObjed add the full catalogue and stored goods. saveObjednavka, in
 * one transaction, reads the row before, assigns a key for a new order, nudges the visit time off
 * other orders' unique values, replaces the row, rewrites goods lines with custom products mapped
 * through saveOstatni, and records the save. The guarded variants check the stored stav inside
 * their own transaction before delegating.
 */
#include "core/db/objednavky.h"

#include "core/data_models/record_error.h"
#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/db/karty.h"
#include "core/db/katalog.h"
#include "core/db/velkoobchody.h"
#include "core/sqlite/fresh_key.h"
#include "core/sqlite/sql_text.h"
#include "core/sync/sync_ops.h"

#include <QHash>

namespace db {

namespace {

// Unwraps a looked-up reference or throws RecordError; for example order 7 whose card 12 is
// missing throws with order 7, card and 12 in the message, and the whole getObjednavky call fails.
template <typename T> T required(std::optional<T> value, const char* what, qint64 key, qint64 id_objed) {
    if (!value)
        throw RecordError(QStringLiteral("DB.getObjednavky: order %1 refers to a missing %2 %3")
                              .arg(id_objed)
                              .arg(QLatin1String(what))
                              .arg(key));
    return std::move(*value);
}

} // namespace

// Filters are gathered as conditions with params bound in the same order, karta before stav; the
// ids are written into the SQL as a decimal list and bind nothing.
QList<Objednavka> getObjednavky(Sql& sql, const ObjednavkyQuery& query) {
    QStringList conditions;
    Params params;
    if (query.karta) {
        conditions << QStringLiteral("id_karty = ?");
        params.push_back(query.karta->id_karty());
    }
    if (query.stav) {
        conditions << QStringLiteral("stav = ?");
        params.push_back(*query.stav);
    }
    if (query.ids)
        conditions << QStringLiteral("id_objed IN (") + decimalList(*query.ids) + QStringLiteral(")");
    const std::vector<Row> rows =
        sql.select(QStringLiteral("SELECT * FROM objednavka") + whereJoin(conditions) +
                       (query.newFirst ? QStringLiteral(" ORDER BY date_zavozu DESC")
                                       : QStringLiteral(" ORDER BY date_zavozu ASC")),
                   params);
    // Wholesalers are not cached between calls; within one read each is looked up once.
    QHash<qint64, Velkoobchod> velkoobchody;
    QList<Objednavka> out;
    out.reserve(qsizetype(rows.size()));
    for (const Row& row : rows) {
        const qint64 id_objed = row.integer(u"id_objed").value_or(0);
        // With a karta filter every order takes that card unread; otherwise each row's card comes
        // through getKarta and its cache, and a NULL id_karty is looked up as 0.
        Karta karta = query.karta ? *query.karta
                                  : required(getKarta(sql, row.integer(u"id_karty").value_or(0)), "card",
                                             row.integer(u"id_karty").value_or(0), id_objed);
        const qint64 idTo = row.integer(u"id_to").value_or(0);
        // The catalogue is the item-less one from getSimpleTO; items and goods come only through
        // loadFullObjed or loadAllFullObjed.
        TObjed to = required(getSimpleTO(sql, idTo), "catalogue", idTo, id_objed);
        const qint64 idVo = row.integer(u"id_velkoobchod").value_or(0);
        auto vo = velkoobchody.constFind(idVo);
        // A wholesaler is read on the first use of its key in this call; a missing one throws
        // through required before anything enters the hash.
        if (vo == velkoobchody.cend())
            vo = velkoobchody.insert(idVo, required(getVelkoobchod(sql, idVo), "wholesaler", idVo, id_objed));
        out.append(Objednavka::fromMap(std::move(karta), std::move(to), *vo, row));
    }
    return out;
}

// Only products with negative keys, the custom ones, that have goods lines of this order are
// returned.
QList<Vyrobek> getOstatni(Sql& sql, qint64 id_objed) {
    return Vyrobek::fromRows(
        sql.select(QStringLiteral("SELECT vyr.* FROM vyrobek vyr NATURAL JOIN objed_zbozi obj "
                                  "WHERE obj.id_objed = ? AND vyr.id_vyrobku < 0"),
                   {id_objed}));
}

namespace {

// The order with this full catalogue and its stored goods and custom products.
Objednavka withStoredGoods(Sql& sql, const Objednavka& objednavka, TObjed to, bool fixupOstatni) {
    // Goods map each product key to its stored quantity; NULL columns read as 0.
    QList<Vyrobek> ostatni = getOstatni(sql, objednavka.id_objed());
    Zbozi zbozi;
    for (const Row& row :
         sql.select(QStringLiteral("SELECT * FROM objed_zbozi WHERE id_objed = ?"), {objednavka.id_objed()}))
        zbozi.insert(row.integer(u"id_vyrobku").value_or(0), row.integer(u"mnozstvi").value_or(0));
    Objednavka full =
        Objednavka::fromPartial(objednavka, std::move(to), std::move(zbozi), std::move(ostatni));
    return fixupOstatni ? full.withOstatniFixedUp() : full;
}

// Two catalogue snapshots count as the same only when all five simple fields agree, so a cached
// full read is reused only for an order carrying identical catalogue data.
bool sameSimpleFields(const TObjedFields& a, const TObjedFields& b) {
    return a.id_to == b.id_to && a.time == b.time && a.jmeno == b.jmeno && a.enabled == b.enabled &&
           a.ostatni_size == b.ostatni_size;
}

} // namespace

Objednavka loadFullObjed(Sql& sql, const Objednavka& objednavka, bool fixupOstatni) {
    return withStoredGoods(sql, objednavka, getFullTO(sql, objednavka.to()), fixupOstatni);
}

QList<Objednavka> loadAllFullObjed(Sql& sql, const QList<Objednavka>& objednavky) {
    // Orders of one catalogue share its items: each catalogue is read once per call.
    QHash<qint64, TObjed> fullTOs;
    QList<Objednavka> out;
    out.reserve(objednavky.size());
    for (const Objednavka& o : objednavky) {
        auto full = fullTOs.constFind(o.to().id_to());
        // For example two orders of catalogue 5 read its items once; an order whose catalogue 5
        // differs in a simple field reads again and replaces the entry for later orders.
        if (full == fullTOs.cend() || !sameSimpleFields(full->fields(), o.to().fields()))
            full = fullTOs.insert(o.to().id_to(), getFullTO(sql, o.to()));
        out.append(withStoredGoods(sql, o, *full, false));
    }
    return out;
}

// Each order's price after discount is cena * (100 - sleva) / 100, which with integer columns
// truncates per order: cena 1999 with sleva 10 gives 179910 / 100 = 1799. The year is zero-padded
// to four digits (987 gives 0987) and compared with the first four characters of date_zavozu, and
// names are trimmed on both sides.
qint64 sumCenaTOYear(Sql& sql, const QString& toJmeno, int year, qint64 skipIdObjed) {
    return sql
        .selectOne(
            QStringLiteral("SELECT COALESCE(SUM(o.cena * (100 - o.sleva) / 100), 0) suma FROM objednavka o "
                           "JOIN tobjed t ON t.id_to = o.id_to WHERE TRIM(t.jmeno) = ? AND "
                           "substr(o.date_zavozu, 1, 4) = ? AND o.id_objed != ?"),
            {toJmeno.trimmed(), QString::number(year).rightJustified(4, QLatin1Char('0')), skipIdObjed})
        ->integer(u"suma")
        .value_or(0);
}

// MIN and MAX compare dates as text and are NULL with no orders, when COALESCE substitutes the
// default; value_or covers a NULL the same way.
std::pair<QString, QString> objednavkaRange(Sql& sql, const QString& defaultDate) {
    const auto row = sql.selectOne(
        QStringLiteral(
            "SELECT COALESCE(MIN(date_zavozu), ?) min, COALESCE(MAX(date_zavozu), ?) max FROM objednavka"),
        {defaultDate, defaultDate});
    return {row->text(u"min").value_or(defaultDate), row->text(u"max").value_or(defaultDate)};
}

misc::OrderedMap<qint64, qint64> saveOstatni(Sql& sql, const QList<Vyrobek>& ostatni, const Zbozi& zbozi) {
    const qint64 minId =
        sql.selectOne(QStringLiteral("SELECT COALESCE(MIN(id_vyrobku),0) minId FROM vyrobek"))
            ->integer(u"minId")
            .value_or(0);
    // New custom keys continue below the smallest stored key: a minimum of -4 gives -5, -6 and so
    // on, and a minimum of 0 or above gives -1.
    qint64 nextId = minId < 1 ? minId - 1 : -1;
    misc::OrderedMap<qint64, qint64> stored;
    for (const Vyrobek& v : ostatni) {
        // Products the goods order fewer than once, or not at all, are neither stored nor mapped.
        if (zbozi.value(v.id(), 0) < 1)
            continue;
        // A stored product that reads back as this one (an empty column reads as "" or 0).
        const std::optional<Row> equal = sql.selectOne(
            QStringLiteral(
                "SELECT id_vyrobku FROM vyrobek WHERE id_vyrobku < 0 AND cislo_vyrobku IS ? AND "
                "IFNULL(jmeno, '') = ? AND IFNULL(obsah_baleni, '') = ? AND IFNULL(ks_ktn, '') = ? "
                "AND IFNULL(cena, 0) = ?"),
            {v.cislo() ? SqlValue(*v.cislo()) : SqlValue(), v.jmeno(), v.obsah_baleni(), v.ks_ktn(),
             v.cena()});
        // cislo_vyrobku is compared with IS so a missing number matches a stored NULL. A reused
        // product takes the stored key and consumes no new one, and a second equal product later
        // in the list finds the row just inserted for the first.
        if (equal) {
            stored.insert(v.id(), equal->integer(u"id_vyrobku").value_or(0));
            continue;
        }
        // The row keeps every column toMap gives except the key, which becomes the next free
        // negative one.
        Row row = v.toMap();
        row.set(QStringLiteral("id_vyrobku"), nextId);
        insertRow(sql, QStringLiteral("vyrobek"), row);
        stored.insert(v.id(), nextId);
        --nextId;
    }
    return stored;
}

// One prepared insert serves every line; saveObjednavka removes the order's old lines just before
// calling it.
void saveZbozi(Sql& sql, qint64 id_objed, const Zbozi& zbozi) {
    Statement insert = sql.prepare(
        QStringLiteral("INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (?, ?, ?)"));
    for (const auto& [id_vyrobku, mnozstvi] : zbozi)
        insert.run({id_vyrobku, id_objed, mnozstvi});
}

void rmZbozi(Sql& sql, qint64 id_objed) {
    sql.execute(QStringLiteral("DELETE FROM objed_zbozi WHERE id_objed = ?"), {id_objed});
}

namespace {

// Nudges the visit time of an order row until no other order has the same values in the columns of
// the table's UNIQUE constraint, so that REPLACE only ever replaces the order's own row.
void keepOtherOrders(Sql& tx, data::Row& row) {
    // Each pass binds the row's current values, steps once and resets the statement so it can be
    // bound again; on a match it adds 0.001 to time_navstevy and checks again, so 10.0 becomes
    // 10.001, then 10.002 while those are taken too.
    Statement other = tx.prepare(QStringLiteral(
        "SELECT 1 FROM objednavka WHERE id_karty = ? AND id_to = ? AND id_velkoobchod = ? AND "
        "time_navstevy = ? AND date_zavozu = ? AND poznamka = ? AND cena = ? AND id_objed IS NOT ?"));
    // A column the row lacks binds as NULL; since the other columns compare with =, a NULL there
    // matches no stored order and ends the loop.
    const auto column = [&row](QStringView name) { return row.find(name) ? *row.find(name) : SqlValue(); };
    for (;;) {
        other.bindAll({column(u"id_karty"), column(u"id_to"), column(u"id_velkoobchod"),
                       column(u"time_navstevy"), column(u"date_zavozu"), column(u"poznamka"), column(u"cena"),
                       column(u"id_objed")});
        const bool taken = other.step();
        other.reset();
        if (!taken)
            return;
        const SqlValue time = column(u"time_navstevy");
        // A time stored as neither real nor integer restarts from 0, so the first nudge gives
        // 0.001.
        const double t = std::holds_alternative<double>(time)   ? std::get<double>(time)
                         : std::holds_alternative<qint64>(time) ? double(std::get<qint64>(time))
                                                                : 0.0;
        row.set(QStringLiteral("time_navstevy"), t + 0.001);
    }
}

} // namespace

qint64 saveObjednavka(Sql& sql, const Objednavka& objednavka) {
    return sql.transaction([&objednavka](Sql& tx) {
        // The row as stored before the write is read first, so saveOrder can record the change
        // against it.
        const auto before = synchro::SyncOps::rowBefore(tx, synchro::orderTable(), objednavka.id_objed());
        data::Row row = objednavka.toMap();
        if (objednavka.id_objed() == -1)
            row = withFreshKey(tx, TrackedTable::Objednavka, std::move(row));
        keepOtherOrders(tx, row);
        insertRow(tx, QStringLiteral("objednavka"), row, OnConflict::Replace);
        // The key is taken from the row just written, so it covers both a fresh key and a stored
        // one.
        const qint64 key = tx.lastInsertRowId();
        // Goods lines are always rewritten: old ones are removed even when the order carries no
        // goods map, which then leaves it with none.
        rmZbozi(tx, key);
        if (const auto& zbozi = objednavka.zbozi()) {
            const auto stored = saveOstatni(tx, objednavka.ostatni().value_or(QList<Vyrobek>()), *zbozi);
            Zbozi lines;
            for (const auto& [id, mnozstvi] : *zbozi)
                if (mnozstvi > 0)
                    lines[stored.value(id, id)] += mnozstvi;
            saveZbozi(tx, key, lines);
        }
        synchro::SyncOps::saveOrder(tx, key, before);
        return key;
    });
}

void rmObjednavka(Sql& sql, const Objednavka& objednavka) {
    sql.transaction([&objednavka](Sql& tx) {
        // Goods lines go before the order row; stored custom products stay in vyrobek.
        rmZbozi(tx, objednavka.id_objed());
        tx.execute(QStringLiteral("DELETE FROM objednavka WHERE id_objed = ?"), {objednavka.id_objed()});
        synchro::SyncOps::deleteEntity(tx, QStringLiteral("order"), objednavka.id_objed());
    });
}

namespace {

// Whether the order is stored with this stav; false when it is not stored.
bool storedWithStav(Sql& tx, qint64 idObjed, qint64 stav) {
    const std::optional<Row> stored =
        tx.selectOne(QStringLiteral("SELECT stav FROM objednavka WHERE id_objed = ?"), {idObjed});
    return stored && stored->integer(u"stav").value_or(0) == stav;
}

} // namespace

std::optional<qint64> saveUnsentObjednavka(Sql& sql, const Objednavka& objednavka) {
    return sql.transaction([&objednavka](Sql& tx) -> std::optional<qint64> {
        // A new order (id_objed -1) is always saved; saveObjednavka joins this transaction, so the
        // stav check and the write share it.
        if (objednavka.id_objed() != -1 && !storedWithStav(tx, objednavka.id_objed(), 0))
            return std::nullopt;
        return saveObjednavka(tx, objednavka);
    });
}

bool rmUnsentObjednavka(Sql& sql, const Objednavka& objednavka) {
    return sql.transaction([&objednavka](Sql& tx) {
        if (!storedWithStav(tx, objednavka.id_objed(), 0))
            return false;
        rmObjednavka(tx, objednavka);
        return true;
    });
}

void objednavkaStav(Sql& sql, const Objednavka& objednavka) {
    sql.transaction([&objednavka](Sql& tx) {
        // Sets stav 0 whatever the stored state, and records the change even when no row has this
        // key.
        tx.execute(QStringLiteral("UPDATE objednavka SET stav = 0 WHERE id_objed = ?"),
                   {objednavka.id_objed()});
        synchro::SyncOps::orderStav(tx, objednavka.id_objed(), 0);
    });
}

bool reopenConfirmedObjednavka(Sql& sql, const Objednavka& objednavka) {
    return sql.transaction([&objednavka](Sql& tx) {
        if (!storedWithStav(tx, objednavka.id_objed(), 1))
            return false;
        objednavkaStav(tx, objednavka);
        return true;
    });
}

void objednavkaStavBatch(Sql& sql, const QList<qint64>& ids) {
    sql.transaction([&ids](Sql& tx) {
        // One prepared update serves every key; each key is recorded with stav 1 even when no
        // stored order matched it.
        Statement update = tx.prepare(QStringLiteral("UPDATE objednavka SET stav = ? WHERE id_objed = ?"));
        for (const qint64 id : ids) {
            update.run({qint64(1), id});
            synchro::SyncOps::orderStav(tx, id, 1);
        }
    });
}

ObjednavkaExport exportObjednavka(Sql& sql, const Objednavka& objednavka) {
    ObjednavkaExport out;
    for (const Row& row :
         sql.select(QStringLiteral("SELECT id_vyrobku, mnozstvi FROM objed_zbozi WHERE id_objed = ?"),
                    {objednavka.id_objed()}))
        out.zbozi_mnozstvi.emplace_back(row.integer(u"id_vyrobku").value_or(0),
                                        row.integer(u"mnozstvi").value_or(0));
    const Karta& karta = objednavka.karta();
    const Velkoobchod& vo = objednavka.velkoobchod();
    out.objed_header = ObjedHeader{
        .id_to = objednavka.to().id_to(),
        .poznamka = objednavka.poznamka(),
        .cena = objednavka.cena(),
        .sleva = objednavka.sleva(),
        .date_zavozu = objednavka.date_zavozu(),
        .time_navstevy = objednavka.time_navstevy(),
        .jmeno = karta.jmeno(),
        .ico = karta.ico(),
        .fak_adr = karta.fak_adr(),
        .tel1 = karta.tel1(),
        .dod_adr = karta.dod_adr(),
        .velkoobchod = vo.jmeno(),
        .velkoobchod_mail = vo.mail(),
        .velkoobchod_output_flags = vo.output_flags(),
    };
    for (const Vyrobek& v : getOstatni(sql, objednavka.id_objed()))
        out.ostatni_vyrobky.push_back(OstatniVyrobekExport{
            .id_vyrobku = v.id(),
            .cislo_vyrobku = v.cislo() ? std::variant<qint64, QString>(*v.cislo()) : QString(),
            .jmeno = v.jmeno(),
            .obsah_baleni = v.obsah_baleni(),
            .ks_ktn = v.ks_ktn(),
            .cena = v.cena(),
        });
    return out;
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<QList<Objednavka>> DB::getObjednavky(db::ObjednavkyQuery query) {
    return call(db::getObjednavky, std::move(query));
}

QCoro::Task<QList<Vyrobek>> DB::getOstatni(qint64 id_objed) {
    return call(db::getOstatni, id_objed);
}

QCoro::Task<Objednavka> DB::loadFullObjed(Objednavka objednavka, bool fixupOstatni) {
    return call(db::loadFullObjed, std::move(objednavka), fixupOstatni);
}

QCoro::Task<QList<Objednavka>> DB::loadAllFullObjed(QList<Objednavka> objednavky) {
    return call(db::loadAllFullObjed, std::move(objednavky));
}

QCoro::Task<qint64> DB::sumCenaTOYear(QString toJmeno, int year, qint64 skipIdObjed) {
    return call(db::sumCenaTOYear, std::move(toJmeno), year, skipIdObjed);
}

QCoro::Task<std::pair<QString, QString>> DB::objednavkaRange(QString defaultDate) {
    return call(db::objednavkaRange, std::move(defaultDate));
}

QCoro::Task<qint64> DB::saveObjednavka(Objednavka objednavka) {
    return call(db::saveObjednavka, std::move(objednavka));
}

QCoro::Task<std::optional<qint64>> DB::saveUnsentObjednavka(Objednavka objednavka) {
    return call(db::saveUnsentObjednavka, std::move(objednavka));
}

QCoro::Task<void> DB::rmObjednavka(Objednavka objednavka) {
    // The statement cache is cleared only when the delete returned; a throwing delete leaves it as
    // it was.
    const auto remove = [](db::Sql& sql, const Objednavka& o) {
        db::rmObjednavka(sql, o);
        // A deleted confirmed order must leave the statements.
        db::caches(sql).vypisy.clear();
    };
    return call(remove, std::move(objednavka));
}

QCoro::Task<bool> DB::rmUnsentObjednavka(Objednavka objednavka) {
    // Cleared only when an order was actually deleted.
    const auto remove = [](db::Sql& sql, const Objednavka& o) {
        const bool removed = db::rmUnsentObjednavka(sql, o);
        if (removed)
            db::caches(sql).vypisy.clear();
        return removed;
    };
    return call(remove, std::move(objednavka));
}

QCoro::Task<void> DB::objednavkaStav(Objednavka objednavka) {
    const auto reopen = [](db::Sql& sql, const Objednavka& o) {
        db::objednavkaStav(sql, o);
        db::caches(sql).vypisy.clear();
    };
    return call(reopen, std::move(objednavka));
}

QCoro::Task<bool> DB::reopenConfirmedObjednavka(Objednavka objednavka) {
    const auto reopen = [](db::Sql& sql, const Objednavka& o) {
        const bool reopened = db::reopenConfirmedObjednavka(sql, o);
        if (reopened)
            db::caches(sql).vypisy.clear();
        return reopened;
    };
    return call(reopen, std::move(objednavka));
}

QCoro::Task<void> DB::objednavkaStavBatch(QList<qint64> ids) {
    // Statements are cleared after every batch, an empty one included.
    const auto confirm = [](db::Sql& sql, const QList<qint64>& keys) {
        db::objednavkaStavBatch(sql, keys);
        db::caches(sql).vypisy.clear();
    };
    return call(confirm, std::move(ids));
}

QCoro::Task<db::ObjednavkaExport> DB::exportObjednavka(Objednavka objednavka) {
    return call(db::exportObjednavka, std::move(objednavka));
}
