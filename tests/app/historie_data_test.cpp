// Matching a customer's past orders into the catalogue of the order being edited.
#include "katalog_builder.h"

#include "app/historie_data.h"

#include <gtest/gtest.h>

using app::historieFrom;
using test::objednavka;
using test::vyrobek;

namespace {

// The current catalogue 2: Nápoje (order 1): 21 Pivo (no. 100), 22 Džus (no. 200);
// Drogerie (order 0): 23 Mýdlo (no. 300), 24 Krém (no number), 25 Mýdlo nové (no. 300 again).
TObjed current() {
    return test::KatalogBuilder(2, 3)
        .kategorie(1, 1, QStringLiteral("Nápoje"),
                   {vyrobek(21, QStringLiteral("Pivo"), 100), vyrobek(22, QStringLiteral("Džus"), 200)})
        .kategorie(2, 0, QStringLiteral("Drogerie"),
                   {vyrobek(23, QStringLiteral("Mýdlo"), 300), vyrobek(24, QStringLiteral("Krém")),
                    vyrobek(25, QStringLiteral("Mýdlo nové"), 300)})
        .build();
}

// An older catalogue 1: 11 Pivo (no. 100), 13 Mýdlo (no. 300), 14 Krém (no number), 15 Rum (no. 900).
TObjed older() {
    return test::KatalogBuilder(1, 0)
        .kategorie(1, 1, QStringLiteral("Nápoje"),
                   {vyrobek(11, QStringLiteral("Pivo"), 100), vyrobek(15, QStringLiteral("Rum"), 900)})
        .kategorie(2, 0, QStringLiteral("Drogerie"),
                   {vyrobek(13, QStringLiteral("Mýdlo"), 300), vyrobek(14, QStringLiteral("Krém"))})
        .build();
}

} // namespace

TEST(HistorieData, TheUsualQuantityIsTheUpperMedianOfThoseOrdered) {
    const TObjed to = current();
    const QList<Objednavka> orders{objednavka(to, {{21, 3}, {22, 5}}), objednavka(to, {{21, 1}}),
                                   objednavka(to, {{21, 2}, {22, 0}}), objednavka(to, {{21, 4}, {24, 2}}),
                                   objednavka(to, {{24, 6}})};
    const std::optional<app::HistorieData> data = historieFrom(to, orders);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->vyrid2obvykle.at(21), 3); // 1 2 3 4: the upper of the middle two
    EXPECT_EQ(data->vyrid2obvykle.at(22), 5); // ordered once; the 0 does not count
    EXPECT_EQ(data->vyrid2obvykle.at(24), 6); // 2 6
    EXPECT_EQ(data->vyrid2vyrobek.at(21), to.vyrid2vyrobek()->at(21));
}

TEST(HistorieData, PastProductsOfOtherCataloguesMatchByProductNumber) {
    const TObjed to = current();
    const QList<Vyrobek> ostatni{vyrobek(-1, QStringLiteral("Dárkový koš"), 100)};
    // 11 is Pivo by its number; 13 is Mýdlo's number, which 25 (walked later) takes; 14 has no number,
    // 15 a number the current catalogue lacks; the custom product -1 never counts.
    const QList<Objednavka> orders{
        objednavka(older(), {{11, 2}, {13, 1}, {14, 5}, {15, 1}, {-1, 4}}, ostatni),
        objednavka(to, {{23, 7}})};
    const std::optional<app::HistorieData> data = historieFrom(to, orders);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->vyrid2vyrobek.size(), 3);
    EXPECT_EQ(data->vyrid2vyrobek.at(25).jmeno(), QStringLiteral("Mýdlo nové"));
    EXPECT_EQ(data->vyrid2obvykle.at(25), 1);
    // Drogerie (order 0) first; Mýdlo nové and Mýdlo have one order each, the larger total first.
    EXPECT_EQ(data->vyrids, (QList<qint64>{23, 25, 21}));
    EXPECT_EQ(data->vyrid2nadpis, (misc::OrderedMap<qint64, QString>{{23, QStringLiteral("Drogerie")},
                                                                     {21, QStringLiteral("Nápoje")}}));

    EXPECT_EQ(historieFrom(to, {objednavka(older(), {{14, 5}, {15, 1}})}), std::nullopt);
    EXPECT_EQ(historieFrom(to, {}), std::nullopt);
}

TEST(HistorieData, WithinASectionMoreOrdersComeFirstThenTheLargerTotal) {
    const TObjed to = current();
    const QList<Objednavka> orders{objednavka(to, {{23, 9}, {24, 1}, {25, 2}}),
                                   objednavka(to, {{24, 1}, {25, 1}})};
    const std::optional<app::HistorieData> data = historieFrom(to, orders);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->vyrids, (QList<qint64>{25, 24, 23})); // 2 orders (3 pieces), 2 orders (2), 1 order (9)
}
