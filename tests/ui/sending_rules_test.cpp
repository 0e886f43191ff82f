// The send tab's texts and columns, the product table of the history and the summary, and the
// summary page's arguments.
#include "core/misc/qt_printers.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/history/vyrobky_table.h"
#include "ui/navigation/souhrn_args.h"
#include "ui/sending/upload_rules.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// 7 px per character in the default style.
const test::FixedMeasurer fixedWidth;

// Only the card name varies between orders. The tests pass two orders, so kartaCol has to fit the
// longer of the names.
Objednavka orderOf(const QString& jmeno) {
    return Objednavka(ObjednavkaFields{
        .id_objed = 1,
        .karta = Karta(KartaFields{.id_karty = 1, .jmeno = jmeno}),
        .to = TObjed(TObjedFields{.id_to = 1, .jmeno = "Jaro"}),
        .velkoobchod = Velkoobchod(VelkoobchodFields{.id = 1, .jmeno = "Morvane"}),
        .date_zavozu = "2024-05-02",
        .cena = 1000,
    });
}

} // namespace

TEST(UploadTab, TextsFollowTheMarks) {
    EXPECT_EQ(upload::oznacenoText(2, 5), "Označeno 2 / 5");
    // Zero orders give no suffix at all.
    EXPECT_EQ(upload::countSuffix(0), "");
    EXPECT_EQ(upload::countSuffix(4), " 4 obj.");
    EXPECT_TRUE(upload::seznamHelp(true).endsWith("a tak je seznam prázdný."));
    EXPECT_TRUE(upload::seznamHelp(false).endsWith("kliknutím na čtvereček vlevo."));
    EXPECT_TRUE(upload::sendHelp(0).endsWith("nemáte označené žádné neodeslané objednávky."));
    EXPECT_TRUE(upload::sendHelp(1).endsWith("přijdou mailem."));
    EXPECT_TRUE(upload::confirmHelp(0).endsWith("Toto tlačítko je nyní také neaktivní."));
    EXPECT_TRUE(upload::confirmHelp(3).endsWith("nepřijdou."));
}

// At 7 px per character, "Pekárna" (49 px) stays under the floor of 80. Twenty characters give 140
// + 9 = 149, and forty characters give 289, which is capped at 200. "Krám" is shorter, so the
// first name always sets the width.
TEST(UploadTab, TheCardColumnFitsItsNamesBetween80And200) {
    struct Case {
        QString name;
        double width;
    };
    for (const Case& k : {Case{"Pekárna", 80}, Case{QString(20, QLatin1Char('x')), 149},
                          Case{QString(40, QLatin1Char('x')), 200}}) {
        const KartaCol col = upload::kartaCol(fixedWidth, {orderOf(k.name), orderOf("Krám")});
        EXPECT_EQ(col.header, "Karta");
        EXPECT_EQ(col.width, k.width) << k.name.size();
        EXPECT_FALSE(col.numeric);
    }
}

TEST(UploadTab, ColumnsAndTheTableThreshold) {
    const QList<Objednavka> orders{orderOf("Pekárna"), orderOf("Krám")};
    const QList<KartaCol> cols = upload::columns(fixedWidth, orders, 1000);
    QStringList headers;
    for (const KartaCol& c : cols)
        headers << c.header;
    EXPECT_EQ(headers,
              (QStringList{"#", "", "Karta", "Závoz", "Návštěva", "TO", "VO", "Cena", "Sleva", "Poznámka"}));
    // The table shows from 780 up and not at 779 when the first argument is true, and never when
    // it is false, even at 2000.
    ASSERT_LE(kartaTableMinWidth(cols), 780);
    EXPECT_TRUE(upload::showTable(true, 780, cols));
    EXPECT_FALSE(upload::showTable(true, 779, cols));
    EXPECT_FALSE(upload::showTable(false, 2000, cols));
    const QList<KartaCol> wideNames =
        upload::columns(fixedWidth, {orderOf(QString(40, QLatin1Char('x')))}, 780);
    QList<KartaCol> tooWide = wideNames;
    // Index 2 is the "Karta" column in the header order above; at 900 px the columns no longer fit
    // 800.
    tooWide[2].width = 900;
    EXPECT_FALSE(upload::showTable(true, 800, tooWide)) << "columns wider than the list give tiles";
}

TEST(VyrobkyTable, RowsAndColumnsOfBothLayouts) {
    const Vyrobek mydlo(VyrobekFields{.id = 5, .cislo = 105, .jmeno = "Mýdlo", .cena = 2550});
    const Vyrobek bezCisla(VyrobekFields{.id = 6, .jmeno = "Šampon", .cena = 8900});
    const QString drogerie = QStringLiteral("Drogerie");
    struct Case {
        const char* what;
        VyrobkyTableRow row;
        VyrobkyTableRow expected;
    };
    // Prices are held in hundredths and shown whole with ",-": 2550 gives "25,-" and 8900 gives
    // "89,-". A product without a category falls under "Ostatní", and a missing product is named
    // "Neznámý výrobek" at "0,-".
    const std::vector<Case> cases = {
        {"a product of a category",
         vyrobekRow(5, &mydlo, &drogerie, 3),
         {"105", "Drogerie", "Mýdlo", "25,-", "3 ks"}},
        {"without a number or category",
         vyrobekRow(6, &bezCisla, nullptr, 0),
         {"", "Ostatní", "Šampon", "89,-", "0 ks"}},
        {"a product not found",
         vyrobekRow(9, nullptr, nullptr, 2),
         {"", "Ostatní", "Neznámý výrobek", "0,-", "2 ks"}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.row, k.expected) << k.what;

    const VyrobkyTableRow& row = cases[0].expected;
    EXPECT_EQ(vyrobekCells(row, true), (QStringList{"105", "Drogerie", "Mýdlo", "25,-", "3 ks"}));
    // The narrow layout puts price and count in one cell joined by a newline, matching its
    // "Cena\nPočet" header.
    EXPECT_EQ(vyrobekCells(row, false), (QStringList{"105", "Drogerie", "Mýdlo", "25,-\n3 ks"}));
    EXPECT_EQ(historieTableHeader(true),
              (QList<VyrobkyCol>{
                  {"Č. Výr.", 1}, {"Kategorie", 2}, {"Název", 1}, {"Cena", 1, true}, {"Počet", 1, true}}));
    EXPECT_EQ(historieTableHeader(false),
              (QList<VyrobkyCol>{{"Č. Výr.", 1}, {"Kategorie", 2}, {"Název", 1}, {"Cena\nPočet", 1, true}}));
    EXPECT_EQ(historieSubtitle(true, 0), "Načítám...");
    EXPECT_EQ(historieSubtitle(false, 7), "Posledních 7 objednávek");
}

// The leading space of toJmeno survives the round trip, so reading back does not trim. A missing
// month, month 13, or an id that is not a number each make readSouhrnArgs give nothing.
TEST(SouhrnArgs, ReadBackAsWrittenAndRefusedWhenIncomplete) {
    const SouhrnArgs args{.title = "Souhrn zboží - květen 2024",
                          .year = 2024,
                          .month = 5,
                          .voJmeno = "Morvane",
                          .toJmeno = " Jaro",
                          .ids = {12, 7, 40}};
    EXPECT_EQ(readSouhrnArgs(souhrnArgs(args)), args);

    QVariantMap noMonth = souhrnArgs(args);
    noMonth.remove("month");
    QVariantMap badMonth = souhrnArgs(args);
    badMonth.insert("month", 13);
    QVariantMap badId = souhrnArgs(args);
    badId.insert("ids", QVariantList{1, "x"});
    for (const QVariantMap& bad : {noMonth, badMonth, badId})
        EXPECT_FALSE(readSouhrnArgs(bad));
}
