// A save that commits while a full rebuild folds the log shows in the tables once the rebuild has
// returned, and the tables are current.
#include "core/sync/projection_fixture.h"

#include "core/sync/fold_worker.h"
#include "core/sync/rebuild.h"

#include <functional>
#include <ostream>
#include <utility>

namespace test {
namespace {

// When the held fold lets the save commit: before it reads the log, or after it has read all of it
// and before the rebuild writes the rows from it.
enum class When { FoldStarts, LogRead };

using Save = std::function<QCoro::Task<void>()>;

// The rebuild's fold, held until the save has committed; only the first fold saves.
QCoro::Task<synchro::FoldResult> heldFold(std::shared_ptr<db::Database> database,
                                          synchro::FoldProgress progress, When when,
                                          std::shared_ptr<Save> save) {
    if (when == When::FoldStarts && *save) {
        QCoro::Task<void> saving = std::exchange(*save, Save())();
        co_await std::move(saving);
    }
    QCoro::Task<synchro::FoldResult> fold = synchro::foldAndMaterialise(database, std::move(progress));
    synchro::FoldResult result = co_await std::move(fold);
    if (when == When::LogRead && *save) {
        QCoro::Task<void> saving = std::exchange(*save, Save())();
        co_await std::move(saving);
    }
    co_return result;
}

struct SaveCase {
    const char* name;
    // Makes the save of the card stored under the key, before the rebuild starts.
    std::function<Save(qint64 key)> save;
    QStringList cards; // jmeno|poznamka of every card afterwards
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(When when, std::ostream* os) {
    *os << (when == When::FoldStarts ? "when the fold starts" : "once the log is read");
}

class SaveDuringRebuildTest : public ProjectionTest,
                              public ::testing::WithParamInterface<std::tuple<SaveCase, When>> {};

} // namespace

TEST_P(SaveDuringRebuildTest, ShowsInTheTablesWhenTheRebuildReturns) {
    const auto& [c, when] = GetParam();
    ingest({peer.karta("g_000000000000c001", "Potraviny")});
    reproject();
    const qint64 key = *localFor(QStringLiteral("karta"), QStringLiteral("g_000000000000c001"));

    auto save = std::make_shared<Save>(c.save(key));
    synchro::WholeLogFold fold = [when = when, save](std::shared_ptr<db::Database> database,
                                                     synchro::FoldProgress progress) {
        return heldFold(std::move(database), std::move(progress), when, save);
    };
    run(synchro::rebuildUserData(DB::currentDatabase(), {}, std::move(fold)));

    EXPECT_FALSE(*save); // the save ran
    EXPECT_EQ(rows(QStringLiteral("SELECT jmeno, poznamka FROM karta ORDER BY id_karty")), c.cards);
    EXPECT_EQ(materializedSeq(), maxSeq());
}

INSTANTIATE_TEST_SUITE_P(
    , SaveDuringRebuildTest,
    ::testing::Combine(
        ::testing::Values(SaveCase{"edit",
                                   [](qint64 key) -> Save {
                                       KartaFields f = run(DB::getKarta(key, true))->fields();
                                       f.poznamka = QStringLiteral("Zavřeno v pondělí");
                                       return [karta = Karta(f)] { return DB::saveKarta(karta); };
                                   },
                                   {R"("Potraviny"|"Zavřeno v pondělí")"}},
                          SaveCase{"new_card",
                                   [](qint64) -> Save {
                                       return [] {
                                           return DB::saveKarta(
                                               Karta(KartaFields{.jmeno = QStringLiteral("Drogerie")}));
                                       };
                                   },
                                   {R"("Potraviny"|"")", R"("Drogerie"|"")"}},
                          // The delta refuses a deleted card: a second rebuild.
                          SaveCase{"deleted_card",
                                   [](qint64 key) -> Save { return [key] { return DB::rmKarta(key); }; },
                                   {}}),
        ::testing::Values(When::FoldStarts, When::LogRead)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == When::FoldStarts
                                                                ? "_when_the_fold_starts"
                                                                : "_once_the_log_is_read");
    });

} // namespace test
