// The state holder: typing into the card search, through to the change of the published card list.
#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include "karty_seed.h"
#include "support/coro.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// "Potraviny Brno – 1", with the kind and the town changing.
QString druhObecCislo(qint64 id) {
    return QStringLiteral("%1 %2 – %3")
        .arg(QString::fromUtf8(bench::kDruh[std::size_t(id % 12)]),
             QString::fromUtf8(bench::kObec[std::size_t(id / 12 % 16)]))
        .arg(id);
}

void settle() {
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        quiet = app::spawnedRunning() == 0 ? quiet + 1 : 0;
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// AppCubit.filterKartyFor of a two-word query over state.range(0) cards, starting from the whole list,
// until the list model has reported its change.
void BM_FilterKarty(benchmark::State& state) {
    QTemporaryDir dir;
    DB::useDatabase(DB::openAt(dir.filePath(QStringLiteral("tarvik.release.db"))));
    bench::insertKarty(state.range(0), druhObecCislo);
    const QtMessageHandler previous = qInstallMessageHandler(quiet); // the holder's debug lines
    {
        AppCubit cubit(AppState::fromMap({}, QStringLiteral("2.0.0")),
                       AppEngine::program(remote::Channel::program()),
                       AppServer::program(remote::Channel::program()));
        settle();
        const QString query = QStringLiteral("potraviny brno");
        int removals = 0; // reported runs of removed rows, or a reset for a scattered change
        QObject::connect(cubit.visibleKarty(), &QAbstractItemModel::rowsRemoved, [&removals] { ++removals; });
        QObject::connect(cubit.visibleKarty(), &QAbstractItemModel::modelReset, [&removals] { ++removals; });
        int shown = 0;
        for (auto _ : state) {
            state.PauseTiming();
            test::run(cubit.filterKartyFor(QString()));
            removals = 0;
            state.ResumeTiming();
            test::run(cubit.filterKartyFor(query));
            shown = cubit.visibleKarty()->count();
        }
        if (removals == 0 || shown == 0 || shown == state.range(0))
            state.SkipWithError("the list did not change");
        state.counters["shown"] = double(shown);
        state.counters["removals"] = double(removals);
        settle();
    }
    qInstallMessageHandler(previous);
    DB::useDatabase(nullptr);
}
BENCHMARK(BM_FilterKarty)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
