// The goods summary of a month and the preparation of a send, on a database of realistic size.
#include "app/historie_load.h"
#include "app/objednavka_export.h"
#include "core/db/db.h"

#include "support/coro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Installs a database in its temporary directory as the one DB uses. The destructor clears it
// before the directory goes, because members are destroyed after the destructor body.
struct SendingDb {
    QTemporaryDir dir;
    SendingDb() { DB::useDatabase(DB::openAt(dir.filePath(QStringLiteral("tarvik.release.db")))); }
    ~SendingDb() { DB::useDatabase(nullptr); }
};

constexpr qint64 kProducts = 600;
constexpr qint64 kLines = 30;

// A catalogue of 600 products in 40 categories, 100 cards and `orders` orders of 30 lines each to the
// built-in wholesaler, delivered in May 2024; returns the orders' keys.
QList<qint64> seed(qint64 orders, qint64 stav) {
    db::TosRows tobjed{{qint64(1), 1714557600.0, QStringLiteral("Jarní katalog"), qint64(1), qint64(5)}};
    db::TosRows kategorie;
    for (qint64 k = 1; k <= 40; ++k)
        kategorie.push_back({k, k, QStringLiteral("Kategorie %1").arg(k)});
    db::TosRows vyrobek;
    db::TosRows toKategorie;
    for (qint64 v = 1; v <= kProducts; ++v) {
        vyrobek.push_back({v, 100000 + v, QStringLiteral("Výrobek číslo %1").arg(v), QStringLiteral("500 g"),
                           QStringLiteral("12"), qint64(1990 + v % 500)});
        // Product v goes into category v % 40 + 1, so each of the 40 categories holds 15 of the
        // 600 products.
        toKategorie.push_back({qint64(1), v % 40 + 1, v, v});
    }
    db::TosBatch batch;
    batch.insert(QStringLiteral("tobjed"), std::move(tobjed));
    batch.insert(QStringLiteral("vyrobek"), std::move(vyrobek));
    batch.insert(QStringLiteral("kategorie"), std::move(kategorie));
    batch.insert(QStringLiteral("to_kategorie"), std::move(toKategorie));
    // The catalogue is written before the transaction below, whose order lines refer to tobjed 1
    // and its products.
    test::run(DB::updateTOS(std::move(batch)));

    return test::run(DB::transaction([orders, stav](db::Sql& tx) {
        db::Statement karta = tx.prepare(
            QStringLiteral("INSERT INTO karta (id_karty, jmeno, ico, tel1, fak_adr, dod_adr, time_upraveno, "
                           "flags) VALUES (?, ?, '12345678', '+420 600 000 000', 'Hlavní 1, Brno', "
                           "'Hlavní 1, Brno', 1714557600, 1)"));
        // Creates cards 1 to 100; order o goes to card o % 100 + 1.
        for (qint64 k = 1; k <= 100; ++k)
            karta.run({k, QStringLiteral("Potraviny %1").arg(k)});
        db::Statement objednavka = tx.prepare(QStringLiteral(
            "INSERT INTO objednavka (id_objed, id_karty, id_to, id_velkoobchod, time_navstevy, date_zavozu, "
            "obch_zastupce, poznamka, stav, sleva, cena) VALUES (?, ?, 1, 1, ?, ?, 'jan', '', ?, 5, "
            "125000)"));
        db::Statement zbozi = tx.prepare(
            QStringLiteral("INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (?, ?, ?)"));
        QList<qint64> ids;
        for (qint64 o = 1; o <= orders; ++o) {
            // Day o % 28 + 1 is zero-padded to two digits, so every date names a valid day from 01
            // to 28; o = 2 gives day 03.
            objednavka.run({o, o % 100 + 1, 1714557600.0 + double(o),
                            QStringLiteral("2024-05-%1").arg(o % 28 + 1, 2, 10, QLatin1Char('0')), stav});
            for (qint64 l = 0; l < kLines; ++l)
                zbozi.run({(o * 7 + l * 13) % kProducts + 1, o, l + 1});
            ids.append(o);
        }
        return ids;
    }));
}

// The goods summary of state.range(0) orders of one wholesaler and catalogue: load and build.
void BM_Souhrn(benchmark::State& state) {
    SendingDb database;
    // Seeded with stav 1, whereas BM_PrepareSend seeds stav 0.
    const QList<qint64> ids = seed(state.range(0), 1);
    qsizetype products = 0;
    for (auto _ : state) {
        const Souhrn souhrn = test::run(
            app::loadSouhrn(ids, 2024, 5, QStringLiteral("Morvane"), QStringLiteral("Jarní katalog")));
        // The size of the last summary is kept as a counter, so a run that loads nothing shows
        // products 0.
        products = souhrn.vyrids().size();
    }
    state.counters["products"] = double(products);
}
BENCHMARK(BM_Souhrn)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exports of state.range(0) marked orders of 30 lines each, then their confirmation.
void BM_PrepareSend(benchmark::State& state) {
    SendingDb database;
    const QList<qint64> ids = seed(state.range(0), 0);
    for (auto _ : state) {
        state.PauseTiming();
        // Resets every order to stav 0, untimed, so each pass starts from the seeded state
        // whatever DB::objednavkaStavBatch wrote in the pass before.
        test::run(DB::run([](db::Sql& sql) { sql.exec(QStringLiteral("UPDATE objednavka SET stav = 0")); }));
        state.ResumeTiming();
        // ids is captured by value, so the work holds its own copy for DB::run.
        auto work = [ids](db::Sql& sql) { return app::prepareSend(sql, ids); };
        const app::PreparedSend prepared = test::run(DB::run(std::move(work)));
        // Only the ids that prepareSend returned are passed on to the batch update.
        test::run(DB::objednavkaStavBatch(prepared.ids));
    }
}
BENCHMARK(BM_PrepareSend)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
