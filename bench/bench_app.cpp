// The state holder: typing into the card search, through to the change of the published card list.
#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/text.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>

namespace {

const std::array<const char*, 12> kDruh = {"Potraviny", "Drogerie",    "Smíšené zboží", "Večerka",
                                           "Pekařství", "Lékárna",     "Květiny",       "Papírnictví",
                                           "Řeznictví", "Samoobsluha", "Trafika",       "Železářství"};
const std::array<const char*, 16> kObec = {
    "Brno",     "Ostrava", "Olomouc",   "Zlín",   "Jihlava", "Třebíč",  "Znojmo",       "Hodonín",
    "Kroměříž", "Přerov",  "Prostějov", "Vyškov", "Blansko", "Břeclav", "Uherský Brod", "Žďár nad Sázavou"};

void insertKarty(qint64 n) {
    test::run(DB::transaction([n](db::Sql& tx) {
        db::Statement karta = tx.prepare(QStringLiteral(
            "INSERT INTO karta (id_karty, jmeno, ico, tel1, fak_adr, dod_adr, time_upraveno, flags) VALUES "
            "(?, ?, '12345678', '+420 600 000 000', 'Hlavní 1, Brno', 'Hlavní 1, Brno', 1714557600, 1)"));
        db::Statement search =
            tx.prepare(QStringLiteral("INSERT INTO karta_search (id_karty, search_coll) VALUES (?, ?)"));
        for (qint64 id = 1; id <= n; ++id) {
            const QString jmeno = QStringLiteral("%1 %2 – %3")
                                      .arg(QString::fromUtf8(kDruh[std::size_t(id % 12)]),
                                           QString::fromUtf8(kObec[std::size_t(id / 12 % 16)]))
                                      .arg(id);
            karta.run({id, jmeno});
            search.run({id, misc::removeDiacritics(jmeno)});
        }
    }));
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
    insertKarty(state.range(0));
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
