// The report tables: fitting their columns, their layout in a width, and the weekly, turnover and
// settlement tables of a small December.
#include "core/misc/money.h"
#include "core/misc/qt_printers.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/report/vykaz_tables.h"
#include "ui/text/table_fit.h"

#include "vykaz_month.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// 7 px per character of the body style (14 px), 6 px of the header style (12 px).
const test::FixedMeasurer kMeasurer;

// Collects the column titles in display order, so a test can compare which column groups a built
// table kept.
QStringList titles(const VykazTable& table) {
    QStringList out;
    for (const VCol& col : table.cols)
        out.push_back(col.title);
    return out;
}

// Dereferences the table's tip grid and indexes it by row and then by column, so both must lie
// within the table. An empty optional means the cell has no tooltip of its own.
std::optional<QString> tipOf(const VykazTable& table, int row, int col) {
    return (*table.tips)[row][col];
}

} // namespace

// Each case fits one column on its own. A fixed column ends up with the largest of its own width
// and the fitted widths of its header, values and footer. Each text is measured, then 8 is added,
// the result is rounded up and 1 more is added. A flexible column has no width and comes back
// without one. In the first case "#" needs 1 × 6 + 9 = 15 and "1" needs 16, so 28 stays.
TEST(VykazTable, FixedColumnsGrowToTheirTextsAndFlexibleOnesAreKept) {
    struct Case {
        const char* name;
        VCol col;
        QStringList values;
        QString footer;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"its own width when the texts are narrower",
         {.title = "#", .width = 28, .numeric = true},
         {"1", "2"},
         {},
         28},
        // A long one-word header: 14 × 6 + 8, rounded up, + 1.
        {"a one-word header widens", {.title = "Velkoobchodník", .width = 40}, {}, {}, 93},
        // Words wrap: only "Velkoobchod" (11 × 6) must fit.
        {"a header of several words wraps", {.title = "Velkoobchod a sleva", .width = 40}, {}, {}, 75},
        // A numeric cell stays on one line: "1 234 567,-" is 11 × 7.
        {"numeric values on one line",
         {.title = "Cena", .width = 40, .numeric = true},
         {"1 234 567,-"},
         {},
         86},
        {"the footer in bold counts too",
         {.title = "Cena", .width = 40, .numeric = true},
         {"1,-"},
         "12 345 678,-",
         93},
        // Text wraps between words: the widest word "Supermarket" is 11 × 7.
        {"wrapping text needs its widest word",
         {.title = "Karta", .width = 40},
         {"Supermarket U Nádraží"},
         {},
         86},
        {"a flexible column is kept",
         {.title = "Velkoobchodník"},
         {"Supermarket U Nádraží"},
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Values and footers are given per column, so the single column's data is wrapped in
        // one-element lists.
        const QList<VCol> fitted = fitVykazCols(kMeasurer, {c.col}, {c.values}, {c.footer});
        ASSERT_EQ(fitted.size(), 1) << c.name;
        EXPECT_EQ(fitted[0].width, c.expected) << c.name;
        // Fitting touches only the width; the title comes back as it was given.
        EXPECT_EQ(fitted[0].title, c.col.title) << c.name;
    }
    // Splitting on any run of whitespace, tabs and newlines included, drops the empty pieces at
    // both ends.
    EXPECT_EQ(vykazWords(QStringLiteral("  a \t b\nc  ")), (QStringList{"a", "b", "c"}));
}

// The flexible part ranges from 2 × 60 = 120 to 2 × 100 = 200 and is split 2 : 1 by flex. Between
// the bounds, at 318, that part is 318 − 150 − 8 = 160, so b gets 106.67 and d gets 53.33.
TEST(VykazTable, LayoutSharesTheRestAmongFlexibleColumnsWithinTheirBoundsOrScrolls) {
    // Fixed 100 + 50, two flexible columns (flex 2 and 1), 8 for the row's insets.
    const QList<VCol> cols = {
        {.title = "a", .width = 100}, {.title = "b", .flex = 2}, {.title = "c", .width = 50}, {.title = "d"}};
    // 150 fixed + 2 flexible columns × 60 + 8 insets = 278.
    EXPECT_EQ(vykazWidthOf(cols, 60), 278);
    struct Case {
        const char* name;
        double available;
        double width;
        bool scrolls;
        QList<double> widths;
    };
    const Case cases[] = {
        {"below the minimum: minimum width, scrolls", 200, 278, true, {100, 80, 50, 40}},
        {"exactly the minimum", 278, 278, false, {100, 80, 50, 40}},
        {"between the bounds", 318, 318, false, {100, 106.6667, 50, 53.3333}},
        {"wide: each stops at maxFlex", 2000, 358, false, {100, 133.3333, 50, 66.6667}},
    };
    for (const Case& c : cases) {
        // Below 278 the table keeps its minimum width and scrolls. Above 358 (150 + 8 + 2 × 100)
        // it stops growing but does not scroll, so 2000 yields 358.
        const VykazLayout layout = layoutVykazTable(cols, 60, 100, c.available);
        EXPECT_EQ(layout.width, c.width) << c.name;
        EXPECT_EQ(layout.scrolls, c.scrolls) << c.name;
        ASSERT_EQ(layout.widths.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(layout.widths[i], c.widths[i], 0.001) << c.name << " column " << i;
    }
    // Without flexible columns the table is exactly widthOf wide whatever the bounds.
    const QList<VCol> fixed = {{.title = "a", .width = 60}, {.title = "b", .width = 96}};
    // 60 + 96 + 8 = 164; with no flexible column the bounds 96 and 160 play no part.
    EXPECT_EQ(layoutVykazTable(fixed, 96, 160, 1000).width, 164);
}

// Even rows keep the colour. On odd rows, false scales each channel by 0.93 (200 → 186, 100 → 93).
// True moves each channel 7% of the way to 255 (200 → 204, 100 → 111, 0 → 18).
TEST(VykazTable, CellColourIsShadedOnOddRowsTowardsTheTheme) {
    const QRgb color = qRgb(200, 100, 0);
    EXPECT_EQ(vykazCellShade(color, 0, false), color);
    EXPECT_EQ(vykazCellShade(color, 1, false), qRgb(186, 93, 0));
    EXPECT_EQ(vykazCellShade(color, 3, true), qRgb(204, 111, 18));
    EXPECT_EQ(vykazCellShade(color, 2, true), color);
}

// The basic columns always show. After them come the wholesaler pair, then the row number, then
// the matrix columns, each group whole and only while it fits in the width left. For week 49 at
// 715: 352 + 160 + 28 = 540, and the matrix's 176 would make 716, one too many, so the matrix is
// dropped.
TEST(VykazTables, TheWeekTableChoosesItsColumnGroupsByTheWidthLeft) {
    const Vypis vypis = test::VykazMonth().vypis();
    struct Case {
        const char* name;
        int week;
        double available;
        QStringList titles;
    };
    // Week 49 fitted: the basic columns 64 + 84 + 56, with 148 for the card column and the row 352;
    // the wholesaler pair 120 + 40; "#" 28; two matrix columns of 88. Week 50: basic 354 ("10. 12."
    // widens "Závoz" to 58), one matrix column of 88.
    const Case cases[] = {
        {"wide: everything",
         49,
         2000,
         {"#", "Návštěva", "Karta", "Cena", "Velkoobchod", "Sleva", "Závoz", "Jitřenka", "Jitřenka (5%)"}},
        {"no room for the matrix",
         49,
         352 + 160 + 28 + 175,
         {"#", "Návštěva", "Karta", "Cena", "Velkoobchod", "Sleva", "Závoz"}},
        {"the wholesaler pair without the numbers",
         49,
         352 + 160 + 27,
         {"Návštěva", "Karta", "Cena", "Velkoobchod", "Sleva", "Závoz"}},
        {"the numbers without the wholesaler pair",
         49,
         352 + 28,
         {"#", "Návštěva", "Karta", "Cena", "Závoz"}},
        {"only the basic columns", 49, 352 + 27, {"Návštěva", "Karta", "Cena", "Závoz"}},
        {"the numbers and the matrix without the wholesaler pair",
         50,
         354 + 28 + 88,
         {"#", "Návštěva", "Karta", "Cena", "Závoz", "Morvane"}},
    };
    // In week 50 at 470 the wholesaler pair would need 514 and is skipped. The number (382) and
    // the one matrix column (470) still fit, so a skipped group does not stop the later ones.
    for (const Case& c : cases)
        EXPECT_EQ(titles(buildWeekTable(kMeasurer, vypis, c.week, myLight(), c.available)), c.titles)
            << c.name;
}

// Each row puts its price in Cena and again only in the matrix column of its wholesaler and
// discount; the other matrix cells stay empty.
TEST(VykazTables, TheWeekTableShowsEachPriceInCenaAndInItsOneMatrixColumn) {
    const Vypis vypis = test::VykazMonth().vypis();
    const MyColors& colors = myLight();
    const VykazTable wide = buildWeekTable(kMeasurer, vypis, 49, colors, 2000);
    ASSERT_EQ(wide.rows.size(), 2);
    EXPECT_EQ(wide.rows[0], (QStringList{"1", "1. 12.", "Potraviny Alfa", "1000,-", "Jitřenka", "", "2. 12.",
                                         "1000,-", ""}));
    EXPECT_EQ(wide.rows[1],
              (QStringList{"2", "1. 12.", "Beta market", "190,-", "Jitřenka", "5%", "3. 12.", "", "190,-"}));
    // The Cena footer is 1000 + 190 = 1190, and the matrix footers split that total by column.
    EXPECT_EQ(wide.footers, (QStringList{"", "", "Celkem", "1190,-", "", "", "", "1000,-", "190,-"}));
    // accentIndex points at the card column: index 2 after "#" here, and 1 when "#" is hidden
    // below.
    EXPECT_EQ(wide.accentIndex, 2);
    EXPECT_EQ(wide.cols[1].cellColor, colors.weekHighlight);
    EXPECT_EQ(wide.cols[3].textColor, colors.reportEmphasis);
    EXPECT_EQ(wide.cols[7].headerColor, colors.voColumn);
    // Both flexible bounds of the card column are 140, above the 107 its widest card needs.
    EXPECT_EQ(wide.minFlex, 140);
    EXPECT_EQ(wide.maxFlex, 140); // "Potraviny Alfa" is 14 × 7 + 8 + 1 = 107
    // With every group shown no cell has a tooltip of its own.
    for (const auto& row : *wide.tips)
        for (const auto& tip : row)
            EXPECT_FALSE(tip);

    // Hidden groups move into the card's tooltip: the row number and the wholesaler with its discount.
    const VykazTable narrow = buildWeekTable(kMeasurer, vypis, 49, colors, 352);
    EXPECT_EQ(titles(narrow), (QStringList{"Návštěva", "Karta", "Cena", "Závoz"}));
    EXPECT_EQ(narrow.accentIndex, 1);
    // The card tip joins the card name, "#" with the row number, and the wholesaler label with
    // newlines; a nonzero discount appends ", sleva 5%".
    EXPECT_EQ(tipOf(narrow, 0, 1), QStringLiteral("Potraviny Alfa\n#1\nJitřenka"));
    EXPECT_EQ(tipOf(narrow, 1, 1), QStringLiteral("Beta market\n#2\nJitřenka, sleva 5%"));
    // Only the card column carries the tip; the date column has none.
    EXPECT_FALSE(tipOf(narrow, 1, 0));
}

// weeks() sorts week numbers ascending, so a late-December order's ISO week 1 comes before 49 and
// 50 and gets a table of its own.
TEST(VykazTables, ALateDecemberOrderInIsoWeekOneIsItsOwnFirstWeek) {
    const Vypis vypis = test::VykazMonth().vypis();
    EXPECT_EQ(vypis.weeks(), (QList<int>{1, 49, 50}));
    const VykazTable week1 = buildWeekTable(kMeasurer, vypis, 1, myLight(), 2000);
    ASSERT_EQ(week1.rows.size(), 1);
    // mid(1, 3) skips the row number and takes the date, card and price.
    EXPECT_EQ(week1.rows[0].mid(1, 3), (QStringList{"29. 12.", "Delta", "285,-"}));
}

// Rows are wholesaler labels, one per wholesaler and discount. Columns are the weeks in weeks()
// order plus a total, and an empty cell means no turnover. The footer sums each week: 285, 1000 +
// 190 = 1190, 500, and 1975 in all.
TEST(VykazTables, TheTurnoverTableSumsPerWholesalerDiscountAndWeek) {
    const Vypis vypis = test::VykazMonth().vypis();
    const MyColors& colors = myDark();
    const VykazTable sum = buildSumTable(vypis, colors);
    EXPECT_EQ(titles(sum), (QStringList{"Velkoobchod", "1.", "49.", "50.", "Celkem"}));
    EXPECT_EQ(sum.rows, (QList<QStringList>{
                            {"Jitřenka", "", "1000,-", "", "1000,-"},
                            {"Jitřenka (5%)", "285,-", "190,-", "", "475,-"},
                            {"Morvane", "", "", "500,-", "500,-"},
                        }));
    EXPECT_EQ(sum.footers, (QStringList{"Obrat", "285,-", "1190,-", "500,-", "1975,-"}));
    EXPECT_EQ(sum.cols[0].cellColor, colors.voColumn);
    // The label column has no width, so it is the flexible one.
    EXPECT_FALSE(sum.cols[0].width);
    EXPECT_EQ(sum.accentIndex, 0);
    EXPECT_EQ(sum.minFlex, 110);
    EXPECT_EQ(sum.maxFlex, 160);

    // A month without orders: the header and the footer with a zero total.
    const VykazTable empty = buildSumTable(Vypis(2025, 3, QList<Objednavka>{}), colors);
    EXPECT_EQ(titles(empty), (QStringList{"Velkoobchod", "Celkem"}));
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.footers, (QStringList{"Obrat", "0,-"}));
}

// Builds one row per vyuctovani() entry, with margin and discount written as percentages.
TEST(VykazTables, TheSettlementTableListsTheCommissionRows) {
    const Vypis vypis = test::VykazMonth().vypis();
    const VykazTable table = buildVyuctovaniTable(vypis, myLight());
    EXPECT_EQ(titles(table), (QStringList{"Marže", "Sleva", "Obrat", "Provize"}));
    ASSERT_EQ(table.rows.size(), vypis.vyuctovani().size());
    qint64 odmena = 0;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const OdmenaRow& r = vypis.vyuctovani()[i];
        EXPECT_EQ(table.rows[i][0], QString::number(r.marze) + u'%');
        // A discount of 0 leaves the cell empty; the margin always shows.
        EXPECT_EQ(table.rows[i][1], r.sleva == 0 ? QString() : QString::number(r.sleva) + u'%');
        odmena += r.odmena;
    }
    // The turnover footer, 1975, matches the turnover table's total; the commission footer sums
    // every row's odmena.
    EXPECT_EQ(table.footers, (QStringList{"Celkem", "", "1975,-", misc::fmtCenaShort(odmena)}));

    // Before the statement has loaded: header and footer only, zero sums.
    const VykazTable none = buildVyuctovaniTable(std::nullopt, myLight());
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.footers, (QStringList{"Celkem", "", "0,-", "0,-"}));
}

// A zero discount leaves the bare name; any other, negatives included, is appended in parentheses
// with its sign. vykazDay writes day and month without leading zeros, and an absent date gives an
// empty string.
TEST(VykazTables, WholesalerAndDiscountLabels) {
    const Velkoobchod vo(VelkoobchodFields{.jmeno = QStringLiteral("Jitřenka")});
    EXPECT_EQ(voSlevaLabel(VoSleva(vo, 0)), QStringLiteral("Jitřenka"));
    EXPECT_EQ(voSlevaLabel(VoSleva(vo, 5)), QStringLiteral("Jitřenka (5%)"));
    EXPECT_EQ(voSlevaLabel(VoSleva(vo, -3)), QStringLiteral("Jitřenka (-3%)"));
    EXPECT_EQ(vykazDay(QDateTime(QDate(2025, 3, 5), QTime(10, 0))), QStringLiteral("5. 3."));
    EXPECT_EQ(vykazDay(std::nullopt), QString());
}
