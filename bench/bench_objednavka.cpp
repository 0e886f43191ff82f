// The order edit state on a large catalogue: opening it with the history load, one search keystroke,
// one counter step, each through to the published state.
#include "app/objednavka_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr qint64 kKategorie = 40;
constexpr qint64 kHistorie = 10; // the default history size
constexpr qint64 kPolozekNaObjednavku = 30;

const std::array<const char*, 10> kDruh = {"Pivo",     "Limonáda", "Minerálka", "Džus", "Sirup",
                                           "Čokoláda", "Sušenky",  "Bonbóny",   "Káva", "Čaj"};
const std::array<const char*, 8> kBaleni = {"0,5 l", "1,5 l", "0,33 l", "250 g",
                                            "100 g", "1 kg",  "6 ks",   "2 l"};

// A database with catalogue 1 of n products in 40 categories and a card with ten confirmed orders of
// thirty products each.
class OrderFixture {
public:
    explicit OrderFixture(qint64 n) {
        DB::useDatabase(DB::openAt(m_dir.filePath(QStringLiteral("tarvik.release.db"))));
        db::TosBatch batch;
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral("Velký katalog"), qint64(1), qint64(5)}});
        db::TosRows kategorie;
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
            placements.push_back({qint64(1), 1 + id % kKategorie, id, id});
        }
        batch.insert(QStringLiteral("vyrobek"), vyrobky);
        batch.insert(QStringLiteral("to_kategorie"), placements);
        test::run(DB::updateTOS(batch));

        const Karta karta(KartaFields{.jmeno = QStringLiteral("Potraviny U Nádraží")});
        const qint64 idKarty =
            test::run(DB::run([karta](db::Sql& sql) { return db::saveKarta(sql, karta); }));
        m_karta = *test::run(DB::getKarta(idKarty, true));
        m_vo = *test::run(DB::getVelkoobchod(1));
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
    ~OrderFixture() { DB::useDatabase(nullptr); }

    // A new order of the catalogue with a few goods entered.
    Objednavka nova() const {
        Zbozi zbozi;
        for (qint64 id = 1; id <= 20; ++id)
            zbozi.insert(id * 3, 1);
        return Objednavka(ObjednavkaFields{.karta = m_karta, .to = m_to, .velkoobchod = m_vo, .zbozi = zbozi})
            .withRefreshedCena();
    }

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

} // namespace
