#include "core/oplog/fold.h"
#include "core/oplog/json_scanner.h"
#include "core/oplog/materialise.h"
#include "core/oplog/op_text_reader.h"
#include "core/oplog/wire.h"

#include "support/op_generator.h"

#include <benchmark/benchmark.h>

#include <QByteArrayList>

#include <map>

using namespace synchro;

// dumpsOp then loadsOp of card edits, custom-product order lines and confirmations with snapshots.
static void BM_WireRoundTrip(benchmark::State& state) {
    const std::vector<Op> ops = testgen::wireMix(3000, 42);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Op& op : ops) {
            const QByteArray text = dumpsOp(op);
            bytes += std::size_t(text.size());
            Op back = loadsOp(text);
            benchmark::DoNotOptimize(back);
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * ops.size()));
    state.SetBytesProcessed(std::int64_t(bytes));
}
BENCHMARK(BM_WireRoundTrip)->Unit(benchmark::kMillisecond);

// The texts of a realistic log of count operations, made once: a benchmark function runs more than
// once per process.
static const QByteArrayList& realisticTexts(std::int64_t count) {
    static std::map<std::int64_t, QByteArrayList> logs;
    QByteArrayList& texts = logs[count];
    if (texts.isEmpty())
        for (const Op& op : testgen::realisticLog(std::size_t(count), 7))
            texts.push_back(dumpsOp(op));
    return texts;
}

// Reading the texts of a whole log straight into registers and materialising them, as a full rebuild
// does on its fold thread.
static void BM_FoldMaterialise(benchmark::State& state) {
    const QByteArrayList& texts = realisticTexts(state.range(0));
    std::size_t live = 0;
    for (auto _ : state) {
        FoldState fold;
        OpTextReader reader;
        reader.apply(fold, texts);
        EntityMap entities = materialiseStoreNow(std::move(fold));
        live = entities.size();
        benchmark::DoNotOptimize(live);
        // Dropping the result is its reader's work, not the fold's.
        state.PauseTiming();
        entities = EntityMap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * texts.size());
    state.counters["live_entities"] = double(live);
}
BENCHMARK(BM_FoldMaterialise)->Arg(100000)->Unit(benchmark::kMillisecond);

// Only checking the same texts as JSON with the reader's scanner, building nothing: what reading them
// costs before any of it is merged.
static void BM_CheckOpTexts(benchmark::State& state) {
    const QByteArrayList& texts = realisticTexts(state.range(0));
    std::int64_t bytes = 0;
    for (const QByteArray& text : texts)
        bytes += text.size();
    for (auto _ : state) {
        for (const QByteArray& text : texts) {
            json::Scanner scanner(text.data(), text.data() + text.size());
            scanner.begin();
            benchmark::DoNotOptimize(scanner.skipValue(0));
            scanner.finish();
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * texts.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_CheckOpTexts)->Arg(100000)->Unit(benchmark::kMillisecond);
