// The order editor opened on a stored order: the checks and reads of editObjednavka, the page's
// holder built on the catalogue, and its history loaded, until the editor's state is published.
#include "app/objednavka_cubit.h"
#include "order_fixture.h"
#include "ui/navigation/pages.h"
#include "ui/order_editor/edit_objednavka_logic.h"
#include "ui/order_editor/program_order_editor.h"

#include <QCoroSignal>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Opens the editor's page as its QML does (the logic on the page's args) and closes it once the
// holder has published its history.
class OpeningPages final : public ui::Pages {
public:
    QCoro::Task<std::optional<QVariant>> push(QString route, QVariantMap args) override {
        Q_UNUSED(route);
        auto page = std::make_unique<ui::EditObjednavkaLogic>();
        page->setArgs(args);
        ObjednavkaCubit* cubit = page->cubit();
        while (cubit && !cubit->state().historieData) {
            auto published = qCoro(cubit, &ObjednavkaCubit::stateChanged);
            co_await std::move(published);
        }
        historie = cubit && cubit->state().historieData ? cubit->state().historieData->vyrids.size() : 0;
        co_return std::nullopt;
    }
    void pop() override {}

    qsizetype historie = 0;
};

void BM_OpenEditor(benchmark::State& state) {
    const bench::OrderFixture fixture(state.range(0), 3);
    const QList<Objednavka> orders = test::run(DB::getObjednavky());
    if (orders.isEmpty()) {
        state.SkipWithError("no order");
        return;
    }
    OpeningPages pages;
    ui::ProgramOrderEditor editor([&pages]() -> ui::Pages* { return &pages; }, nullptr);
    for (auto _ : state)
        test::run(editor.editObjednavka(orders.constFirst(), orders.constFirst().karta()));
    if (pages.historie == 0)
        state.SkipWithError("no history");
    state.counters["historie"] = double(pages.historie);
}
BENCHMARK(BM_OpenEditor)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
