/*
 * Benchmarks the program's data access on a fresh database for each benchmark: the card search and
 * the full card read over generated cards, the catalogue write through DB::updateTOS set against
 * plain prepared inserts of the same rows, and the monthly statement. BenchDb installs the
 * database that every DB call of a benchmark uses, and clears it again when the benchmark ends.
 * The katalog batch is built once per benchmark and copied outside the timed part, so each timed
 * write starts on emptied catalogue tables.
 */
#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/db/vypis.h"

#include "karty_seed.h"
#include "support/coro.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>

namespace {

// A fresh program database in a temporary folder, installed as DB's database for the benchmark.
struct BenchDb {
    QTemporaryDir dir;
    // The database stays installed for the object's whole life, so it must outlive every DB call
    // in the benchmark.
    BenchDb() { DB::useDatabase(DB::openAt(dir.filePath(QStringLiteral("tarvik.release.db")))); }
    ~BenchDb() { DB::useDatabase(nullptr); }
};

const std::array<const char*, 24> kPrijmeni = {
    "Novák",   "Svoboda", "Novotný", "Dvořák",   "Černý",    "Procházka", "Kučera",  "Veselý",
    "Horák",   "Němec",   "Pokorný", "Marek",    "Pospíšil", "Hájek",     "Jelínek", "Král",
    "Růžička", "Beneš",   "Fiala",   "Sedláček", "Doležal",  "Zeman",     "Kolář",   "Navrátil"};
// Each part changes at its own rate: the kind every card, the surname every 12 cards, the town
// every 288. Card 300 takes kind 0, surname 25 % 24 = 1 ("Svoboda") and town 300 / 288 = 1.
QString czechName(qint64 i) {
    return QStringLiteral("%1 %2 – %3 %4")
        .arg(QString::fromUtf8(bench::kDruh[std::size_t(i % 12)]),
             QString::fromUtf8(kPrijmeni[std::size_t(i / 12 % 24)]),
             QString::fromUtf8(bench::kObec[std::size_t(i / 288 % 16)]))
        .arg(i);
}

// One query of two words over state.range(0) cards with Czech names.
void BM_SearchKarty(benchmark::State& state) {
    BenchDb database;
    bench::insertKarty(state.range(0), czechName);
    // The two words match different parts of the name, so a card must hold both to be found.
    const QStringList tokens = {QStringLiteral("pekař"), QStringLiteral("dvořák")};
    qsizetype found = 0;
    for (auto _ : state)
        found = test::run(DB::searchKarty(tokens, {})).size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SearchKarty)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every card, as the start-up reads them for the card list.
void BM_GetKarty(benchmark::State& state) {
    BenchDb database;
    bench::insertKarty(state.range(0), czechName);
    qsizetype read = 0;
    for (auto _ : state)
        read = test::run(DB::getKarty()).size();
    state.counters["cards"] = double(read);
}
BENCHMARK(BM_GetKarty)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A catalogue of `products` products in 50 categories, each placed once.
db::TosBatch katalog(qint64 products) {
    // A single catalogue row with id 1, which every placement below refers to.
    db::TosRows tobjed{{qint64(1), 1714557600.0, QStringLiteral("Jarní katalog"), qint64(1), qint64(5)}};
    db::TosRows kategorie;
    for (qint64 k = 1; k <= 50; ++k)
        kategorie.push_back({k, k, QStringLiteral("Kategorie %1").arg(k)});
    db::TosRows vyrobek;
    db::TosRows toKategorie;
    vyrobek.reserve(std::size_t(products));
    toKategorie.reserve(std::size_t(products));
    for (qint64 v = 1; v <= products; ++v) {
        // The price cycles every 500 products: product 120 costs 1990 + 120 = 2110.
        vyrobek.push_back({v, 100000 + v, QStringLiteral("Výrobek číslo %1").arg(v), QStringLiteral("500 g"),
                           QStringLiteral("12"), qint64(1990 + v % 500)});
        // Product v goes to category v % 50 + 1, so product 120 lands in category 21; the category
        // is the only field that is not v itself or catalogue 1.
        toKategorie.push_back({qint64(1), v % 50 + 1, v, v});
    }
    db::TosBatch batch;
    batch.insert(QStringLiteral("tobjed"), std::move(tobjed));
    batch.insert(QStringLiteral("vyrobek"), std::move(vyrobek));
    batch.insert(QStringLiteral("kategorie"), std::move(kategorie));
    batch.insert(QStringLiteral("to_kategorie"), std::move(toKategorie));
    return batch;
}

void emptyCatalogue() {
    test::run(DB::run([](db::Sql& sql) {
        // Placements are deleted before the products, categories and catalogue rows they point to.
        sql.exec(QStringLiteral("DELETE FROM to_kategorie; DELETE FROM vyrobek; DELETE FROM kategorie; "
                                "DELETE FROM tobjed;"));
    }));
}

// DB::updateTOS of a batch of state.range(0) products with their placements, into empty tables.
void BM_UpdateTOS(benchmark::State& state) {
    BenchDb database;
    const db::TosBatch batch = katalog(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        emptyCatalogue();
        // Copying happens outside the timing, because updateTOS consumes the batch it is given.
        db::TosBatch copy = batch;
        state.ResumeTiming();
        test::run(DB::updateTOS(std::move(copy)));
    }
    // Only the products are counted as items; the category and catalogue rows come along
    // uncounted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateTOS)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows as plain prepared inserts in one transaction.
void BM_RawInsertTOS(benchmark::State& state) {
    BenchDb database;
    const db::TosBatch batch = katalog(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        emptyCatalogue();
        db::TosBatch copy = batch;
        state.ResumeTiming();
        test::run(DB::transaction([copy = std::move(copy)](db::Sql& tx) {
            // The tables are written in this fixed order, with placements after the products and
            // categories they name.
            const std::pair<const char*, const char*> tables[] = {
                {"tobjed", "INSERT INTO tobjed VALUES(?,?,?,?,?)"},
                {"vyrobek", "INSERT INTO vyrobek VALUES(?,?,?,?,?,?)"},
                {"kategorie", "INSERT INTO kategorie VALUES(?,?,?)"},
                {"to_kategorie", "INSERT INTO to_kategorie VALUES(?,?,?,?)"},
            };
            for (const auto& [table, sql] : tables) {
                db::Statement insert = tx.prepare(QString::fromLatin1(sql));
                for (const db::Params& row : copy.at(QString::fromLatin1(table)))
                    insert.run(row);
            }
        }));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawInsertTOS)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The statement of a month of state.range(0) confirmed orders, built afresh each time.
void BM_GetVypis(benchmark::State& state) {
    BenchDb database;
    // The orders below point to cards 1 to 300 (i % 300 + 1) and to catalogue 1, so both must
    // exist first.
    bench::insertKarty(300, czechName);
    test::run(DB::updateTOS(katalog(100)));
    const qint64 orders = state.range(0);
    test::run(DB::transaction([orders](db::Sql& tx) {
        tx.exec(QStringLiteral(
            "INSERT INTO velkoobchod (id_velkoobchod, jmeno, priorita, enabled, marze, "
            "output_flags, tyden) VALUES (2, 'Makro', 2, 1, 20, 0, 1), (3, 'Alfa', 3, 1, 22, 3, 2)"));
        db::Statement insert = tx.prepare(QStringLiteral(
            "INSERT INTO objednavka (id_objed, id_karty, id_to, id_velkoobchod, time_navstevy, "
            "date_zavozu, obch_zastupce, poznamka, stav, sleva, cena) VALUES (?, ?, 1, ?, ?, ?, "
            "'Jana', '', 1, ?, ?)"));
        // Wholesaler ids cycle 1, 2, 3, 1 (a multiple of 4 maps to 1). The delivery day runs 01 to
        // 31, so order 30 gets day 31 and order 31 gets day 01. The discount is 5 on multiples of
        // 3 and -10 on other multiples of 7, so order 21 gets 5. Visits are a minute apart.
        for (qint64 i = 1; i <= orders; ++i)
            insert.run({i, i % 300 + 1, i % 4 == 0 ? qint64(1) : i % 4, 1714557600.0 + double(i * 60),
                        QStringLiteral("2024-05-%1").arg(i % 31 + 1, 2, 10, QLatin1Char('0')),
                        qint64(i % 3 == 0   ? 5
                               : i % 7 == 0 ? -10
                                            : 0),
                        10000 + i * 37});
    }));
    qsizetype found = 0;
    for (auto _ : state) {
        const Vypis vypis = test::run(DB::run([](db::Sql& sql) {
            // Clearing the cached statements makes each iteration build the statement anew instead
            // of returning the cached one.
            db::caches(sql).vypisy.clear();
            return db::getVypis(sql, 2024, 5);
        }));
        found = vypis.orders().size();
    }
    state.counters["orders"] = double(found);
}
BENCHMARK(BM_GetVypis)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
