/*
 * Checks the card table's width rules with a fixed measurer, so every expected width can be worked
 * out by hand from a per-character width plus 9 px of padding (the 8 + 1 of the comments). The
 * tests start with single columns: their minimum width and their fitting to header and values.
 * They then cover whole layouts: sharing what the fixed columns leave among flexible ones,
 * choosing a table or tiles, splitting free width between the TO and VO columns, and the cells and
 * columns built for a list of orders. `order` gives every order the same ids, so only the fields
 * under test vary.
 */
#include "core/misc/qt_printers.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/table/karta_col.h"
#include "ui/table/objed_table.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// 7 px per character in the 14 px default style, 6 px in the 12 px header style.
const test::FixedMeasurer measurer;

// Builds an order whose ids are all 1; `visit` is seconds since the epoch, 0 for none, and `cena`
// counts hundredths, as OrderCells shows 12300 as 123 Kč.
Objednavka order(QString date, double visit, QString to, QString vo, qint64 cena, qint64 sleva,
                 QString note = {}) {
    return Objednavka(ObjednavkaFields{
        .id_objed = 1,
        .to = TObjed(TObjedFields{.id_to = 1, .jmeno = std::move(to)}),
        .velkoobchod = Velkoobchod(VelkoobchodFields{.id = 1, .jmeno = std::move(vo)}),
        .time_navstevy = visit,
        .date_zavozu = std::move(date),
        .poznamka = std::move(note),
        .sleva = sleva,
        .cena = cena,
    });
}

} // namespace

TEST(KartaTable, MinimumWidth) {
    // The empty list still measures 12, a width that belongs to the table itself; with the three
    // columns, the other 122 belongs to the number, state and reminder columns.
    EXPECT_EQ(kartaTableMinWidth({}), 12);
    EXPECT_EQ(kartaTableMinWidth({kartaColNumber(3), kartaColStav(), kartaColUpominka()}), 134);
}

TEST(KartaTable, FittingOnlyWidens) {
    struct Case {
        const char* name;
        KartaCol col;
        KartaCol fitted;
    };
    // A fitted width is text length × px per character + 9 wherever that exceeds the given width.
    // The fitted number column for 1000 rows holds the single value "1000", so only the largest
    // row number decides: 4 × 7 + 9 = 37. A column without `width` is flexible, so fitting raises
    // its `minWidth` instead and leaves a minimum that is already larger alone.
    const Case cases[] = {
        {"number column of no rows keeps 26",
         kartaColNumber(0),
         {.header = "#", .width = 26, .numeric = true}},
        {"number column widens to the largest row number",
         kartaColNumber(1000),
         {.header = "#", .width = 37, .numeric = true, .values = {"1000"}}}, // 28 + 8 + 1
        {"a header wider than the width widens the column",
         {.header = "Datum splatnosti", .width = 60},
         {.header = "Datum splatnosti", .width = 105}}, // 16 × 6 + 8 + 1
        {"a wider value widens the column",
         {.header = "TO", .width = 60, .values = {"a", "Velkoobchod Brno"}},
         {.header = "TO", .width = 121, .values = {"a", "Velkoobchod Brno"}}}, // 16 × 7 + 8 + 1
        {"narrow header and values keep the width",
         {.header = "Stav", .width = 40, .values = {"x"}},
         {.header = "Stav", .width = 40, .values = {"x"}}},
        {"a flexible column fits its minimum to its header",
         {.header = "Poznámka", .minWidth = 30},
         {.header = "Poznámka", .minWidth = 57}}, // 8 × 6 + 8 + 1
        {"a flexible column keeps a larger minimum", kartaColUpominka(), kartaColUpominka()},
    };
    // The whole fitted column is compared, so the header, the numeric flag and the values must
    // come through unchanged, not just the width.
    for (const Case& c : cases)
        EXPECT_EQ(fitKartaCols(measurer, {c.col}).constFirst(), c.fitted) << c.name;
}

TEST(KartaTable, ColumnWidthsShareWhatTheFixedColumnsLeave) {
    const QList<KartaCol> cols{kartaColNumber(0), kartaColPoznamka(), kartaColStav(), kartaColUpominka()};
    // Poznámka and Upomínka are flexible: 300 less the table's 12 and the fixed 26 and 24 leaves
    // 238, halved to 119 each. At 40 the share would be (40 - 62) / 2 = -11, so it is clamped to 0
    // while the fixed columns keep their widths.
    EXPECT_EQ(kartaColumnWidths(cols, 300), (QList<double>{26, 119, 24, 119})); // (300 - 12 - 50) / 2
    EXPECT_EQ(kartaColumnWidths(cols, 40), (QList<double>{26, 0, 24, 0}));      // never negative
}

TEST(KartaTable, TableOrTiles) {
    const QList<KartaCol> cols{kartaColNumber(0), kartaColStav(), kartaColUpominka()}; // 134
    struct Case {
        bool preferTables;
        double width;
        double threshold;
        bool table;
    };
    // A table needs all three conditions: tables preferred, a width that reaches the threshold
    // (656 at 656 counts) and a width that reaches the columns' minimum of 134, which decides the
    // last two cases.
    const Case cases[] = {
        {true, 656, 656, true},  {true, 655, 656, false}, {false, 1000, 656, false},
        {true, 133, 100, false}, {true, 134, 100, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showKartaTable(c.preferTables, c.width, c.threshold, cols), c.table)
            << c.preferTables << " " << c.width << " " << c.threshold;
}

TEST(KartaTable, FitToVoSharesTheFreeWidth) {
    // One pixel per character at 14 px: a text of n characters fits to n + 9.
    const test::FixedMeasurer narrow(1.0 / 14);
    // Returns a single text of width - 9 characters; at 1 px each plus the 9 of padding, it fits
    // to exactly `width`, so each case names the widths that TO and VO want.
    const auto fittingTo = [](int width) { return QStringList{QString(width - 9, QLatin1Char('t'))}; };
    struct Case {
        int to;
        int vo;
        double free;
        std::pair<double, double> expected;
    };
    // Each result pairs the TO width with the VO width; 60 is the floor in every case, even where
    // two floors overflow the free width.
    const Case cases[] = {
        {150, 90, 300, {150, 90}},   // they fit together
        {150, 90, 200, {110, 90}},   // half 100: VO keeps 90 (allowed up to 200 - 100), TO takes 200 - 90
        {150, 90, 100, {60, 60}},    // half 60: both at their floor, together wider than the free width
        {150, 160, 200, {100, 100}}, // VO limited to what TO's capped width leaves
        {20, 30, 10, {60, 60}},      // narrow texts still get 60
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitToVo(narrow, fittingTo(c.to), fittingTo(c.vo), c.free), c.expected)
            << c.to << " " << c.vo << " " << c.free;
}

TEST(KartaTable, OrderCells) {
    // Seconds since the epoch for 1 May 14:30 local time; the visit cell shows only the date.
    const double visit = QDateTime(QDate(2024, 5, 1), QTime(14, 30)).toSecsSinceEpoch();
    struct Case {
        const char* name;
        Objednavka order;
        QStringList cells;
    };
    // The first case trims the TO's leading blanks and takes 10 % off 10001 hundredths, shown as
    // 90 Kč. A zero visit, a zero discount and an empty or invalid date (month 13) give blank
    // cells. A negative discount is a surcharge: 10000 plus 5 % shows as 105 Kč with "-5 %".
    const Case cases[] = {
        {"every cell",
         order("2024-05-03", visit, "  Jaro 2024", "Morvane", 10001, 10, "Zadní vchod"),
         {"3. 5. 2024", "1. 5. 2024", "Jaro 2024", "Morvane", QStringLiteral(u"90\u00A0Kč"), "10 %",
          "Zadní vchod"}},
        {"no delivery date, no visit, no discount",
         order("", 0, "Jaro", "VO", 12300, 0),
         {"", "", "Jaro", "VO", QStringLiteral(u"123\u00A0Kč"), "", ""}},
        {"a surcharge",
         order("2024-13-01", 0, "Jaro", "VO", 10000, -5),
         {"", "", "Jaro", "VO", QStringLiteral(u"105\u00A0Kč"), "-5 %", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(objedTableCells(c.order), c.cells) << c.name;
}

TEST(KartaTable, OrderTableColumns) {
    const QList<Objednavka> orders{order("2024-05-03", 0, "  Jaro", "Morvane", 10001, 10),
                                   order("2024-12-24", 0, "Podzim", "Velkoobchod Plzeň", 99999999, 0)};
    const QList<KartaCol> leading{kartaColNumber(2), kartaColAkceObjed(), kartaColStav()};
    // The leading columns come first, then the `after` column as given, then the order columns
    // fitted to both orders at 7 px per value character and 6 px per header character; 60 is the
    // least width seen among them.
    const QList<KartaCol> cols =
        objedTableCols(measurer, orders, leading, 1000, {{.header = "", .width = 40}});

    QStringList headers;
    for (const KartaCol& col : cols)
        headers.append(col.header);
    EXPECT_EQ(headers,
              (QStringList{"#", "Akce", "Stav", "", QStringLiteral(u"Závoz"), QStringLiteral(u"Návštěva"),
                           "TO", "VO", "Cena", "Sleva", QStringLiteral(u"Poznámka")}));
    // A flexible column reads as -1, so asking for the width of one fails the comparison visibly.
    const auto width = [&](int i) { return cols.at(i).width.value_or(-1); };
    EXPECT_EQ(width(0), 26);
    EXPECT_EQ(width(3), 40);  // the `after` column as given
    EXPECT_EQ(width(4), 93);  // "24. 12. 2024": 12 × 7 + 9
    EXPECT_EQ(width(5), 60);  // no visits: the header "Návštěva" needs 57
    EXPECT_EQ(width(6), 60);  // "Podzim" and the leading blanks of "  Jaro" trimmed
    EXPECT_EQ(width(7), 128); // "Velkoobchod Plzeň"
    EXPECT_EQ(width(8), 93);  // "999999.99 Kč"
    EXPECT_EQ(width(9), 39);  // the header "Sleva" is wider than "10 %"
    EXPECT_FALSE(cols.last().width.has_value());
    EXPECT_EQ(cols.last().minWidth, 72);
    EXPECT_TRUE(cols.at(8).numeric);
    EXPECT_TRUE(cols.at(6).values.isEmpty());
}
