#include "core/oplog/wire.h"
#include "core/sqlite/schema.h"
#include "core/sync/sync_store.h"

#include "support/op_generator.h"

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One page of operation texts as the server forwards it: another device's cards, reminders and
// orders with their lines, edits, confirmations and deletes.
QStringList pulledPage(std::size_t count) {
    QStringList texts;
    for (const synchro::Op& op : testgen::realisticLog(count, 7))
        texts << QString::fromUtf8(synchro::dumpsOp(op));
    return texts;
}

// SyncStore::ingestPulled of one page into an empty log (emptied again between iterations, untimed).
void BM_PullIngest(benchmark::State& state) {
    QTemporaryDir dir;
    const std::unique_ptr<db::Sql> sql = db::openAt(dir.filePath(QStringLiteral("bench.db")));
    const QStringList page = pulledPage(std::size_t(state.range(0)));
    for (auto _ : state) {
        synchro::SyncStore store(*sql);
        benchmark::DoNotOptimize(store.ingestPulled(page));
        state.PauseTiming();
        sql->exec(
            QStringLiteral("DELETE FROM sync_oplog; DELETE FROM options WHERE nazev = 'SyncLastLocalTs';"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PullIngest)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
