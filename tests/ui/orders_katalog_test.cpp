// The order editor's catalogue panes: the categories by id, the counts of ordered products, the
// back swipe and grid rules, the category pane's entries and the custom product edit.
#include "app_fixture.h"
#include "fakes/fixed_measurer.h"
#include "fakes/scripted_dialogs.h"
#include "katalog_builder.h"

#include "ui/navigation/vyrobek_page.h"
#include "ui/orders/katalog_panes.h"
#include "ui/orders/kategorie_list_model.h"
#include "ui/orders/vyrobek_list_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using test::vyrobek;

namespace {

// Nápoje (1): 11 Pivo, 12 Džus; Drogerie (2): 21 Mýdlo; two custom lines offered.
TObjed katalogOfPanes() {
    // The catalogue has two categories: Nápoje holds products 11 and 12, and Drogerie holds
    // product 21. Product 12 gets an empty value where the other two get a number, so the panes
    // are also exercised with that field absent.
    return test::KatalogBuilder(1, 2)
        .kategorie(
            1, 0, QStringLiteral(u"Nápoje"),
            {vyrobek(11, QStringLiteral("Pivo"), 501, 2590), vyrobek(12, QStringLiteral(u"Džus"), {}, 1500)})
        .kategorie(2, 1, QStringLiteral("Drogerie"), {vyrobek(21, QStringLiteral(u"Mýdlo"), 300, 1000)})
        .build();
}

// Custom lines use negative product ids, matching the custom-product pseudo category -1 in the
// tests below. The second line has an empty name and a zero price; because no case orders it, it
// must never produce a count.
QList<Vyrobek> customLinesOfPanes() {
    return {vyrobek(-1, QStringLiteral("Koš"), std::nullopt, 5000), vyrobek(-2, QString(), std::nullopt, 0)};
}

std::unique_ptr<ObjednavkaCubit> panesCubitFor(const Objednavka& o) {
    // Every test builds its cubit through this helper with the same settings, so only the order
    // passed in differs between tests.
    return std::make_unique<ObjednavkaCubit>(o, 10, false, ListStyle::tabulka, VyrSort::jmeno);
}

// One measurer is shared by every product list model in the file; each model keeps only a pointer
// to it.
const test::FixedMeasurer panesMeasurer;

} // namespace

// The three negative ids resolve to fixed pseudo categories even though the catalogue never lists
// them. Id 7 resolves to nothing because the catalogue lacks it, and id -4 because no pseudo
// category has that id.
TEST(KatalogPanes, KategorieByIdKnowsThePseudoCategoriesAndNoMissingOne) {
    const auto cubit = panesCubitFor(test::objednavka(katalogOfPanes()));
    struct Case {
        qint64 id;
        std::optional<Kategorie> kategorie;
    };
    const Case cases[] = {
        {-1, Kategorie(-1, -1, QStringLiteral(u"Ostatní"))},
        {-2, Kategorie(-2, -2, QStringLiteral("Z historie"))},
        {-3, Kategorie(-3, -3, QStringLiteral(u"Přehled zboží"))},
        {2, Kategorie(2, 1, QStringLiteral("Drogerie"))},
        {7, std::nullopt},  // not in this catalogue
        {-4, std::nullopt}, // no pseudo category
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ui::kategorieById(cubit->state(), c.id), c.kategorie);
    }
    // A miss leaves the catalogue as it was.
    EXPECT_FALSE(cubit->state().objednavka.to().katid2kat()->contains(7));
}

// Each count is the number of distinct products with a nonzero quantity, and -3 totals all of
// them. For example, 11×3 and 12×1 give category 1 a count of 2, not 4. Custom products and
// products with no category fall under -1. Zero quantities are dropped, so ordering nothing yields
// an empty map.
TEST(KatalogPanes, OrderedCountsCountProductsNotPieces) {
    struct Case {
        const char* what;
        Zbozi zbozi;
        misc::OrderedMap<qint64, qint64> counts;
    };
    const Case cases[] = {
        {"two products of one category", {{11, 3}, {12, 1}}, {{1, 2}, {-3, 2}}},
        {"a custom product", {{11, 3}, {-1, 2}}, {{1, 1}, {-3, 2}, {-1, 1}}},
        {"a quantity set back to 0", {{11, 0}, {21, 1}}, {{2, 1}, {-3, 1}}},
        {"a product the catalogue does not place", {{99, 1}}, {{-1, 1}, {-3, 1}}},
        {"nothing ordered", {{12, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cubit = panesCubitFor(test::objednavka(katalogOfPanes(), c.zbozi, customLinesOfPanes()));
        const misc::OrderedMap<qint64, qint64> counts = ui::orderedCounts(cubit->state());
        // Comparing sizes catches extra keys that the value-by-value loop alone would miss.
        EXPECT_EQ(counts.size(), c.counts.size());
        for (const auto& [id, count] : c.counts)
            EXPECT_EQ(counts.value(id, 0), count) << id;
        // The history pseudo category -2 never gets a count, whatever was ordered.
        EXPECT_FALSE(counts.contains(-2));
    }
}

// Only movements strictly above 8 close, so 8 itself does not, and neither does a backward
// movement. The number of columns is the width divided by 280, rounded up, with a minimum of 1.
// For example, 1200/280 ≈ 4.3 gives 5 columns, and a width of 0 still gives 1.
TEST(KatalogPanes, ABackSwipeNeedsOneMovementOfMoreThan8PixelsAndTilesAtMost280Wide) {
    struct Swipe {
        double movement;
        bool closes;
    };
    for (const Swipe& s :
         {Swipe{9, true}, Swipe{8.5, true}, Swipe{8, false}, Swipe{2, false}, Swipe{-20, false}}) {
        SCOPED_TRACE(s.movement);
        EXPECT_EQ(ui::closesByBackSwipe(s.movement), s.closes);
    }
    struct Grid {
        double width;
        int columns;
    };
    for (const Grid& g :
         {Grid{0, 1}, Grid{280, 1}, Grid{281, 2}, Grid{560, 2}, Grid{561, 3}, Grid{1200, 5}}) {
        SCOPED_TRACE(g.width);
        EXPECT_EQ(ui::kategorieGridColumns(g.width), g.columns);
    }
}

TEST(KategorieListModel, EntriesWithTheirCountsAndOnlyTheChangedEntryReports) {
    const auto cubit = panesCubitFor(test::objednavka(katalogOfPanes(), {{11, 3}}, customLinesOfPanes()));
    ui::KategorieListModel model;
    model.setCubit(cubit.get());
    // The -1 entry comes first because the order has custom lines. The real categories follow,
    // sorted by name rather than by id.
    EXPECT_EQ(model.keys(), (QList<qint64>{-1, 2, 1})); // by name: Drogerie, Nápoje
    // Turning on the overview puts -3 in front of the other entries, which shifts every row by
    // one.
    model.setWithPrehled(true);
    EXPECT_EQ(model.keys(), (QList<qint64>{-3, -1, 2, 1}));
    const auto countOf = [&](int row) {
        return model.index(row).data(ui::KategorieListModel::CountRole).toInt();
    };
    EXPECT_EQ(countOf(0), 1);
    EXPECT_EQ(countOf(3), 1);
    EXPECT_EQ(model.index(0).data(ui::KategorieListModel::JmenoRole), QStringLiteral(u"Přehled zboží"));
    EXPECT_EQ(model.index(0).data(ui::KategorieListModel::IconRole), QStringLiteral("shopping_basket"));
    EXPECT_EQ(model.index(2).data(ui::KategorieListModel::IconRole), QString());

    // A second product of Drogerie changes its count and the overview's, nothing else.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Ordering product 21 raises Drogerie from 0 to 1 product and the overview from 1 to 2. The
    // model must report exactly these two rows, each with only CountRole changed.
    cubit->changeZbozi(21, 2);
    ASSERT_EQ(changed.count(), 2);
    QList<int> rows;
    for (const QList<QVariant>& signal : changed) {
        rows << signal[0].toModelIndex().row();
        EXPECT_EQ(signal[2].value<QList<int>>(), QList<int>{ui::KategorieListModel::CountRole});
    }
    // The rows are sorted before comparing, so the test does not depend on the order in which the
    // two signals are emitted.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{0, 2}));
    EXPECT_EQ(countOf(0), 2);
    EXPECT_EQ(countOf(2), 1);
    // Going from 2 to 4 pieces leaves the number of products unchanged, so no further dataChanged
    // is emitted.
    cubit->changeZbozi(21, 4); // more pieces, the same products
    EXPECT_EQ(changed.count(), 2);

    // A search that matches no category keeps the custom products; the overview stays.
    cubit->filterKategorieFor(QStringLiteral("zzz"));
    EXPECT_EQ(model.keys(), (QList<qint64>{-3, -1}));
    EXPECT_EQ(reset.count(), 0);
}

TEST(KategorieListModel, WithNeitherPseudoCategoryANoMatchLeavesNoEntry) {
    // This catalogue has no custom lines, so with the overview off nothing outside the real
    // categories can appear.
    const TObjed bezOstatnich =
        test::KatalogBuilder(3)
            .kategorie(1, 0, QStringLiteral(u"Nápoje"), {vyrobek(11, QStringLiteral("Pivo"))})
            .build();
    const auto cubit = panesCubitFor(test::objednavka(bezOstatnich));
    ui::KategorieListModel model;
    model.setCubit(cubit.get());
    EXPECT_EQ(model.keys(), QList<qint64>{1});
    cubit->filterKategorieFor(QStringLiteral("mýdlo"));
    EXPECT_EQ(model.count(), 0);
    // The upper-case term matches the category through its product Pivo, so the search covers
    // product names as well as category names, ignoring case.
    cubit->filterKategorieFor(QStringLiteral("PIVO"));
    EXPECT_EQ(model.keys(), QList<qint64>{1});
}

TEST(VyrobekListModel, ACategoryTheCatalogueLacksListsNothing) {
    const auto cubit = panesCubitFor(test::objednavka(katalogOfPanes(), {{11, 1}}, customLinesOfPanes()));
    for (const qint64 id : {7, -4}) {
        SCOPED_TRACE(id);
        ui::VyrobekListModel model;
        model.setMeasurer(&panesMeasurer);
        // The category and measurer are set before the cubit, so the list is built once against a
        // category the catalogue lacks.
        model.setKategorie(id);
        model.setCubit(cubit.get());
        EXPECT_EQ(model.count(), 0);
        EXPECT_EQ(model.kategorieJmeno(), QString());
    }
}

TEST(CustomProductEdit, TheEditorsProductReplacesTheLineAndNothingKeepsIt) {
    const auto cubit = panesCubitFor(test::objednavka(katalogOfPanes(), {{-1, 2}}, customLinesOfPanes()));
    test::ScriptedPages pages;
    ui::VyrobekListModel model;
    model.setMeasurer(&panesMeasurer);
    model.setPages(&pages);
    model.setKategorie(app::kKatOstatni);
    model.setCubit(cubit.get());
    ASSERT_TRUE(model.canEdit());
    EXPECT_EQ(model.kategorieJmeno(), QStringLiteral(u"Ostatní"));

    const Vyrobek dearer =
        customLinesOfPanes()[0].copyWith({.jmeno = QStringLiteral(u"Koš dárkový"), .cena = 7000});
    // The scripted pages answer the first edit with the dearer product and the second with no
    // result.
    pages.result(QVariant::fromValue(dearer));
    pages.result(std::nullopt);
    model.edit(-1);
    // Pages may answer asynchronously, so settle() runs pending work before the results are
    // checked.
    test::settle();
    ASSERT_EQ(pages.pushes.size(), 1);
    EXPECT_EQ(pages.pushes[0].route, ui::route::editVyrobek);
    EXPECT_EQ(ui::editVyrobekTitleOf(pages.pushes[0].args), QStringLiteral(u"Upravit Ostatní Výrobek"));
    EXPECT_EQ(ui::editVyrobekOf(pages.pushes[0].args), customLinesOfPanes()[0]);
    EXPECT_EQ(cubit->state().objednavka.ostatni()->at(0), dearer);
    // The order holds 2 of line -1, so the new price of 7000 makes a total of 14000.
    EXPECT_EQ(cubit->state().objednavka.cena(), 14000); // the total follows the new price
    EXPECT_EQ(model.index(0).data(ui::VyrobekListModel::NazevRole), QStringLiteral(u"Koš dárkový"));

    // Closing the editor without a product still counts as a push, but the line keeps the product
    // set by the first edit.
    model.edit(-1); // closed without a product
    test::settle();
    EXPECT_EQ(pages.pushes.size(), 2);
    EXPECT_EQ(cubit->state().objednavka.ostatni()->at(0), dearer);
}

TEST(CustomProductEdit, OnlyCustomProductsOfAnOpenOrderAreEdited) {
    test::ScriptedPages pages;
    const auto potvrzena = panesCubitFor(test::objednavka(katalogOfPanes(), {}, customLinesOfPanes(), 1));
    const auto otevrena = panesCubitFor(test::objednavka(katalogOfPanes(), {}, customLinesOfPanes()));
    struct Case {
        const char* what;
        ObjednavkaCubit* cubit;
        qint64 kategorie;
        qint64 vyrId;
    };
    const Case cases[] = {
        {"a confirmed order", potvrzena.get(), app::kKatOstatni, -1},
        {"a catalogue product", otevrena.get(), 1, 11},
        {"a line the list does not hold", otevrena.get(), app::kKatOstatni, -9},
    };
    // All cases share one pages object, so an empty push list at the end of each case also shows
    // that no earlier case pushed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::VyrobekListModel model;
        model.setMeasurer(&panesMeasurer);
        model.setPages(&pages);
        model.setKategorie(c.kategorie);
        model.setCubit(c.cubit);
        model.edit(c.vyrId);
        test::settle();
        EXPECT_TRUE(pages.pushes.isEmpty());
    }
}
