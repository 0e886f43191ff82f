/*
 * Tests Historie, which sums quantities per product id over several orders, maps each id to its
 * product and category name, and sorts ids by category and then name. It also tests Souhrn, which
 * builds the same totals but keeps ids in the order first met and carries a year, a month and two
 * names. The shared catalogue puts Ale and Bock under Pivo and Rum under Alkohol. orders() adds
 * custom product -5, which lives only in the order's own list.
 */
#include "core/data_models/historie.h"

#include "core/data_models/fixtures.h"
#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using fixture::vyrobek;

const Kategorie alkohol(1, 0, "Alkohol");
const Kategorie pivo(2, 1, "Pivo");

TObjed catalogue() {
    return fixture::catalogue({
        {pivo, {OrderedVyrobek(vyrobek(20, "Ale"), 0), OrderedVyrobek(vyrobek(21, "Bock"), 1)}},
        {alkohol, {OrderedVyrobek(vyrobek(10, "Rum"), 0)}},
    });
}

QList<Objednavka> orders() {
    // Worked totals: 21 gets 2 from the first order plus 3 from the second, giving 5. Product 10
    // is ordered 0 times but is still listed. The third order has unloaded goods and adds nothing.
    return {
        fixture::order(catalogue(), Zbozi{{21, 2}, {-5, 1}, {10, 0}}, QList<Vyrobek>{vyrobek(-5, "Vlastní")}),
        fixture::order(catalogue(), Zbozi{{20, 4}, {21, 3}}),
        fixture::order(catalogue(), std::nullopt), // not loaded: contributes nothing
    };
}

TEST(Historie, NoOrdersGiveEmptyTotals) {
    const Historie h({}, 0);
    EXPECT_TRUE(h.vyrid2mnozstvi().empty());
    EXPECT_TRUE(h.vyrid2vyrobek().empty());
    EXPECT_TRUE(h.vyrid2katstr().empty());
    EXPECT_TRUE(h.vyrids().empty());
}

TEST(Historie, SumsQuantitiesAndSortsByCategoryThenName) {
    const Historie h(orders(), 3);
    EXPECT_EQ(h.count(), 3);
    // The expected map is written in first-met order: 21, -5 and 10 come from the first order,
    // then 20 from the second.
    EXPECT_EQ(h.vyrid2mnozstvi(), (misc::OrderedMap<qint64, qint64>{{21, 5}, {-5, 1}, {10, 0}, {20, 4}}));
    EXPECT_EQ(h.vyrid2vyrobek().value(-5).jmeno(), QStringLiteral(u"Vlastní"));
    EXPECT_EQ(h.vyrid2katstr().value(21), "Pivo");
    // -5 is in no catalogue category, so it has no category name entry, yet vyrids still places
    // it.
    EXPECT_FALSE(h.vyrid2katstr().contains(-5));
    // Alkohol, then the custom product under "Ostatní", then Pivo (Ale before Bock).
    EXPECT_EQ(h.vyrids(), (QList<qint64>{10, -5, 20, 21}));
}

TEST(Historie, LastOrderWinsForProductAndCategory) {
    const TObjed renamed =
        fixture::catalogue({{Kategorie(3, 0, "Lahvové"), {OrderedVyrobek(vyrobek(21, "Bock 12"), 0)}}});
    const TObjed itemless(catalogue().fields());
    // Both orders carry id 21. The second catalogue renames it and moves it to another category,
    // and the totals keep the later order's name and category.
    const Historie h({fixture::order(catalogue(), Zbozi{{21, 1}}), fixture::order(renamed, Zbozi{{21, 1}})},
                     2);
    EXPECT_EQ(h.vyrid2vyrobek().value(21).jmeno(), "Bock 12");
    EXPECT_EQ(h.vyrid2katstr().value(21), QStringLiteral(u"Lahvové"));
}

TEST(Historie, AProductNoOrderKnowsStandsAsUnknownAndIsListed) {
    // A catalogue read without its items, and a custom product the order does not carry.
    const TObjed itemless(catalogue().fields());
    // Copies the fields and swaps id_objed, so the unknown entries can be traced to order 41 or
    // order 42.
    const auto withId = [](const Objednavka& o, qint64 id) {
        ObjednavkaFields f = o.fields();
        f.id_objed = id;
        return Objednavka(std::move(f));
    };
    const Objednavka first = withId(fixture::order(itemless, Zbozi{{21, 1}, {-7, 2}}), 41);
    const Objednavka second = withId(fixture::order(catalogue(), Zbozi{{21, 2}}), 42);
    // Each order sequence must give the same result. The name from the catalogue that has items
    // wins either way. -7, which neither order carries, gets a placeholder name and no number.
    for (const VyrobkyTotals& t : {VyrobkyTotals::of({first, second}), VyrobkyTotals::of({second, first})}) {
        EXPECT_EQ(t.vyrid2vyrobek.value(21).jmeno(), "Bock") << "a known product is never replaced";
        EXPECT_EQ(t.vyrid2vyrobek.value(-7).jmeno(), QStringLiteral(u"Neznámý výrobek"));
        EXPECT_FALSE(t.vyrid2vyrobek.value(-7).cislo());
        EXPECT_EQ(t.vyrid2mnozstvi.value(21), 3);
        // Only order 41 contributes entries. Its catalogue has no items, so even 21 is unknown
        // there, while 42 knows 21. The list is the same in both sequences.
        EXPECT_EQ(t.unknown, (QList<UnknownVyrobek>{{41, 21}, {41, -7}}));
    }
    const Historie h({first}, 1);
    EXPECT_EQ(h.vyrids(), (QList<qint64>{21, -7})) << "both under \"Ostatní\", of one name: as met";
    EXPECT_EQ(h.unknown().size(), 2);
    // Souhrn reports the same two unknown entries as Historie for the same order.
    EXPECT_EQ(Souhrn({first}, 2024, 5, "Morvane", "Jaro").unknown().size(), 2);
}

TEST(Souhrn, KeepsTheOrderFirstMet) {
    const Souhrn s(orders(), 2024, 5, "Morvane", "Jaro");
    // Unlike Historie's category sort (10, -5, 20, 21), Souhrn keeps 21, -5, 10, 20 as met in the
    // orders.
    EXPECT_EQ(s.vyrids(), (QList<qint64>{21, -5, 10, 20}));
    EXPECT_EQ(s.vyrid2mnozstvi().value(21), 5);
    EXPECT_EQ(s.year(), 2024);
    EXPECT_EQ(s.month(), 5);
    EXPECT_EQ(s.voJmeno(), "Morvane");
    EXPECT_EQ(s.toJmeno(), "Jaro");
}

} // namespace
