/*
 * OrderFixture builds the database that the order benchmarks use, in a temporary directory, and
 * installs it as DB's database until the fixture is destroyed. The constructor first writes
 * catalogues, categories and products through DB::updateTOS. It then saves one card and kHistorie
 * orders of kPolozekNaObjednavku lines each on catalogue 1, and finally loads catalogue 1 in full.
 * nova gives a fresh order of that catalogue; open wraps one in an ObjednavkaCubit with history
 * size kHistorie.
 */
#pragma once

// A database for the benchmarks of orders: a large catalogue and a card with its order history.
#include "app/objednavka_cubit.h"
#include "core/db/db.h"

#include "support/coro.h"

#include <QTemporaryDir>

#include <array>
#include <memory>

namespace bench {

constexpr qint64 kKategorie = 40;
constexpr qint64 kHistorie = 10; // the default history size
constexpr qint64 kPolozekNaObjednavku = 30;

const std::array<const char*, 10> kDruh = {"Pivo",     "Limonáda", "Minerálka", "Džus", "Sirup",
                                           "Čokoláda", "Sušenky",  "Bonbóny",   "Káva", "Čaj"};
const std::array<const char*, 8> kBaleni = {"0,5 l", "1,5 l", "0,33 l", "250 g",
                                            "100 g", "1 kg",  "6 ks",   "2 l"};

// A database with catalogue 1 of n products in 40 categories (and `katalogy` - 1 newer catalogues
// placing the same products) and a card with ten confirmed orders of thirty products each on
// catalogue 1.
class OrderFixture {
public:
    explicit OrderFixture(qint64 n, qint64 katalogy = 1) {
        // This must come first: every DB call below reads or writes this database.
        DB::useDatabase(DB::openAt(m_dir.filePath(QStringLiteral("tarvik.release.db"))));
        db::TosBatch batch;
        db::TosRows tobjed;
        for (qint64 t = 1; t <= katalogy; ++t)
            tobjed.push_back({t, 1700000000.0 + double(t), QStringLiteral("Velký katalog %1").arg(t),
                              qint64(1), qint64(5)});
        batch.insert(QStringLiteral("tobjed"), tobjed);
        db::TosRows kategorie;
        // Category k gets (k × 7) % 40 in its second column; for example, k = 6 gives 2 and k = 40
        // gives 0.
        for (qint64 k = 1; k <= kKategorie; ++k)
            kategorie.push_back({k, (k * 7) % kKategorie,
                                 QStringLiteral("Kategorie %1 %2")
                                     .arg(QString::fromUtf8(kDruh[std::size_t(k % 10)]))
                                     .arg(k)});
        batch.insert(QStringLiteral("kategorie"), kategorie);
        db::TosRows vyrobky;
        db::TosRows placements;
        for (qint64 id = 1; id <= n; ++id) {
            vyrobky.push_back({id, 10000 + id,
                               QStringLiteral("%1 %2 druh %3")
                                   .arg(QString::fromUtf8(kDruh[std::size_t(id % 10)]),
                                        QString::fromUtf8(kBaleni[std::size_t(id % 8)]))
                                   .arg(id),
                               QString::fromUtf8(kBaleni[std::size_t(id % 8)]), QStringLiteral("12"),
                               1000 + (id * 37) % 9000});
            // Product id sits in category 1 + id % 40 in every catalogue, so each catalogue places
            // the same n products.
            for (qint64 t = 1; t <= katalogy; ++t)
                placements.push_back({t, 1 + id % kKategorie, id, id});
        }
        batch.insert(QStringLiteral("vyrobek"), vyrobky);
        batch.insert(QStringLiteral("to_kategorie"), placements);
        test::run(DB::updateTOS(batch));

        const Karta karta(KartaFields{.jmeno = QStringLiteral("Potraviny U Nádraží")});
        // The card is saved first and then reloaded with getKarta, so the copy used by the orders
        // carries its new key.
        const qint64 idKarty =
            test::run(DB::run([karta](db::Sql& sql) { return db::saveKarta(sql, karta); }));
        m_karta = *test::run(DB::getKarta(idKarty, true));
        m_vo = *test::run(DB::getVelkoobchod(1));
        // The history orders are saved against the simple catalogue; the full one is loaded only
        // after they exist.
        const TObjed simple = *test::run(DB::getSimpleTO(1));
        for (qint64 o = 0; o < kHistorie; ++o) {
            Zbozi zbozi;
            for (qint64 i = 0; i < kPolozekNaObjednavku; ++i)
                zbozi.insert(1 + (o * 13 + i * 61) % n, 1 + (o + i) % 6);
            test::run(DB::saveObjednavka(Objednavka(ObjednavkaFields{
                .karta = m_karta,
                .to = simple,
                .velkoobchod = m_vo,
                .zbozi = zbozi,
                .date_zavozu = QStringLiteral("2024-04-%1").arg(o + 1, 2, 10, QLatin1Char('0')),
                .stav = 1})));
        }
        m_to = test::run(DB::getFullTO(simple));
    }
    // The database is released before m_dir's destructor removes its file.
    ~OrderFixture() { DB::useDatabase(nullptr); }
    // Copying is deleted because each copy's destructor would clear the shared database again.
    OrderFixture(const OrderFixture&) = delete;
    OrderFixture& operator=(const OrderFixture&) = delete;

    const Karta& karta() const { return m_karta; }
    const Velkoobchod& velkoobchod() const { return m_vo; }
    const TObjed& to() const { return m_to; }

    // A new order of the catalogue with a few goods entered.
    Objednavka nova() const {
        Zbozi zbozi;
        // Adds one each of products 3, 6 and so on up to 60; withRefreshedCena then works out the
        // price from these goods.
        for (qint64 id = 1; id <= 20; ++id)
            zbozi.insert(id * 3, 1);
        return Objednavka(ObjednavkaFields{.karta = m_karta, .to = m_to, .velkoobchod = m_vo, .zbozi = zbozi})
            .withRefreshedCena();
    }

    // Each call returns a new cubit over a new nova() order, owned by the caller.
    std::unique_ptr<ObjednavkaCubit> open() const {
        return std::make_unique<ObjednavkaCubit>(nova(), kHistorie, false, ListStyle::tabulka,
                                                 VyrSort::jmeno);
    }

private:
    QTemporaryDir m_dir;
    Karta m_karta;
    Velkoobchod m_vo;
    TObjed m_to;
};

} // namespace bench
