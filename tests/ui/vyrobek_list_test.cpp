// The order editor's product lists: column widths, table or tiles, the row texts, the counter's lock
// and a list model whose rows report only their own changes.
#include "fakes/fixed_measurer.h"
#include "katalog_builder.h"

#include "ui/orders/vyr_table.h"
#include "ui/orders/vyrobek_list_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using test::vyrobek;

namespace {

// Nápoje (1): 11 Pivo ležák (no. 501, 25.90 Kč), 12 Džus (no number, 15 Kč); Drogerie (2): 21 Mýdlo.
TObjed listKatalog() {
    // Builds categories 1 and 2 with the products listed above, prices in hundredths.
    return test::KatalogBuilder(1, 2)
        .kategorie(1, 0, QStringLiteral("Nápoje"),
                   {vyrobek(11, QStringLiteral("Pivo ležák"), 501, 2590),
                    vyrobek(12, QStringLiteral("Džus"), {}, 1500)})
        .kategorie(2, 1, QStringLiteral("Drogerie"), {vyrobek(21, QStringLiteral("Mýdlo"), 300, 1000)})
        .build();
}

// Two custom lines with negative ids: -1 has no name and costs 0, and -2 "Koš" costs 5000
// hundredths.
QList<Vyrobek> prazdneRadky() {
    return {vyrobek(-1, QString(), std::nullopt, 0), vyrobek(-2, QStringLiteral("Koš"), std::nullopt, 5000)};
}

// Measures every model with the fixed-width fake.
const test::FixedMeasurer measurer;

// Builds a cubit over the order in the given list style, with products sorted by name.
std::unique_ptr<ObjednavkaCubit> cubitFor(const Objednavka& o, ListStyle style = ListStyle::tabulka) {
    return std::make_unique<ObjednavkaCubit>(o, 10, false, style, VyrSort::jmeno);
}

} // namespace

TEST(VyrTable, ColumnsFitTheirValuesAndAtLeastTheirHeaders) {
    // 7 px a character in the body, 6.5 px in the 13-px header; fitWidth adds 8 and rounds up plus 1.
    const QList<Vyrobek> vyrobky = listKatalog().vyrid2vyrobek()->values();
    // 120 gives the widest row number, "120.", which is 4 × 7 + 8 + 1 = 37. The header "Č. výr."
    // is 7 × 6.5 + 8 = 53.5, rounded up to 54, plus 1 = 55.
    const ui::VyrTableWidths w = ui::measureVyrTable(measurer, vyrobky, 120, 1.5);
    EXPECT_EQ(w.number, 37);  // "120." bold
    EXPECT_EQ(w.cislo, 55);   // the header "Č. výr." is wider than "501"
    EXPECT_EQ(w.cena, 65);    // "25.90 Kč"
    EXPECT_EQ(w.celkem, 79);  // "2590.99 Kč"
    EXPECT_EQ(w.obvykle, 56); // the default minimum
    EXPECT_EQ(w.pocet, 106);
    EXPECT_EQ(w.nazevMin, 150);                                 // 100 at text scale 1.5
    // Even with no products the header sets the width: "Balení" is 6 × 6.5 + 8 + 1 = 48.
    EXPECT_EQ(ui::measureVyrTable(measurer, {}, 0).baleni, 48); // header "Balení"
}

// A table shows only in tabulka style, and only when the width reaches both the floor (550, or 606
// with history) and vyrTableNeeded. The defaults need 516, or 572 with history, which is under the
// floors, so the floors decide. The wide baleni raises the need to 672, above them.
TEST(VyrTable, ATableNeedsItsColumnsAndAtLeast550PixelsOr606WithHistory) {
    const ui::VyrTableWidths defaults; // 516 px needed, 572 with the history's column
    ui::VyrTableWidths wide;
    wide.baleni = 200; // 672 px needed
    struct Case {
        const char* what;
        ListStyle style;
        double width;
        ui::VyrTableWidths widths;
        bool history;
        bool table;
    };
    const Case cases[] = {
        {"below the floor", ListStyle::tabulka, 549, defaults, false, false},
        {"at the floor", ListStyle::tabulka, 550, defaults, false, true},
        {"history below its floor", ListStyle::tabulka, 605, defaults, true, false},
        {"history at its floor", ListStyle::tabulka, 606, defaults, true, true},
        {"wide columns need more", ListStyle::tabulka, 671, wide, false, false},
        {"wide columns fit", ListStyle::tabulka, 672, wide, false, true},
        {"tiles preferred", ListStyle::dlazdice, 2000, defaults, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::showVyrTable(c.style, c.width, c.widths, c.history), c.table);
    }
    // History adds the usual-quantity column, 572 − 516 = 56, the obvykle default.
    EXPECT_EQ(ui::vyrTableNeeded(defaults, false), 516);
    EXPECT_EQ(ui::vyrTableNeeded(defaults, true), 572);
}

TEST(VyrTable, RowTextsAndTheCounterLock) {
    // The total is price × count in hundredths: 1250 × 3 = 3750 → "37.50 Kč". A zero count gives
    // an empty text.
    EXPECT_EQ(ui::celkemText(1250, 0), QString());
    EXPECT_EQ(ui::celkemText(1250, 3), QStringLiteral("37.50\u00A0Kč"));
    const Vyrobek pivo = vyrobek(11, QStringLiteral("Pivo"), 501, 2590);
    // The tile title is the number, a comma, then the name. Details skip empty parts, and a whole
    // price shows no decimals.
    EXPECT_EQ(ui::tileTitle(pivo), QStringLiteral("501, Pivo"));
    EXPECT_EQ(ui::tileDetails(pivo), QStringLiteral("1 ks  Ks/ktn: 6   Cena: 25.90\u00A0Kč"));
    const Vyrobek prazdny =
        vyrobek(-1, QString(), std::nullopt, 0).copyWith({.obsah_baleni = QString(), .ks_ktn = QString()});
    EXPECT_EQ(ui::tileTitle(prazdny), QStringLiteral("(bez názvu)"));
    EXPECT_EQ(ui::tileDetails(prazdny), QStringLiteral("Cena: 0\u00A0Kč"));

    // A counter is locked for a line with no name, no number and no pieces, and in a searchOnly
    // order even when it holds pieces.
    struct Case {
        const char* what;
        Vyrobek vyrobek;
        qint64 count;
        bool searchOnly;
        bool editable;
    };
    const Case cases[] = {
        {"a named product", pivo, 0, false, true},
        {"an empty custom line", prazdny, 0, false, false},
        {"an empty line that still holds pieces", prazdny, 2, false, true},
        {"a line with only a number", prazdny.copyWith({.cislo = 7}), 0, false, true},
        {"a confirmed order", pivo, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::counterEditable(c.vyrobek, c.count, c.searchOnly), c.editable);
    }
}

// The model sorts category 1 by name, so Džus (12) comes before Pivo (11); Džus's total is 1 ×
// 1500 = "15 Kč".
TEST(VyrobekListModel, ACounterStepReportsOnlyItsOwnRow) {
    const auto cubit = cubitFor(test::objednavka(listKatalog(), {{12, 1}}));
    ui::VyrobekListModel model;
    model.setMeasurer(&measurer);
    model.setKategorie(1);
    model.setCubit(cubit.get());
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.keys(), (QList<qint64>{12, 11})); // by name
    EXPECT_EQ(model.index(0).data(ui::VyrobekListModel::CelkemRole), QStringLiteral("15\u00A0Kč"));
    EXPECT_FALSE(model.history());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // changeCount goes through the cubit, which appends product 11 to the goods. The model then
    // signals dataChanged for row 1 alone, with no insert and no reset.
    model.changeCount(11, 3);
    EXPECT_EQ(cubit->state().objednavka.zbozi(), (Zbozi{{12, 1}, {11, 3}}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(model.index(1).data(ui::VyrobekListModel::CountRole), 3);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    // A change in another category's product re-renders nothing here.
    cubit->changeZbozi(21, 2);
    EXPECT_EQ(changed.count(), 1);
}

// Each heading from vyrid2nadpis comes before the product it names. Striping counts again from
// each heading, so Nápoje's second product is the first striped row. The usual quantity here is id
// / 10: 21 → 2×, and 11 and 12 → 1×.
TEST(VyrobekListModel, HistorySectionsRestartTheStripingAndCarryTheUsualQuantity) {
    const TObjed to = listKatalog();
    const auto cubit = cubitFor(test::objednavka(to));
    auto data = std::make_shared<app::HistorieData>();
    for (const qint64 id : {21, 11, 12}) {
        data->vyrid2vyrobek.insert(id, to.vyrid2vyrobek()->at(id));
        data->vyrid2obvykle.insert(id, id / 10);
    }
    data->vyrids = {21, 11, 12};
    data->vyrid2nadpis = {{21, QStringLiteral("Drogerie")}, {11, QStringLiteral("Nápoje")}};
    cubit->setHistorieData(data);

    ui::VyrobekListModel model;
    model.setMeasurer(&measurer);
    model.setKategorie(app::kKatHistorie);
    model.setCubit(cubit.get());
    EXPECT_TRUE(model.history());
    struct Expected {
        bool heading;
        QString text; // the heading, or the usual quantity
        bool striped;
    };
    const QList<Expected> expected = {{true, QStringLiteral("Drogerie"), false},
                                      {false, QStringLiteral("2×"), false},
                                      {true, QStringLiteral("Nápoje"), false},
                                      {false, QStringLiteral("1×"), false},
                                      {false, QStringLiteral("1×"), true}};
    ASSERT_EQ(model.count(), expected.size());
    for (int row = 0; row < model.count(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex i = model.index(row);
        EXPECT_EQ(i.data(ui::VyrobekListModel::HeadingRole).toBool(), expected[row].heading);
        EXPECT_EQ(
            i.data(expected[row].heading ? ui::VyrobekListModel::NadpisRole : ui::VyrobekListModel::UsualRole)
                .toString(),
            expected[row].text);
        EXPECT_EQ(i.data(ui::VyrobekListModel::StripedRole).toBool(), expected[row].striped);
    }
    // Numbers count products only and skip headings, so 21, 11 and 12 are 1, 2 and 3.
    EXPECT_EQ(model.index(4).data(ui::VyrobekListModel::NumberRole), 3);
}

TEST(VyrobekListModel, LockedCountersAndTheOverviewOfOrderedGoods) {
    // The overview lists every goods entry, a quantity set back to 0 too, custom lines first, numbered.
    const auto cubit = cubitFor(test::objednavka(listKatalog(), {{21, 1}, {-2, 1}, {11, 0}}, prazdneRadky()));
    ui::VyrobekListModel prehled;
    prehled.setMeasurer(&measurer);
    prehled.setKategorie(app::kKatPrehled);
    prehled.setCubit(cubit.get());
    EXPECT_TRUE(prehled.numbered());
    EXPECT_EQ(prehled.keys(), (QList<qint64>{-2, 21, 11}));

    // The empty custom line's counter is locked until the line has a name.
    ui::VyrobekListModel ostatni;
    ostatni.setMeasurer(&measurer);
    ostatni.setKategorie(app::kKatOstatni);
    ostatni.setCubit(cubit.get());
    // The Ostatní list shows both custom lines whatever their counts.
    EXPECT_EQ(ostatni.keys(), (QList<qint64>{-1, -2}));
    EXPECT_EQ(ostatni.index(0).data(ui::VyrobekListModel::NazevRole), QStringLiteral("(bez názvu)"));
    EXPECT_FALSE(ostatni.index(0).data(ui::VyrobekListModel::EditableRole).toBool());
    EXPECT_TRUE(ostatni.index(0).data(ui::VyrobekListModel::CustomRole).toBool());
    // A locked counter ignores the change, so -1 is not added to the goods.
    ostatni.changeCount(-1, 2);
    EXPECT_FALSE(cubit->state().objednavka.zbozi()->contains(-1));
    // Naming the line unlocks its counter, and the same change is then stored.
    cubit->changeOstatniVyrobek(prazdneRadky()[0].copyWith({.jmeno = QStringLiteral("Dárek")}));
    EXPECT_TRUE(ostatni.index(0).data(ui::VyrobekListModel::EditableRole).toBool());
    ostatni.changeCount(-1, 2);
    EXPECT_EQ(cubit->state().objednavka.zbozi()->value(-1), 2);

    // A confirmed order only shows its counters.
    const auto potvrzena = cubitFor(test::objednavka(listKatalog(), {{11, 2}}, {}, 1));
    ui::VyrobekListModel model;
    model.setMeasurer(&measurer);
    model.setKategorie(1);
    model.setCubit(potvrzena.get());
    // Row 1 is Pivo (11), after Džus. In the confirmed order its counter is locked, and
    // changeCount leaves the goods as they were.
    EXPECT_FALSE(model.index(1).data(ui::VyrobekListModel::EditableRole).toBool());
    model.changeCount(11, 5);
    EXPECT_EQ(potvrzena->state().objednavka.zbozi(), (Zbozi{{11, 2}}));
}
