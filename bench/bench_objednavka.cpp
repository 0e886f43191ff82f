// The order edit state on a large catalogue: opening it with the history load, one search keystroke,
// one counter step, each through to the published state.
#include "app/objednavka_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "order_fixture.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::OrderFixture;

// The holder built on the full catalogue (index, sort, publish) and its history loaded and applied.
void BM_OpenOrder(benchmark::State& state) {
    const OrderFixture fixture(state.range(0));
    qint64 historie = 0;
    for (auto _ : state) {
        const std::unique_ptr<ObjednavkaCubit> cubit = fixture.open();
        test::run(cubit->reloadHistorie());
        historie = cubit->state().historieData ? cubit->state().historieData->vyrids.size() : 0;
    }
    if (historie == 0)
        state.SkipWithError("no history");
    state.counters["historie"] = double(historie);
}
BENCHMARK(BM_OpenOrder)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keystroke of the category search: "pivo" after "piv" and back.
void BM_FindIn(benchmark::State& state) {
    const OrderFixture fixture(state.range(0));
    const std::unique_ptr<ObjednavkaCubit> cubit = fixture.open();
    test::run(cubit->reloadHistorie());
    const std::array<QString, 2> queries = {QStringLiteral("piv"), QStringLiteral("pivo 0,5")};
    std::size_t i = 0;
    qint64 published = 0;
    QObject::connect(cubit.get(), &ObjednavkaCubit::stateChanged, [&published] { ++published; });
    for (auto _ : state)
        cubit->filterKategorieFor(queries[i++ % 2]);
    if (published != qint64(state.iterations()))
        state.SkipWithError("a keystroke published nothing");
    state.counters["visible"] = double(cubit->state().visibleKategorie.size());
}
BENCHMARK(BM_FindIn)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One counter step of a product in an order of twenty goods.
void BM_ChangeZbozi(benchmark::State& state) {
    const OrderFixture fixture(state.range(0));
    const std::unique_ptr<ObjednavkaCubit> cubit = fixture.open();
    qint64 published = 0;
    QObject::connect(cubit.get(), &ObjednavkaCubit::objednavkaChanged, [&published] { ++published; });
    qint64 mnozstvi = 1;
    for (auto _ : state)
        cubit->changeZbozi(1500, ++mnozstvi);
    if (published != qint64(state.iterations()))
        state.SkipWithError("a step published nothing");
}
BENCHMARK(BM_ChangeZbozi)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The save of a new order of n lines as the order editor saves it: the order row, its goods and the
// recorded operations (one a line) in one transaction, on the disk when it returns.
void BM_SaveOrder(benchmark::State& state) {
    const OrderFixture fixture(2000);
    Zbozi zbozi;
    for (qint64 i = 0; i < state.range(0); ++i)
        zbozi.insert(1 + i * 7, 1 + i % 5);
    const Objednavka order = Objednavka(ObjednavkaFields{.karta = fixture.karta(),
                                                         .to = fixture.to(),
                                                         .velkoobchod = fixture.velkoobchod(),
                                                         .zbozi = zbozi,
                                                         .date_zavozu = QStringLiteral("2024-05-02"),
                                                         .obch_zastupce = QStringLiteral("novak")})
                                 .withRefreshedCena()
                                 .withOstatniFixedUp();
    double visit = 1714557600.0;
    for (auto _ : state) {
        visit += 1.0; // a new order's key holds its visit time
        test::run(DB::saveObjednavka(order.stampedNavsteva(visit)));
    }
    const qint64 lines = test::run(DB::countRows(QStringLiteral("objed_zbozi")));
    if (lines < state.range(0) * qint64(state.iterations()))
        state.SkipWithError("lines missing");
}
BENCHMARK(BM_SaveOrder)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
