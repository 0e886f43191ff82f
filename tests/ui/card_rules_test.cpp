// The card list's body cases and texts, the card's details grid, its telephone and map links, and
// the texts and columns of its order and reminder lists.
#include "core/db/db.h"
#include "core/misc/qt_printers.h"
#include "cycle_fixture.h"
#include "ui/cards/card_links.h"
#include "ui/cards/card_list_rules.h"
#include "ui/cards/card_lists.h"
#include "ui/cards/details_grid.h"
#include "ui/fakes/fixed_measurer.h"

#include <gtest/gtest.h>

using namespace ui;
using test::run;
using test::settle;

namespace {

// Each key gets "(grid)" appended when its line sits in the grid, so one list compares both order
// and placement.
QStringList keysOf(const QList<DetailLine>& lines) {
    QStringList keys;
    for (const DetailLine& line : lines)
        keys << line.key + (line.inGrid ? QStringLiteral("(grid)") : QString());
    return keys;
}

} // namespace

// The first matching case wins. all == -1 means loading whatever is visible. A count of 0 means an
// empty database even with a query. No visible cards means NoMatch with a query and
// NoMatchWithoutQuery without one. Anything else is List.
TEST(CardListBody, FirstCaseThatApplies) {
    struct Case {
        int all;
        int visible;
        QString query;
        CardListBody body;
    };
    const QList<Case> cases{
        {-1, 0, {}, CardListBody::Loading},
        {-1, 3, QStringLiteral("x"), CardListBody::Loading},
        {0, 0, QStringLiteral("nic"), CardListBody::EmptyDatabase},
        {5, 0, QStringLiteral("zzz"), CardListBody::NoMatch},
        {5, 0, {}, CardListBody::NoMatchWithoutQuery},
        {5, 2, QStringLiteral("a"), CardListBody::List},
        {5, 5, {}, CardListBody::List},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardListBody(c.all, c.visible, c.query), c.body)
            << c.all << " " << c.visible << " " << qPrintable(c.query);
}

TEST(CardListBody, TextsOfTheBodyAndItsTour) {
    EXPECT_EQ(cardListTourText(CardListBody::Loading), QStringLiteral("Zde se zobrazuje seznam karet."));
    EXPECT_TRUE(cardListTourText(CardListBody::EmptyDatabase).endsWith(u"protože je databáze prázdná."));
    EXPECT_TRUE(cardListTourText(CardListBody::NoMatch).endsWith(u"neodpovídá vyhledávanému textu."));
    EXPECT_TRUE(cardListTourText(CardListBody::List).endsWith(u"přidávat objednávky, upomínky, atd."));
    EXPECT_EQ(noMatchText(QStringLiteral("Kos")), QStringLiteral(u"Žádné karty odpovídající \"Kos\"."));
    EXPECT_EQ(firstKartaTourText(QStringLiteral("Jednota")),
              QStringLiteral(u"Klepnutím otevřete stránku karty, v tomto případě pro zákazníka `Jednota`.\n\n"
                             u"Tam potom můžete vytvářet nové objednávky, upomínky a podobně."));
    // The journal line for the case the rules treat as impossible: 30 cards, none visible and no
    // query.
    EXPECT_EQ(noMatchWithoutQueryJournal(30),
              QStringLiteral("seznam karet wtf: visible==empty, but state.allKarty.length=30"));
    // A card without orders has no subtitle; the date's blanks do not break.
    EXPECT_EQ(lastZavozText(std::nullopt), QString());
    EXPECT_EQ(lastZavozText(QDateTime(QDate(2024, 3, 5), QTime(0, 0))),
              QStringLiteral(u"Poslední závoz: 5.\u00a0března\u00a02024"));
}

// Lines keep the order IČO, telephones, delivery address, billing address, manager, note. Empty
// fields and the name are left out. Only IČO, telephones and manager go into the grid.
TEST(DetailsGrid, LinesInOrderWithoutEmptyFieldsOrTheName) {
    const test::FixedMeasurer measurer;
    const Karta full(KartaFields{.jmeno = QStringLiteral("Jednota"),
                                 .ico = QStringLiteral("123"),
                                 .tel1 = QStringLiteral("+420 777"),
                                 .tel3 = QStringLiteral("605"),
                                 .fak_adr = QStringLiteral("Brno"),
                                 .dod_adr = QStringLiteral("Praha"),
                                 .vedouci = QStringLiteral("Eva"),
                                 .poznamka = QStringLiteral("zavolat")});
    const QList<DetailLine> lines = detailLines(full, measurer);
    EXPECT_EQ(keysOf(lines), QStringList({"ico(grid)", "tel1(grid)", "tel3(grid)", "dod_adr", "fak_adr",
                                          "vedouci(grid)", "poznamka"}));
    // Without an icon the label leads; addresses carry their kind; only telephones and addresses tap.
    EXPECT_EQ(lines[0].text, QStringLiteral(u"IČO: 123"));
    EXPECT_EQ(lines[0].icon, QString());
    // The measurer counts 7 per character: "IČO: 123" is 8 characters, so 56. The telephone line
    // measures 8 characters plus 34, which the IČO line without an icon lacks.
    EXPECT_EQ(lines[0].natural, 8 * 7.0);
    EXPECT_EQ(lines[1].natural, 8 * 7.0 + 34);
    EXPECT_EQ(lines[3].text, QStringLiteral(u"Praha  (dodací)"));
    EXPECT_EQ(lines[4].text, QStringLiteral(u"Brno  (fakturační)"));
    EXPECT_EQ(lines[2].tooltip, QStringLiteral(u"Telefon 3, klepnutím otevřete v aplikaci telefon."));
    EXPECT_EQ(lines[1].link, telUrl(QStringLiteral("+420 777")));
    EXPECT_EQ(lines[4].link, mapSearchUrl(QStringLiteral("Brno")));
    EXPECT_TRUE(lines[0].link.isEmpty());
    EXPECT_TRUE(lines[5].link.isEmpty());

    // A card with only its name shows nothing; one with only a manager builds the grid from it.
    EXPECT_TRUE(detailLines(Karta(KartaFields{.jmeno = QStringLiteral("Jen jméno")}), measurer).isEmpty());
    const QList<DetailLine> vedouci =
        detailLines(Karta(KartaFields{.vedouci = QStringLiteral("Eva")}), measurer);
    ASSERT_EQ(vedouci.size(), 1);
    // A manager alone sets the base: "Eva" is 3 × 7 plus 34 plus 24, so 79.
    EXPECT_EQ(detailsGridBase(vedouci), 3 * 7.0 + 34 + 24);
    // A note alone puts nothing in the grid, so the base is 0.
    EXPECT_EQ(detailsGridBase(detailLines(Karta(KartaFields{.poznamka = QStringLiteral("x")}), measurer)), 0);
    // The base is the widest IČO or telephone line, not the manager's longer one.
    const QList<DetailLine> mixed =
        detailLines(Karta(KartaFields{.tel2 = QStringLiteral("12345"),
                                      .vedouci = QStringLiteral("Dlouhé jméno vedoucí")}),
                    measurer);
    // The base here is 5 × 7 + 34 + 24 = 93, from "12345".
    EXPECT_EQ(detailsGridBase(mixed), 5 * 7.0 + 34 + 24);
}

TEST(DetailsGrid, ColumnsAndBoxesForTheWidth) {
    struct Case {
        double width;
        double base;
        QList<double> naturals;
        DetailsGridLayout layout;
    };
    // In the last case 900 / 250 gives 3 columns, and 900 / 3 = 300 is capped to 280. The line
    // needing 226 + 24 = 250 fits one column. The one needing 300 + 24 = 324 spans two, so 560.
    const QList<Case> cases{
        // Narrower than one base: one column of the whole width, every box that wide.
        {100, 150, {120, 40}, {1, 100, {100, 100}}},
        // Three columns of 150 fit in 480: each 160; a line needing 200 + 24 spans two columns.
        {480, 150, {100, 200}, {3, 160, {160, 320}}},
        // Wide: columns stop at 280, and a line never spans more than all columns.
        {1200, 100, {40, 2000}, {12, 100, {100, 1200}}},
        {900, 250, {226, 300}, {3, 280, {280, 560}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detailsGridLayout(c.width, c.base, c.naturals), c.layout) << c.width << " " << c.base;
}

// The tel link leaves '+', '&' and ',' as they are but encodes spaces, '#' and non-ASCII UTF-8
// bytes. The map query also encodes '+', '&' and ',', which in a query would read as a space,
// split the item or change its value.
TEST(CardLinks, TelephoneAndMapLinksAreEncodedNotJoined) {
    struct Case {
        QString text;
        QByteArray tel;
        QByteArray mapQuery;
    };
    const QList<Case> cases{
        {QStringLiteral("777 123 456"), "tel:777%20123%20456", "777%20123%20456"},
        {QStringLiteral("+420 777"), "tel:+420%20777", "%2B420%20777"},
        {QStringLiteral("A & B"), "tel:A%20&%20B", "A%20%26%20B"},
        {QStringLiteral("Dům #5"), "tel:D%C5%AFm%20%235", "D%C5%AFm%20%235"},
        {QStringLiteral("Náměstí Míru 1, Říčany"),
         "tel:N%C3%A1m%C4%9Bst%C3%AD%20M%C3%ADru%201,%20%C5%98%C3%AD%C4%8Dany",
         "N%C3%A1m%C4%9Bst%C3%AD%20M%C3%ADru%201%2C%20%C5%98%C3%AD%C4%8Dany"},
    };
    // The base address comes from the build; a map link keeps its host and path and carries one
    // query item, TARVIK_MAP_QUERY_ITEM=<address>.
    const QUrl base(QStringLiteral(TARVIK_MAP_SEARCH_URL));
    for (const Case& c : cases) {
        EXPECT_EQ(telUrl(c.text).toEncoded(), c.tel) << qPrintable(c.text);
        const QUrl map = mapSearchUrl(c.text);
        EXPECT_EQ(map.host(), base.host());
        EXPECT_EQ(map.path(), base.path());
        EXPECT_EQ(map.query(QUrl::FullyEncoded).toUtf8(), QByteArray(TARVIK_MAP_QUERY_ITEM "=") + c.mapQuery)
            << qPrintable(c.text);
        // What the map receives is exactly the address.
        EXPECT_EQ(QUrl::fromPercentEncoding(c.mapQuery), c.text);
    }
}

// Uses the app fixture for its journal.
class OpenLink : public test::AppTest {};

// openLink returns what the shell answers, and a null shell fails without trying. Both tel
// attempts reach the shell, the failed one included. The journal names only the link's scheme,
// never the number. settle runs pending work before the journal is read.
TEST_F(OpenLink, AFailedOpenIsJournaledWithoutTheNumber) {
    test::FakeShell shell;
    EXPECT_TRUE(openLink(&shell, telUrl(QStringLiteral("777 000 111"))));
    shell.opens = false;
    EXPECT_FALSE(openLink(&shell, telUrl(QStringLiteral("777 000 111"))));
    EXPECT_FALSE(openLink(nullptr, mapSearchUrl(QStringLiteral("Brno"))));
    EXPECT_EQ(shell.opened.size(), 2);
    settle();
    EXPECT_EQ(journal(),
              QStringList({"could not open a tel link", "could not open a https link (no shell)"}));
}

// The order tile's title is the delivery date with its weekday, and its subtitle trims the leading
// spaces of the TO name. An unreadable reminder date gives an empty title and short date. The
// first-tile tour texts change with both arguments. The swipe pane takes a sixth for 1, a third
// for 2 and 3.
TEST(CardLists, TileTextsAndTours) {
    const Objednavka order(
        ObjednavkaFields{.to = TObjed(TObjedFields{.jmeno = QStringLiteral("  Jaro 2024")}),
                         .velkoobchod = Velkoobchod(VelkoobchodFields{.jmeno = QStringLiteral("Makro")}),
                         .date_zavozu = QStringLiteral("2024-05-06")});
    EXPECT_EQ(objedTileTitle(order), QStringLiteral(u"Závoz: pondělí, 6. května 2024"));
    EXPECT_EQ(objedTileSubtitle(order), QStringLiteral("TO: Jaro 2024   VO: Makro"));
    const Poznamka bad(PoznamkaFields{.date_final = QStringLiteral("zítra")});
    EXPECT_EQ(poznTileTitle(bad), QString());
    EXPECT_EQ(poznShortDate(bad), QString());
    const Poznamka good(PoznamkaFields{.date_final = QStringLiteral("2024-05-06")});
    EXPECT_EQ(poznShortDate(good), QStringLiteral("6. 5. 2024"));

    EXPECT_TRUE(firstObjedTourText(1, false).contains(
        u"Potvrzené objednávky (tato) jsou označeny zeleně, neodeslané šedivě."));
    EXPECT_TRUE(firstObjedTourText(0, true).contains(
        u"Potvrzené objednávky jsou označeny zeleně, neodeslané (tato) šedivě."));
    EXPECT_TRUE(firstObjedTourText(0, true).endsWith(
        u"Tlačítky ve sloupci Akce objednávku zobrazíte, odstraníte nebo stornujete."));
    EXPECT_TRUE(firstObjedTourText(0, false).endsWith(u"(odstranění objednávky, storno)."));
    EXPECT_TRUE(firstPoznTourText(1, true).contains(
        u"Hotové upomínky (tato) jsou označeny zeleně, otevřené šedivě."));
    EXPECT_TRUE(firstPoznTourText(0, true).endsWith(
        u"Tlačítky ve sloupci Akce upomínku upravíte, potvrdíte nebo odstraníte."));
    EXPECT_TRUE(firstPoznTourText(0, false).endsWith(u"(odstranění, potvrzení/zrušení)."));

    EXPECT_EQ(swipePaneFraction(1), 1.0 / 6);
    EXPECT_EQ(swipePaneFraction(2), 1.0 / 3);
    EXPECT_EQ(swipePaneFraction(3), 1.0 / 3);
}

// The action column is fixed at 116. The reminder text column has no fixed width. An unreadable
// date shows as an empty value.
TEST(CardLists, ReminderColumns) {
    const test::FixedMeasurer measurer;
    const QList<KartaCol> cols =
        poznCols(measurer, {Poznamka(PoznamkaFields{.date_final = QStringLiteral("2024-12-24")}),
                            Poznamka(PoznamkaFields{.date_final = QStringLiteral("x")})});
    QStringList headers;
    for (const KartaCol& col : cols)
        headers << col.header;
    EXPECT_EQ(headers, QStringList({"#", "Akce", "Stav", "Datum", u"Upomínka"_qs}));
    EXPECT_EQ(cols[1].width, 116);
    // "24. 12. 2024" does not fit 60 at 6.5 a character: the date column widens to it.
    EXPECT_GT(*cols[3].width, 60);
    EXPECT_FALSE(cols[4].width);
    EXPECT_EQ(cols[3].values, QStringList({"24. 12. 2024", ""}));
}
