// The order editor's category search: the index, findIn and the display order of categories.
#include "katalog_builder.h"

#include "app/objednavka_search.h"

#include <gtest/gtest.h>

using app::findIn;
using app::getSearchIndex;
using app::visibleSorted;
using test::vyrobek;

namespace {

// Nápoje (1): Pivo ležák, Limonáda světlé; Drogerie (2): Šampon; Cukrovinky (3): Čokoláda.
TObjed hledaciKatalog(qint64 ostatniSize) {
    // Catalogue order: Drogerie 0, Cukrovinky 1, Nápoje 2. Limonáda has no number and Šampon keeps
    // the default price 1000.
    return test::KatalogBuilder(1, ostatniSize)
        .kategorie(1, 2, QStringLiteral("Nápoje"),
                   {vyrobek(11, QStringLiteral("Pivo ležák"), 501, 2590),
                    vyrobek(12, QStringLiteral("Limonáda světlé"), std::nullopt, 1500)})
        .kategorie(2, 0, QStringLiteral("Drogerie"), {vyrobek(21, QStringLiteral("Šampon"), 77)})
        .kategorie(3, 1, QStringLiteral("Cukrovinky"), {vyrobek(31, QStringLiteral("Čokoláda"), 9)})
        .build();
}

} // namespace

TEST(ObjednavkaSearch, TheIndexHoldsEveryProductsTextAndTheNameOfEachRealCategory) {
    const app::KatIndex index = getSearchIndex(hledaciKatalog(3));
    EXPECT_EQ(index.keys(), (QList<qint64>{1, 2, 3})); // "Ostatní" (-1) is not indexed
    // Per category: for each product its id, name lower-cased without accents, number ("null" when
    // absent), package and price, then the category's name.
    EXPECT_EQ(index.at(1),
              QStringLiteral("11 pivo lezak 501 1 ks 2590 12 limonada svetle null 1 ks 1500 napoje"));
    EXPECT_EQ(index.at(2), QStringLiteral("21 sampon 77 1 ks 1000 drogerie"));
    // A catalogue with no categories gives an empty index.
    EXPECT_TRUE(getSearchIndex(TObjed(TObjedFields{.id_to = 4})).isEmpty());
}

TEST(ObjednavkaSearch, FindInKeepsThePseudoCategoriesAndMatchesEveryWord) {
    struct Case {
        const char* what;
        QString query;
        qint64 ostatniSize;
        bool hasHistory;
        bool searchOnly;
        QList<qint64> found;
    };
    // findIn returns -1 only when custom lines are offered and -2 only with history on an order
    // that is not search-only. It does not sort; visibleSorted does that.
    const Case cases[] = {
        {"no query matches every category", "", 3, true, false, {-1, -2, 1, 2, 3}},
        {"spaces only are no query", "   ", 0, false, false, {1, 2, 3}},
        {"words of different products of one category", "Pivo  světlé", 3, false, false, {-1, 1}},
        {"case and accents do not matter", "ŠAMPON", 0, false, false, {2}},
        {"a category's own name", "cukrovinky", 0, false, false, {3}},
        {"a product number and a price", "501 2590", 0, false, false, {1}},
        {"nothing matches: only the pseudo categories stay", "rum", 3, true, false, {-1, -2}},
        {"no custom lines offered: no -1", "rum", 0, true, false, {-2}},
        {"a confirmed order shows no history", "", 3, true, true, {-1, 1, 2, 3}},
        {"every word must occur", "pivo sampon", 0, false, false, {}},
    };
    // Each case builds its own catalogue, since ostatniSize decides whether -1 exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TObjed to = hledaciKatalog(c.ostatniSize);
        EXPECT_EQ(findIn(getSearchIndex(to), c.query, to, c.hasHistory, c.searchOnly), c.found);
    }
}

TEST(ObjednavkaSearch, VisibleSortedPutsHistoryThenCustomThenCategoriesByNameOrCatalogueOrder) {
    // Names compare lower-cased in Czech order: "ch" after "h", "č" after "c".
    const TObjed to = test::KatalogBuilder(1, 3)
                          .kategorie(1, 3, QStringLiteral("Chléb"))
                          .kategorie(2, 0, QStringLiteral("hořčice"))
                          .kategorie(3, 1, QStringLiteral("Čaj"))
                          .kategorie(4, 1, QStringLiteral("Cukr"))
                          .kategorie(5, 2, QStringLiteral("alkohol"))
                          .build();
    struct Case {
        bool katSortByTo;
        QList<qint64> sorted;
    };
    // By name: alkohol, Cukr, Čaj, hořčice, Chléb. By catalogue order: hořčice (0), then Cukr and
    // Čaj (both 1), then alkohol (2), then Chléb (3).
    const Case cases[] = {
        {false, {-2, -1, 5, 4, 3, 2, 1}},
        {true, {-2, -1, 2, 4, 3, 5, 1}}, // equal positions (Čaj, Cukr) by name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.katSortByTo);
        EXPECT_EQ(visibleSorted({1, -1, 3, 5, -2, 2, 4}, to, c.katSortByTo), c.sorted);
    }
    // A category the catalogue does not know is not looked up into existence: it goes last.
    EXPECT_EQ(visibleSorted({99, 1, -1}, to, false), (QList<qint64>{-1, 1, 99}));
    // Six entries: the five categories plus "ostatni". The unknown 99 added none.
    EXPECT_EQ(to.katid2kat()->size(), 6);
}
