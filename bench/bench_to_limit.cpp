// The yearly catalogue limit's sum: the query the limit line runs at every opening of an order and
// every change of its year, over a history of n orders.
#include "core/db/db.h"

#include "support/coro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Three catalogues, the limited one first; 40 cards; n orders over 2024 to 2026 spread over the
// catalogues, cards and states.
class LimitFixture {
public:
    explicit LimitFixture(qint64 n) {
        // This comes first, because DB::updateTOS and every DB call below write through this
        // database.
        DB::useDatabase(DB::openAt(m_dir.filePath(QStringLiteral("tarvik.release.db"))));
        db::TosBatch batch;
        // "TO RDNX" is catalogue 1, the one whose year sum is measured.
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral("TO RDNX"), qint64(1), qint64(5)},
                      {qint64(2), 1700000000.0, QStringLiteral("Velký katalog"), qint64(1), qint64(5)},
                      {qint64(3), 1700000000.0, QStringLiteral("Sezóna"), qint64(1), qint64(5)}});
        // The other catalogue tables are given empty row sets.
        batch.insert(QStringLiteral("vyrobek"), {});
        batch.insert(QStringLiteral("kategorie"), {});
        batch.insert(QStringLiteral("to_kategorie"), {});
        test::run(DB::updateTOS(batch));
        test::run(DB::run([n](db::Sql& sql) {
            sql.transaction([n](db::Sql& tx) {
                QList<qint64> karty;
                // The 40 cards are saved through db::saveKarta, and their returned keys are kept
                // for the orders.
                for (int k = 0; k < 40; ++k)
                    karty << db::saveKarta(
                        tx, Karta(KartaFields{.jmeno = QStringLiteral("Odběratel %1").arg(k)}));
                for (qint64 i = 0; i < n; ++i) {
                    // The year is 2024 + (i / 7) % 3, which changes every seven orders and cycles
                    // over three years. Month 1 + i % 12 and day 1 + i % 28 always form a valid
                    // date; i = 9 gives year 2025, month 10, day 10.
                    const QString date = QStringLiteral("%1-%2-%3")
                                             .arg(2024 + (i / 7) % 3)
                                             .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
                    tx.execute(QStringLiteral("INSERT INTO objednavka (id_karty, id_to, id_velkoobchod, "
                                              "time_navstevy, date_zavozu, obch_zastupce, poznamka, stav, "
                                              "sleva, cena) VALUES (?, ?, 1, ?, ?, 'novak', '', ?, ?, ?)"),
                               {karty[i % 40], 1 + i % 3, 1700000000.0 + double(i), date, i % 2, i % 15,
                                100000 + (i * 7919) % 900000});
                }
            });
        }));
    }
    // The database is released before m_dir is destroyed.
    ~LimitFixture() { DB::useDatabase(nullptr); }
    LimitFixture(const LimitFixture&) = delete;
    LimitFixture& operator=(const LimitFixture&) = delete;

private:
    QTemporaryDir m_dir;
};

void BM_TOLimitSum(benchmark::State& state) {
    const LimitFixture fixture(state.range(0));
    qint64 sum = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sum = test::run(DB::sumCenaTOYear(QStringLiteral("TO RDNX"), 2025, 12345)));
    // The last sum is checked after the loop, so an empty result marks the run as an error instead
    // of timing an empty query.
    if (sum <= 0)
        state.SkipWithError("the year's sum is empty");
}
BENCHMARK(BM_TOLimitSum)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
