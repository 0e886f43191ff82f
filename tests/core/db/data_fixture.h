/*
 * Builders in DataTest return what a test needs next: addKarta the new key, addVelkoobchod the
 * value it saved, addKatalog the catalogue read back, and order an Objednavka ready to save. onDb
 * runs a lambda on the database thread and waits for its result, so helpers can also read rows or
 * caches directly. Cards placed into orders come from karta(), which reads the row past the card
 * cache.
 */
#pragma once

#include "db_fixture.h"

#include "core/db/db.h"
#include "core/sync/sync_store.h"

#include <QStringList>

namespace test {

// A fresh database with small builders for cards, catalogues and orders, written through the data
// layer's own functions on the database thread.
class DataTest : public DbTest {
protected:
    // The body's return type becomes onDb's, so a lambda can hand back counts, keys or lists.
    template <typename F> auto onDb(F body) { return run(DB::run(std::move(body))); }

    // Flags default to KartaFlags::Vykaz; the returned key is the one the database assigned on
    // save.
    qint64 addKarta(const QString& jmeno, qint64 flags = KartaFlags::Vykaz) {
        const Karta karta(KartaFields{.jmeno = jmeno, .flags = KartaFlags(flags)});
        return onDb([karta](db::Sql& sql) { return db::saveKarta(sql, karta); });
    }

    // Passing true skips the card cache; the optional is dereferenced, so the key must exist.
    Karta karta(qint64 id) { return *run(DB::getKarta(id, true)); }

    // Priority equals the key, so wholesalers added here sort by key among themselves, and each is
    // enabled.
    Velkoobchod addVelkoobchod(qint64 id, const QString& jmeno, qint64 marze, qint64 outputFlags = 0) {
        const Velkoobchod vo(VelkoobchodFields{.id = id,
                                               .jmeno = jmeno,
                                               .priorita = id,
                                               .enabled = 1,
                                               .marze = marze,
                                               .output_flags = outputFlags});
        onDb([vo](db::Sql& sql) { db::saveVOS(sql, {vo}); });
        return vo;
    }

    // Catalogue 1 "Katalog" with products 5 and 6 in category 1, and `ostatni_size` custom lines.
    TObjed addKatalog(qint64 ostatniSize = 3) {
        // Rows are positional; product 6 leaves its second field NULL through std::monostate.
        db::TosBatch batch;
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral("Katalog"), qint64(1), ostatniSize}});
        batch.insert(QStringLiteral("vyrobek"),
                     {{qint64(5), qint64(105), QStringLiteral("Mýdlo"), QStringLiteral("100 g"),
                       QStringLiteral("12"), qint64(2500)},
                      {qint64(6), std::monostate{}, QStringLiteral("Šampon"), QStringLiteral("250 ml"),
                       QStringLiteral("6"), qint64(8900)}});
        batch.insert(QStringLiteral("kategorie"), {{qint64(1), qint64(0), QStringLiteral("Drogerie")}});
        batch.insert(QStringLiteral("to_kategorie"), {{qint64(1), qint64(1), qint64(5), qint64(1)},
                                                      {qint64(1), qint64(1), qint64(6), qint64(2)}});
        run(DB::updateTOS(batch));
        return *run(DB::getSimpleTO(1));
    }

    Objednavka order(qint64 idKarty, const TObjed& to, const Velkoobchod& vo, const QString& dateZavozu,
                     qint64 cena, qint64 sleva = 0, qint64 stav = 0) {
        return Objednavka(ObjednavkaFields{.karta = karta(idKarty),
                                           .to = to,
                                           .velkoobchod = vo,
                                           .date_zavozu = dateZavozu,
                                           .stav = stav,
                                           .sleva = sleva,
                                           .cena = cena});
    }

    // Counts through the data layer's countRows on the current connection.
    qint64 count(const QString& table) { return run(DB::countRows(table)); }

    // The operation kinds recorded so far, in log order.
    QStringList recordedKinds() {
        // Each operation's kind is the kind field of its op_json, ordered by seq so the list
        // follows write order.
        return onDb([](db::Sql& sql) {
            QStringList kinds;
            for (const auto& row : sql.select(QStringLiteral("SELECT json_extract(op_json, '$.kind') k FROM "
                                                             "sync_oplog ORDER BY seq")))
                kinds << row.text(u"k").value_or(QString());
            return kinds;
        });
    }
};

} // namespace test
