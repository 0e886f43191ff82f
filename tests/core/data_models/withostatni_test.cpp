/*
 * Tests withOstatniFixedUp. It renumbers an order's custom products to -1, -2 and so on in list
 * order, rewrites goods keys to the new ids while keeping entry places, and pads the list with
 * empty products up to the catalogue's ostatni_size. The list is never shortened. Goods that name
 * a custom product missing from the list throw.
 */
#include "core/data_models/objednavka.h"
#include "core/data_models/record_error.h"

#include "core/data_models/fixtures.h"
#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using fixture::vyrobek;

// One catalogue product, 10, plus the custom-list size under test.
TObjed catalogue(qint64 ostatniSize) {
    return fixture::catalogue({{Kategorie(1, 0, "Pivo"), {OrderedVyrobek(vyrobek(10, "Ale", 1, 100), 0)}}},
                              ostatniSize);
}

QList<qint64> ids(const QList<Vyrobek>& vyrobky) {
    QList<qint64> out;
    for (const Vyrobek& v : vyrobky)
        out.append(v.id());
    return out;
}

TEST(WithOstatniFixedUp, RenumbersMovesGoodsAndPads) {
    // Worked case: -7 becomes -1 and -3 becomes -2, and -3 and -4 are added to reach size 4. Goods
    // -7:2 become -1:2 and -3:5 become -2:5, while 10:0 is untouched. A second pass changes
    // nothing.
    const Objednavka o = fixture::order(catalogue(4), Zbozi{{-7, 2}, {10, 0}, {-3, 5}},
                                        QList<Vyrobek>{vyrobek(-7, "Sedm", 7, 70), vyrobek(-3, "Tři")});
    const Objednavka fixed = o.withOstatniFixedUp();
    ASSERT_TRUE(fixed.ostatni());
    EXPECT_EQ(ids(*fixed.ostatni()), (QList<qint64>{-1, -2, -3, -4}));
    EXPECT_EQ((*fixed.ostatni())[0], vyrobek(-1, "Sedm", 7, 70));
    EXPECT_EQ((*fixed.ostatni())[1].jmeno(), QStringLiteral(u"Tři"));
    EXPECT_EQ((*fixed.ostatni())[3], vyrobek(-4, "")); // empty: no texts, no number, price 0
    EXPECT_EQ(fixed.zbozi(), (Zbozi{{-1, 2}, {10, 0}, {-2, 5}}));
    EXPECT_EQ(fixed.zbozi()->keys(), (QList<qint64>{-1, 10, -2})); // entries keep their places
    EXPECT_EQ(fixed.withOstatniFixedUp(), fixed);
}

TEST(WithOstatniFixedUp, Cases) {
    struct Case {
        const char* what;
        qint64 ostatniSize;
        std::optional<QList<Vyrobek>> ostatni;
        std::optional<Zbozi> zbozi;
        QList<qint64> expectedIds;
        std::optional<Zbozi> expectedZbozi;
    };
    const Case cases[] = {
        {"nothing to do", 0, QList<Vyrobek>{}, Zbozi{{10, 1}}, {}, Zbozi{{10, 1}}},
        {"absent list is padded", 2, std::nullopt, std::nullopt, {-1, -2}, std::nullopt},
        {"a longer list is not cut",
         1,
         QList<Vyrobek>{vyrobek(-9, "a"), vyrobek(-8, "b")},
         Zbozi{{-8, 1}},
         {-1, -2},
         Zbozi{{-2, 1}}},
    };
    for (const Case& c : cases) {
        const Objednavka fixed =
            fixture::order(catalogue(c.ostatniSize), c.zbozi, c.ostatni).withOstatniFixedUp();
        ASSERT_TRUE(fixed.ostatni()) << c.what;
        EXPECT_EQ(ids(*fixed.ostatni()), c.expectedIds) << c.what;
        EXPECT_EQ(fixed.zbozi(), c.expectedZbozi) << c.what;
    }
}

TEST(WithOstatniFixedUp, GoodsOfAnUnknownCustomProductFail) {
    // Goods key -2 has no entry in the custom list, so the fix-up throws.
    const Objednavka o = fixture::order(catalogue(0), Zbozi{{-2, 1}}, QList<Vyrobek>{vyrobek(-1, "a")});
    EXPECT_THROW(o.withOstatniFixedUp(), RecordError);
}

} // namespace
