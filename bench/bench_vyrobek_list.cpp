// The order editor's product list: one counter step through the holder to the one changed row.
#include "app/objednavka_cubit.h"
#include "ui/orders/vyrobek_list_model.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A catalogue of n products in 40 categories, with 5 custom lines.
TObjed katalog(qint64 n) {
    constexpr qint64 kKategorie = 40;
    QList<QList<OrderedVyrobek>> lists(kKategorie);
    for (qint64 id = 1; id <= n; ++id)
        lists[id % kKategorie] << OrderedVyrobek(
            Vyrobek(VyrobekFields{.id = id,
                                  .cislo = 10000 + id,
                                  .jmeno = QStringLiteral("Výrobek %1").arg(id),
                                  .obsah_baleni = QStringLiteral("0,5 l"),
                                  .ks_ktn = QStringLiteral("12"),
                                  .cena = 1000 + (id * 37) % 9000}),
            id);
    Polozky polozky;
    for (qint64 k = 0; k < kKategorie; ++k)
        polozky.insert(Kategorie(k, k, QStringLiteral("Kategorie %1").arg(k)), lists[k]);
    polozky.insert(Kategorie::ostatni(), {});
    return TObjed(
        TObjedFields{.id_to = 1, .jmeno = QStringLiteral("Velký katalog"), .enabled = 1, .ostatni_size = 5},
        std::move(polozky));
}

// ObjednavkaCubit.changeZbozi of one product, through the published state to the list model of its
// category (50 rows) reporting that row.
void BM_ChangeZboziRow(benchmark::State& state) {
    const TObjed to = katalog(state.range(0));
    Zbozi zbozi;
    for (qint64 id = 1; id <= 20; ++id)
        zbozi.insert(id * 3, 1);
    ObjednavkaCubit cubit(Objednavka(ObjednavkaFields{.to = to, .zbozi = zbozi}).withRefreshedCena(), 10,
                          false, ListStyle::tabulka, VyrSort::jmeno);
    const qint64 vyrId = 1500;
    ui::VyrobekListModel model;
    model.setKategorie(to.vyrid2katid()->at(vyrId));
    model.setCubit(&cubit);
    qint64 rows = 0; // rows reported changed
    QObject::connect(
        &model, &QAbstractItemModel::dataChanged,
        [&rows](const QModelIndex& first, const QModelIndex& last) { rows += last.row() - first.row() + 1; });
    qint64 mnozstvi = 1;
    for (auto _ : state)
        cubit.changeZbozi(vyrId, ++mnozstvi);
    if (rows != qint64(state.iterations()))
        state.SkipWithError("a step did not report exactly its row");
    state.counters["rows"] = double(model.count());
}
BENCHMARK(BM_ChangeZboziRow)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
