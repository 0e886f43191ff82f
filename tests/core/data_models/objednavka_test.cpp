/*
 * Tests Objednavka: row reading and writing, copyWith and fromPartial, equality, the visit time,
 * price recomputation, product lookup and product sorting. threeProducts is the shared catalogue.
 * It holds ids 10, 20 and 30 with numbers 5, none and 3, prices 100, 250 and 1000, and positions
 * 1, 2 and 0. Negative ids are custom products taken from the order's own ostatni list.
 */
#include "core/data_models/objednavka.h"
#include "core/data_models/record_error.h"

#include "core/data_models/fixtures.h"
#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

namespace {

using fixture::vyrobek;

const Kategorie pivoKategorie(1, 0, "Pivo");

// Three products numbered 5, none and 3, placed in the order 30, 10, 20.
TObjed threeProducts() {
    return fixture::catalogue({{pivoKategorie,
                                {OrderedVyrobek(vyrobek(10, "Bock", 5, 100), 1),
                                 OrderedVyrobek(vyrobek(20, "Ale", std::nullopt, 250), 2),
                                 OrderedVyrobek(vyrobek(30, "Cider", 3, 1000), 0)}}},
                              2);
}

TEST(Objednavka, FromMapAndToMap) {
    const data::Row row{{"id_objed", qint64(3)},
                        {"id_karty", qint64(1)},
                        {"id_to", qint64(7)},
                        {"id_velkoobchod", qint64(1)},
                        {"time_navstevy", qint64(5)},
                        {"date_zavozu", QString("2024-05-01")},
                        {"obch_zastupce", data::SqlValue()},
                        {"poznamka", data::SqlValue()},
                        {"stav", qint64(1)},
                        {"sleva", data::SqlValue()},
                        {"cena", qint64(12345)}};
    const Objednavka base = fixture::order(threeProducts(), std::nullopt);
    // fromMap gets the linked card, catalogue and wholesaler as separate arguments. Goods and
    // custom products stay unloaded (nullopt).
    const Objednavka o = Objednavka::fromMap(base.karta(), base.to(), base.velkoobchod(), row);
    EXPECT_DOUBLE_EQ(o.time_navstevy(), 5.0);
    EXPECT_EQ(o.obch_zastupce(), "");
    EXPECT_EQ(o.sleva(), 0);
    EXPECT_EQ(o.zbozi(), std::nullopt);
    EXPECT_EQ(o.ostatni(), std::nullopt);

    const data::Row written = o.toMap();
    QStringList names;
    for (const auto& [name, value] : written.columns())
        names.append(name);
    EXPECT_EQ(names, (QStringList{"id_objed", "id_karty", "id_to", "id_velkoobchod", "time_navstevy",
                                  "date_zavozu", "obch_zastupce", "poznamka", "stav", "sleva", "cena"}));
    // time_navstevy comes from an integer but is written back as a real.
    EXPECT_EQ(*written.find(u"time_navstevy"), data::SqlValue(5.0));
    EXPECT_EQ(Objednavka::fromMap(o.karta(), o.to(), o.velkoobchod(), written), o);
    EXPECT_FALSE(o.toMap({.dropId = true}).has(u"id_objed"));

    // A row holding only id_objed throws.
    const data::Row noStav{{"id_objed", qint64(3)}};
    EXPECT_THROW(Objednavka::fromMap(o.karta(), o.to(), o.velkoobchod(), noStav), RecordError);
}

TEST(Objednavka, CopyWithKeepsIdentityFields) {
    const Objednavka o = fixture::order(threeProducts(), Zbozi{{10, 1}}, std::nullopt, 1);
    // Only the given fields change. stav 1 and the id survive, and an empty copyWith gives an
    // equal order.
    const Objednavka c = o.copyWith({.zbozi = Zbozi{{20, 2}}, .poznamka = "pozor", .sleva = 10});
    EXPECT_EQ(c.zbozi(), (Zbozi{{20, 2}}));
    EXPECT_EQ(c.poznamka(), "pozor");
    EXPECT_EQ(c.sleva(), 10);
    EXPECT_EQ(c.stav(), 1);
    EXPECT_EQ(c.id_objed(), o.id_objed());
    EXPECT_EQ(o.copyWith({}), o);

    // fromPartial keeps c's scalar fields such as poznamka. It takes a catalogue built from fields
    // only, whose polozky is null, and unloaded goods.
    const Objednavka p = Objednavka::fromPartial(c, TObjed(c.to().fields()), std::nullopt, std::nullopt);
    EXPECT_EQ(p.zbozi(), std::nullopt);
    EXPECT_EQ(p.to().polozky(), nullptr);
    EXPECT_EQ(p.poznamka(), "pozor");
}

TEST(Objednavka, EqualityComparesGoodsByContent) {
    const Objednavka a = fixture::order(threeProducts(), Zbozi{{10, 1}, {20, 2}});
    // Goods compare by content, not entry order: {10:1, 20:2} equals {20:2, 10:1}, and their
    // hashes match.
    const Objednavka b = fixture::order(threeProducts(), Zbozi{{20, 2}, {10, 1}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, fixture::order(threeProducts(), Zbozi{{10, 1}, {20, 3}}));
    EXPECT_NE(a, fixture::order(threeProducts(), std::nullopt));
    // Empty goods and unloaded goods are different orders.
    EXPECT_NE(fixture::order(threeProducts(), Zbozi{}), fixture::order(threeProducts(), std::nullopt));
    EXPECT_NE(a, a.copyWith({.time_navstevy = 1}));
    const std::unordered_set<Objednavka> set = {a, b};
    EXPECT_EQ(set.size(), 1u);
}

TEST(Objednavka, Navsteva) {
    const Objednavka o = fixture::order(threeProducts(), std::nullopt);
    // The fixture's visit time and a negative time both give no visit.
    EXPECT_EQ(o.navsteva(), std::nullopt);
    EXPECT_EQ(o.copyWith({.time_navstevy = -5}).navsteva(), std::nullopt);
    const auto at = o.copyWith({.time_navstevy = 1.0005}).navsteva();
    ASSERT_TRUE(at);
    // 1.0005 s comes out as 1001 ms since epoch in local time, not truncated to 1000.
    EXPECT_EQ(at->toMSecsSinceEpoch(), 1001);
    EXPECT_EQ(at->timeSpec(), Qt::LocalTime);
}

TEST(Objednavka, StampedNavstevaOnlyForUnsent) {
    const Objednavka unsent = fixture::order(threeProducts(), std::nullopt, std::nullopt, 0);
    const Objednavka sent = fixture::order(threeProducts(), std::nullopt, std::nullopt, 1);
    // The stamp applies only to stav 0. A sent order (stav 1) comes back unchanged.
    EXPECT_DOUBLE_EQ(unsent.stampedNavsteva(1700000000.25).time_navstevy(), 1700000000.25);
    EXPECT_EQ(sent.stampedNavsteva(1700000000.25), sent);
}

TEST(Objednavka, EmptyAndRefreshedCena) {
    // Both unloaded goods and empty goods count as empty.
    EXPECT_TRUE(fixture::order(threeProducts(), std::nullopt).empty());
    EXPECT_TRUE(fixture::order(threeProducts(), Zbozi{}).empty());

    const Objednavka o = fixture::order(threeProducts(), Zbozi{{10, 3}, {30, 0}, {-1, 2}},
                                        QList<Vyrobek>{vyrobek(-1, "Vlastní", std::nullopt, 50)});
    EXPECT_FALSE(o.empty());
    // Worked price: 10 × 3 at 100 is 300, 30 × 0 adds nothing, and custom -1 × 2 at 50 is 100, for
    // a total of 400.
    EXPECT_EQ(o.withRefreshedCena().cena(), 3 * 100 + 2 * 50);
    // Far beyond 32 bits: 5,000 cartons of a 10,000 Kč product.
    const Objednavka big = fixture::order(
        fixture::catalogue(
            {{pivoKategorie, {OrderedVyrobek(vyrobek(1, "Sud", std::nullopt, 1'000'000), 0)}}}),
        Zbozi{{1, 5000}});
    EXPECT_EQ(big.withRefreshedCena().cena(), 5'000'000'000);
    const Objednavka noGoods = fixture::order(threeProducts(), std::nullopt).copyWith({.cena = 77});
    // Without goods, the existing cena of 77 is kept.
    EXPECT_EQ(noGoods.withRefreshedCena(), noGoods);
}

TEST(Objednavka, GetVyrobek) {
    const Objednavka o = fixture::order(threeProducts(), std::nullopt,
                                        QList<Vyrobek>{vyrobek(-2, "První"), vyrobek(-2, "Druhý")});
    // With two custom products of id -2, the first in the list is returned. An id absent from the
    // list or catalogue throws, and so does id 10 when the catalogue has no items.
    EXPECT_EQ(o.getVyrobek(10).jmeno(), "Bock");
    EXPECT_EQ(o.getVyrobek(-2).jmeno(), QStringLiteral(u"První"));
    EXPECT_THROW(o.getVyrobek(-1), RecordError);
    EXPECT_THROW(o.getVyrobek(99), RecordError);
    EXPECT_THROW(fixture::order(TObjed(threeProducts().fields()), std::nullopt).getVyrobek(10), RecordError);
}

TEST(Objednavka, GetVyrobkyForSortsByTheChosenKey) {
    const Objednavka o = fixture::order(threeProducts(), std::nullopt,
                                        QList<Vyrobek>{vyrobek(-1, "Zelí"), vyrobek(-2, "Anýz")});
    struct Case {
        VyrSort sort;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {VyrSort::cislo, {30, 10, 20}},    // numbered 3, 5, then the one without a number
        {VyrSort::poradiTO, {30, 10, 20}}, // placed 0, 1, 2
        {VyrSort::jmeno, {20, 10, 30}},    // Ale, Bock, Cider
    };
    // Filters by category id and sorts the catalogue products by the given key.
    for (const Case& c : cases)
        EXPECT_EQ(o.getVyrobkyFor(pivoKategorie.id_kategorie(), c.sort), c.ids) << int(c.sort);
    // Category -1 returns the custom products in list order, whatever the sort. An unknown
    // category or an unloaded list gives an empty result.
    EXPECT_EQ(o.getVyrobkyFor(-1, VyrSort::jmeno), (QList<qint64>{-1, -2})); // custom products in list order
    EXPECT_EQ(o.getVyrobkyFor(99, VyrSort::jmeno), QList<qint64>{});
    EXPECT_EQ(fixture::order(threeProducts(), std::nullopt).getVyrobkyFor(-1, VyrSort::jmeno),
              QList<qint64>{});
}

TEST(Objednavka, VyrComparator) {
    const Objednavka o =
        fixture::order(threeProducts(), Zbozi{}, QList<Vyrobek>{vyrobek(-1, "Zelí"), vyrobek(-2, "Anýz")});
    QList<qint64> ids = {20, -1, 10, -2, 30};
    const auto byCislo = o.vyrComparator(VyrSort::cislo);
    // The comparator returns a sign, not a bool, so it is wrapped into a strict less-than for
    // std::sort.
    std::sort(ids.begin(), ids.end(), [&](qint64 a, qint64 b) { return byCislo(a, b) < 0; });
    // Custom products sort before catalogue ones, Anýz (-2) before Zelí (-1). Then come numbers 3
    // (30) and 5 (10), and last the unnumbered 20.
    EXPECT_EQ(ids, (QList<qint64>{-2, -1, 30, 10, 20})); // custom products first, by Czech name
    EXPECT_EQ(byCislo(10, 10), 0);

    // Two products without a number tie on the key and fall back to the name.
    const Objednavka noNumbers = fixture::order(
        fixture::catalogue(
            {{pivoKategorie,
              {OrderedVyrobek(vyrobek(1, "Chmel"), 0), OrderedVyrobek(vyrobek(2, "Hrách"), 1)}}}),
        std::nullopt);
    EXPECT_GT(noNumbers.vyrComparator(VyrSort::cislo)(1, 2), 0); // ch after h
}

TEST(Objednavka, PoradiPutsUnplacedProductsLast) {
    const auto cmp = fixture::order(threeProducts(), std::nullopt).vyrComparator(VyrSort::poradiTO);
    // A product missing from the catalogue sorts after every placed one. Two missing ones tie on
    // position and need names the order cannot supply, so the call throws.
    EXPECT_LT(cmp(20, 99), 0); // 99 is not in the catalogue
    EXPECT_GT(cmp(99, 30), 0);
    EXPECT_THROW(cmp(98, 99), RecordError); // equal positions need the names
}

} // namespace
