/*
 * Tests the catalogue records Kategorie, Vyrobek and TObjed. Each is built from a database row,
 * and a missing or null required column throws RecordError. The tests also cover how a product
 * number reads and writes as null, copyWith and searchText, and the lookup maps a TObjed derives
 * from its items. The last test checks which fields TObjed equality and hashing compare.
 */
#include "core/data_models/record_error.h"
#include "core/data_models/tobjed.h"

#include "core/data_models/fixtures.h"
#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using fixture::vyrobek;

TEST(Kategorie, FromMapNeedsAllColumns) {
    const data::Row row{
        {"id_kategorie", qint64(4)}, {"kategorie_order", qint64(1)}, {"jmeno", QString("Pivo")}};
    EXPECT_EQ(Kategorie::fromMap(row), Kategorie(4, 1, "Pivo"));
    // A row without kategorie_order throws.
    EXPECT_THROW(Kategorie::fromMap(data::Row{{"id_kategorie", qint64(4)}, {"jmeno", QString("Pivo")}}),
                 RecordError);
    // fromRows gives one record per row, so a duplicate row gives two records.
    EXPECT_EQ(Kategorie::fromRows(QList<data::Row>{row, row}).size(), 2);
    EXPECT_EQ(Kategorie::ostatni(), Kategorie(-1, -1, QStringLiteral(u"Ostatní")));
}

TEST(Vyrobek, NumberAbsentIsNullAndDiffersFromZero) {
    const data::Row row{{"id_vyrobku", qint64(5)},
                        {"cislo_vyrobku", data::SqlValue()},
                        {"jmeno", QString("Rum")},
                        {"obsah_baleni", data::SqlValue()},
                        {"cena", data::SqlValue()}};
    const Vyrobek v = Vyrobek::fromMap(row);
    // A null cislo_vyrobku reads as nullopt, which is unlike a product numbered 0.
    EXPECT_EQ(v.cislo(), std::nullopt);
    // A null obsah_baleni reads as an empty string, and so does ks_ktn, which the row does not
    // have at all. A null price reads as 0.
    EXPECT_EQ(v.obsah_baleni(), "");
    EXPECT_EQ(v.ks_ktn(), "");
    EXPECT_EQ(v.cena(), 0);
    EXPECT_NE(v, v.copyWith({.cislo = 0}));
    // A row with only jmeno throws.
    EXPECT_THROW(Vyrobek::fromMap(data::Row{{"jmeno", QString("x")}}), RecordError);

    const data::Row written = v.toMap();
    QStringList names;
    for (const auto& [name, value] : written.columns())
        names.append(name);
    // toMap writes five columns in this order and leaves out id_vyrobku.
    EXPECT_EQ(names, (QStringList{"cislo_vyrobku", "jmeno", "obsah_baleni", "ks_ktn", "cena"}));
    // The absent number is written as an SQL null, not as 0.
    EXPECT_TRUE(data::isNull(*written.find(u"cislo_vyrobku")));
}

TEST(Vyrobek, CopyWithAndSearchText) {
    const Vyrobek v = vyrobek(12, "Pivo Lager", 881, 2590);
    // searchText joins the id, name, number, packing and price with spaces. The empty packing
    // leaves two spaces between 881 and 2590.
    EXPECT_EQ(v.searchText(), "12 Pivo Lager 881  2590");
    // nullCislo wins over a number given in the same call.
    EXPECT_EQ(v.copyWith({.cislo = 5, .nullCislo = true}).cislo(), std::nullopt);
    // A null number appears as the word null in the search text.
    EXPECT_EQ(v.copyWith({.nullCislo = true}).searchText(), "12 Pivo Lager null  2590");
    const Vyrobek renamed = v.copyWith({.jmeno = "Ležák", .cena = 3000});
    EXPECT_EQ(renamed.jmeno(), QStringLiteral(u"Ležák"));
    // Fields not named in copyWith keep their values.
    EXPECT_EQ(renamed.cislo(), 881);
    EXPECT_EQ(renamed.cena(), 3000);
    EXPECT_EQ(Vyrobek::fromMap(data::Row{{"id_vyrobku", qint64(12)},
                                         {"cislo_vyrobku", qint64(881)},
                                         {"jmeno", QString("Pivo Lager")},
                                         {"cena", qint64(2590)}}),
              v);
}

TEST(TObjed, FromMapNeedsAllColumns) {
    const data::Row row{{"id_to", qint64(7)},
                        {"time", qint64(1500000000)},
                        {"jmeno", QString("Jaro")},
                        {"enabled", qint64(1)},
                        {"ostatni_size", qint64(3)}};
    const TObjed to = TObjed::fromMap(row);
    // time is read as a double holding seconds.
    EXPECT_DOUBLE_EQ(to.time(), 1.5e9);
    EXPECT_EQ(to.ostatni_size(), 3);
    // A record built from a row has no items, so polozky is null and the item lookups give
    // nullopt.
    EXPECT_EQ(to.polozky(), nullptr);
    EXPECT_EQ(to.vyrid2kat(1), std::nullopt);
    data::Row noTime = row;
    // A column that is present but null counts as missing.
    noTime.set("time", data::SqlValue());
    EXPECT_THROW(TObjed::fromMap(noTime), RecordError);
}

TEST(TObjed, DerivedMaps) {
    const Kategorie pivo(1, 2, "Pivo");
    const Kategorie rum(2, 1, "Rum");
    const Vyrobek a = vyrobek(10, "A");
    const Vyrobek b = vyrobek(11, "B");
    const Vyrobek c = vyrobek(12, "C");
    const Vyrobek aRenamed = vyrobek(10, "A2");
    // Map order: Pivo first, but Rum comes first by kategorie_order. A is placed in both.
    const Polozky polozky = {
        {pivo, {OrderedVyrobek(b, 5), OrderedVyrobek(a, 1)}},
        {rum, {OrderedVyrobek(c, 0), OrderedVyrobek(aRenamed, 3)}},
    };
    const TObjed to = TObjed::fromSimple(fixture::catalogue({}), polozky);

    EXPECT_EQ(to.katid2kat()->keys(), (QList<qint64>{1, 2}));
    EXPECT_EQ(to.katid2vyrobky()->value(2).size(), 2);
    // Product ids come in the order first met: B and A under Pivo, then C under Rum.
    EXPECT_EQ(to.vyrid2vyrobek()->keys(), (QList<qint64>{11, 10, 12}));
    EXPECT_EQ(to.vyrid2vyrobek()->value(10), aRenamed); // the last listing wins
    // A's category is Rum, its later listing.
    EXPECT_EQ(to.vyrid2katid()->value(10), 2);
    EXPECT_EQ(to.vyrid2kat(10), rum);
    EXPECT_EQ(to.vyrid2kat(99), std::nullopt);

    // Walk: Rum (C 0, A2 3), then Pivo (A 1, B 5). A is met again when two distinct products came before.
    const auto& poradi = *to.vyrid2poradi();
    EXPECT_EQ(poradi.value(12), 0);
    // A and B both get 2. A is met again under Pivo after C and A2, and B comes after that.
    EXPECT_EQ(poradi.value(10), 2);
    EXPECT_EQ(poradi.value(11), 2);
}

// ostatni_size is left out of both == and qHash, but the item positions are compared.
TEST(TObjed, EqualityLeavesOutOstatniSize) {
    const Polozky polozky = {{Kategorie(1, 0, "Pivo"), {OrderedVyrobek(vyrobek(1, "A"), 0)}}};
    const TObjed a = fixture::catalogue(polozky, 0);
    const TObjed b = fixture::catalogue(polozky, 4);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    const Polozky other = {{Kategorie(1, 0, "Pivo"), {OrderedVyrobek(vyrobek(1, "A"), 1)}}};
    EXPECT_NE(a, fixture::catalogue(other));
    // A record without items differs from one with items, and also from one with an empty item
    // map.
    EXPECT_NE(a, TObjed(a.fields()));                      // without items
    EXPECT_NE(TObjed(a.fields()), fixture::catalogue({})); // no items differs from empty items
    // Without items, records whose fields differ only in ostatni_size are equal.
    EXPECT_EQ(TObjed(a.fields()), TObjed(b.fields()));
}

} // namespace
