// The monthly report: every table of a month's statement built and fitted with the real fonts, as
// the report tab lays them out in a wide window.
#include "ui/report/vykaz_table_view.h"
#include "ui/report/vykaz_tables.h"
#include "ui/text/font_measurer.h"

#include <QDate>
#include <QDateTime>
#include <benchmark/benchmark.h>

#include <array>

namespace {

// Order i takes name i % 5, so each wholesaler gets every fifth order, and only the first one has
// output_flags 1.
const std::array<const char*, 5> kVO = {"Morvane", "Velkoobchod Plzeň", "Cash & Carry Brno", "Jednota Vyškov",
                                        "Potraviny Hodonín s.r.o."};

// Confirmed orders of March 2025: deliveries over the month, visits the day before, wholesalers
// with several discounts each.
Vypis statement(int count) {
    QList<Objednavka> orders;
    orders.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The delivery day cycles with i % 31. With 2000 orders, days 1 to 16 get 65 orders each
        // and the rest get 64 (2000 = 31 × 64 + 16).
        const QDate delivery(2025, 3, 1 + i % 31);
        // The visit is the day before delivery, at hour 8 + i % 9 (8 to 16) and minute 10, taken
        // as epoch seconds of local time.
        const double visit = double(QDateTime(delivery.addDays(-1), QTime(8 + i % 9, 10)).toSecsSinceEpoch());
        const int vo = i % 5;
        orders.append(Objednavka(ObjednavkaFields{
            .id_objed = i + 1,
            .karta =
                Karta(KartaFields{.id_karty = 1 + i % 400,
                                  .jmeno = QStringLiteral("Prodejna %1 – %2").arg(1 + i % 400).arg(kVO[vo])}),
            .to = TObjed(TObjedFields{.id_to = 1 + i % 3, .jmeno = QStringLiteral("Jaro 2025")}),
            .velkoobchod = Velkoobchod(VelkoobchodFields{.id = 1 + vo,
                                                         .jmeno = QString::fromUtf8(kVO[std::size_t(vo)]),
                                                         .marze = 8 + vo,
                                                         .output_flags = vo == 0 ? 1 : 0}),
            .time_navstevy = visit,
            .date_zavozu = delivery.toString(Qt::ISODate),
            .stav = 1,
            .sleva = (i % 3) * 5,
            .cena = 10000 + qint64(i) * 7919 % 2000000,
        }));
    }
    return Vypis(2025, 3, orders);
}

void BM_ReportTables(benchmark::State& state) {
    // The statement is built once, outside the loop, so only the building and fitting of the
    // tables is timed.
    const Vypis vypis = statement(int(state.range(0)));
    const ui::TextMeasurer& measurer = ui::fontMeasurer();
    const ui::MyColors& colors = ui::myLight();
    constexpr double width = 1200;
    for (auto _ : state) {
        // Each week gets its own table, built and then laid out at the same width. The
        // buildSumTable and buildVyuctovaniTable tables follow once per pass.
        for (const int week : vypis.weeks()) {
            const ui::VykazTable table = ui::buildWeekTable(measurer, vypis, week, colors, width);
            benchmark::DoNotOptimize(ui::vykazTableView(measurer, table, colors, false, width));
        }
        benchmark::DoNotOptimize(
            ui::vykazTableView(measurer, ui::buildSumTable(vypis, colors), colors, false, width));
        benchmark::DoNotOptimize(
            ui::vykazTableView(measurer, ui::buildVyuctovaniTable(vypis, colors), colors, false, width));
    }
    // Items are orders, so the rate reads as orders per second over all the tables together.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReportTables)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
