#include "core/sqlite/schema.h"
#include "core/sync/sync_ops.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kCards = 1000;

// A fresh database with cards 1..kCards, opened on the calling thread.
struct RecordingDb {
    QTemporaryDir dir;
    std::unique_ptr<db::Sql> sql = db::openAt(dir.filePath(QStringLiteral("bench.db")));

    RecordingDb() {
        sql->transaction([](db::Sql& tx) {
            db::Statement insert = tx.prepare(QStringLiteral(
                "INSERT INTO karta (id_karty, jmeno, ico, tel1, fak_adr, poznamka, time_upraveno, flags) "
                "VALUES (?, ?, '12345678', '+420 600 000 000', 'Hlavní 1, Brno', 'poznámka', 1714557600.5, "
                "1)"));
            for (qint64 id = 1; id <= kCards; ++id)
                insert.run({id, QStringLiteral("Zákazník %1").arg(id)});
        });
    }
};

// Card edits recorded by SyncOps inside one transaction of state.range(0) operations, each with every
// field (an edit handed no row before).
void BM_RecordInTransaction(benchmark::State& state) {
    RecordingDb database;
    const qint64 perTransaction = state.range(0);
    qint64 next = 0;
    for (auto _ : state) {
        database.sql->transaction([&](db::Sql& tx) {
            for (qint64 i = 0; i < perTransaction; ++i)
                synchro::SyncOps::karta(tx, next++ % kCards + 1, std::nullopt);
        });
    }
    state.SetItemsProcessed(state.iterations() * perTransaction);
}
BENCHMARK(BM_RecordInTransaction)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
