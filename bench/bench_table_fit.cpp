// The table kit: fitting the columns of a customer's order table to its texts with the real fonts.
#include "ui/table/objed_table.h"
#include "ui/text/font_measurer.h"

#include <QDate>
#include <QDateTime>
#include <benchmark/benchmark.h>

#include <array>

namespace {

const std::array<const char*, 6> kTO = {"Jaro 2024",   "  Léto 2024",
                                        "Podzim 2024", "Drogerie – celoroční nabídka",
                                        "Vánoce 2024", "Nápoje a pochutiny"};
const std::array<const char*, 5> kVelkoobchody = {"Morvane", "Velkoobchod Plzeň", "Makro Cash & Carry",
                                                  "Jednota Vyškov", "Potraviny Hodonín s.r.o."};

// Orders of one customer over several years: deliveries a few days apart, visits before them,
// prices and discounts of every kind.
QList<Objednavka> orders(int count) {
    QList<Objednavka> list;
    list.reserve(count);
    const QDate first(2019, 1, 7);
    for (int i = 0; i < count; ++i) {
        const QDate delivery = first.addDays(i * 2);
        const double visit = QDateTime(delivery.addDays(-3), QTime(9 + i % 8, 15)).toSecsSinceEpoch();
        list.append(Objednavka(ObjednavkaFields{
            .id_objed = i + 1,
            .to =
                TObjed(TObjedFields{.id_to = 1 + i % 6, .jmeno = QString::fromUtf8(kTO[std::size_t(i % 6)])}),
            .velkoobchod = Velkoobchod(VelkoobchodFields{
                .id = 1 + i % 5, .jmeno = QString::fromUtf8(kVelkoobchody[std::size_t(i % 5)])}),
            .time_navstevy = i % 7 == 0 ? 0 : visit,
            .date_zavozu = i % 11 == 0 ? QString() : delivery.toString(Qt::ISODate),
            .poznamka = i % 3 == 0 ? QStringLiteral("Dovézt do zadního skladu") : QString(),
            .stav = i % 4 == 0 ? 0 : 1,
            .sleva = (i % 9) * 5 - 10,
            .cena = 10000 + qint64(i) * 7919 % 2000000,
        }));
    }
    return list;
}

// The program's measurer, which keeps what it measured: a table fitted again (a resize, a reload).
void BM_FitCardTable(benchmark::State& state) {
    const QList<Objednavka> list = orders(int(state.range(0)));
    const QList<ui::KartaCol> leading{ui::kartaColNumber(int(list.size())), ui::kartaColAkceObjed(),
                                      ui::kartaColStav()};
    for (auto _ : state) {
        QList<ui::KartaCol> cols = ui::objedTableCols(ui::fontMeasurer(), list, leading, 1200);
        benchmark::DoNotOptimize(cols);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FitCardTable)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same with a measurer that has measured nothing yet, as the first table after start.
void BM_FitCardTableFirst(benchmark::State& state) {
    const QList<Objednavka> list = orders(int(state.range(0)));
    const QList<ui::KartaCol> leading{ui::kartaColNumber(int(list.size())), ui::kartaColAkceObjed(),
                                      ui::kartaColStav()};
    for (auto _ : state) {
        const ui::FontMeasurer fresh;
        QList<ui::KartaCol> cols = ui::objedTableCols(fresh, list, leading, 1200);
        benchmark::DoNotOptimize(cols);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitCardTableFirst)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
