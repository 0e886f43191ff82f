/*
 * Tests the commission arithmetic and the monthly statement built from orders. calcOdmena is
 * checked over margin, discount, firm flag and version, and the version is chosen by month.
 * DB::getVypis is checked for which orders it counts, how it groups them into ISO weeks and sums
 * them by wholesaler, margin and firm, how it orders them, and when its cached result is
 * refreshed. The fixture adds a card, a catalogue entry and wholesaler 1; `potvrzena` saves
 * confirmed orders that use these by default.
 */
#include "data_fixture.h"

#include "core/data_models/odmena.h"
#include "core/data_models/vypis.h"

using test::run;

// Every row uses a margin of 25 on a sum of 100000. A zero discount yields 25000 whatever the firm
// flag or version, and versions 2 and 3 agree for a discount of -10.
TEST(Odmena, CommissionOfTheWorkedValues) {
    struct Case {
        qint64 sleva;
        bool isFirm;
        int version;
        qint64 expected;
    };
    const Case cases[] = {
        {0, false, 1, 25000},   {0, true, 2, 25000},    {10, true, 1, 20000},   {10, false, 1, 21667},
        {-10, false, 1, 27273}, {-10, true, 1, 27273},  {-10, false, 2, 31818}, {-10, false, 3, 31818},
        {100, true, 1, -25000}, {150, false, 1, -8333}, // the discount counts at most 100
    };
    for (const Case& c : cases) {
        // The returned row also carries back its inputs; only `odmena` depends on the case.
        const OdmenaRow row = calcOdmena(MarzeSlevaMorvane(25, c.sleva, c.isFirm), 100000, c.version);
        EXPECT_EQ(
            row, (OdmenaRow{
                     .marze = 25, .sleva = c.sleva, .isFirm = c.isFirm, .sum = 100000, .odmena = c.expected}))
            << c.sleva << " " << c.isFirm << " v" << c.version;
    }
    // Halves round away from zero.
    EXPECT_EQ(calcOdmena(MarzeSlevaMorvane(50, 0, false), 1, 1).odmena, 1);
    // A margin of -50 on a sum of 1 checks the same half-rounding on the negative side.
    EXPECT_EQ(calcOdmena(MarzeSlevaMorvane(-50, 0, false), 1, 1).odmena, -1);
}

// The version changes between October and November 2026. Months after the change give 2, while
// October 2026 and earlier months give 1. 2000-01 is the default entry itself, and its label is
// empty.
TEST(Odmena, VersionFollowsTheStatementMonth) {
    struct Case {
        int year;
        int month;
        int version;
    };
    const Case cases[] = {{2026, 10, 1}, {2026, 11, 2}, {2026, 12, 2},
                          {2027, 1, 2},  {2012, 5, 1},  {2000, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(odmenaVersionEntryFor(c.year, c.month).version, c.version) << c.year << "-" << c.month;
    EXPECT_EQ(odmenaVersionEntryFor(2000, 1), ODMENA_DEFAULT);
    EXPECT_EQ(marzovnikLabel(ODMENA_DEFAULT), QString());
    EXPECT_EQ(marzovnikLabel(odmenaVersionEntryFor(2026, 11)),
              QStringLiteral("Maržovník platný od 1.11.2026"));
}

namespace {

class VypisTest : public test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        idKarty = addKarta(QStringLiteral("Bára"));
        to = addKatalog();
        // Wholesaler 1 is the default wholesaler for every order `potvrzena` saves.
        morvane = *run(DB::getVelkoobchod(1));
    }

    // A confirmed order.
    qint64 potvrzena(const QString& date, qint64 cena, qint64 sleva = 0, std::optional<Velkoobchod> vo = {},
                     std::optional<qint64> karta = {}, double navsteva = 0) {
        Objednavka o = order(karta.value_or(idKarty), to, vo.value_or(morvane), date, cena, sleva, 1);
        // Sets the visit time, which orders the statement's rows within a week (see the test on
        // weeks and ordering).
        o = o.copyWith({.time_navstevy = navsteva});
        return run(DB::saveObjednavka(o));
    }

    static QList<qint64> ids(const QList<Objednavka>& list) {
        QList<qint64> out;
        for (const Objednavka& o : list)
            out << o.id_objed();
        return out;
    }

    qint64 idKarty = 0;
    TObjed to;
    Velkoobchod morvane;
};

} // namespace

// The clock is set to mid-November 2026. Even with no orders, each month's statement carries that
// month's version: 1 for October and 2 for November.
TEST_F(VypisTest, AMonthWithoutOrdersIsEmptyWithTheVersionOfTheMonth) {
    misc::ManualClock november;
    november.setDateTime(QDateTime(QDate(2026, 11, 15), QTime(9, 0)));
    misc::ScopedClock inNovember(november);
    for (const auto& [month, version] : {std::pair{10, 1}, std::pair{11, 2}}) {
        const Vypis v = run(DB::getVypis(2026, month));
        EXPECT_TRUE(v.orders().isEmpty());
        EXPECT_TRUE(v.iso2os().isEmpty());
        EXPECT_TRUE(v.vos2sum().isEmpty());
        EXPECT_TRUE(v.mas2sum().isEmpty());
        EXPECT_TRUE(v.weeks().isEmpty());
        EXPECT_TRUE(v.vyuctovani().isEmpty());
        EXPECT_TRUE(v.velkoobchody().isEmpty());
        EXPECT_EQ(v.odmenaVersion(), version) << month;
    }
}

// Both ends of the month are included: orders on 1 and 29 February count, and those on 31 January
// and 1 March do not.
TEST_F(VypisTest, FebruaryOfALeapYearEndsOnThe29th) {
    potvrzena(QStringLiteral("2024-01-31"), 100);
    const qint64 first = potvrzena(QStringLiteral("2024-02-01"), 200);
    const qint64 last = potvrzena(QStringLiteral("2024-02-29"), 300);
    potvrzena(QStringLiteral("2024-03-01"), 400);
    EXPECT_EQ(ids(run(DB::getVypis(2024, 2)).orders()), (QList<qint64>{first, last}));
}

TEST_F(VypisTest, OnlyConfirmedOrdersOfCardsCountingInTheStatement) {
    // A flag word of 0 keeps this card's orders out of the statement.
    const qint64 mimo = addKarta(QStringLiteral("Mimo výkaz"), 0);
    const qint64 bezPriznaku = addKarta(QStringLiteral("Bez příznaků"));
    onDb([bezPriznaku](db::Sql& sql) {
        sql.execute(QStringLiteral("UPDATE karta SET flags = NULL WHERE id_karty = ?"), {bezPriznaku});
    });
    const qint64 counted = potvrzena(QStringLiteral("2024-05-06"), 100);
    potvrzena(QStringLiteral("2024-05-07"), 100, 0, {}, mimo);
    const qint64 nullFlags = potvrzena(QStringLiteral("2024-05-08"), 100, 0, {}, bezPriznaku);
    // Saved without the trailing argument `potvrzena` passes, so this order is not confirmed and
    // stays out.
    run(DB::saveObjednavka(order(idKarty, to, morvane, QStringLiteral("2024-05-09"), 100))); // unsent
    onDb([id = idKarty](db::Sql& sql) {
        // A confirmed row whose delivery date is not a date; it must not appear in May.
        sql.execute(
            QStringLiteral("INSERT INTO objednavka (id_karty, id_to, id_velkoobchod, date_zavozu, stav, "
                           "sleva, cena) VALUES (?, 1, 1, 'nedatum', 1, 0, 5)"),
            {id});
    });
    // A NULL flag word reads as counting, as the card itself does.
    EXPECT_EQ(ids(run(DB::getVypis(2024, 5)).orders()), (QList<qint64>{counted, nullFlags}));
}

// A date with a trailing space and a Julian day number both place their orders in the right week,
// alongside a plain ISO date.
TEST_F(VypisTest, DeliveryDatesThatTheDatabaseReadsCountInTheirWeek) {
    const qint64 plain = potvrzena(QStringLiteral("2024-05-06"), 100);
    const qint64 trailingSpace = potvrzena(QStringLiteral("2024-05-13 "), 200);
    onDb([id = idKarty](db::Sql& sql) { // 2024-05-20 as a Julian day number
        sql.execute(
            QStringLiteral("INSERT INTO objednavka (id_karty, id_to, id_velkoobchod, date_zavozu, stav, "
                           "sleva, cena) VALUES (?, 1, 1, '2460450.5', 1, 0, 300)"),
            {id});
    });
    const Vypis v = run(DB::getVypis(2024, 5));
    ASSERT_EQ(v.orders().size(), 3);
    // 6, 13 and 20 May 2024 fall in ISO weeks 19, 20 and 21.
    EXPECT_EQ(v.weeks(), (QList<int>{19, 20, 21}));
    EXPECT_EQ(ids(v.iso2os().at(19)), QList<qint64>{plain});
    EXPECT_EQ(ids(v.iso2os().at(20)), QList<qint64>{trailingSpace});
    EXPECT_EQ(v.iso2os().at(21).front().cena(), 300);
}

TEST_F(VypisTest, SumsPerWholesalerDiscountMarginAndFirm) {
    const Velkoobchod jiny = addVelkoobchod(5, QStringLiteral("Alfa"), 25, 1); // same key as Morvane
    const Velkoobchod tri = addVelkoobchod(6, QStringLiteral("Beta"), 25, 3);  // not the firm's
    potvrzena(QStringLiteral("2024-05-06"), 10001, 33);
    potvrzena(QStringLiteral("2024-05-07"), 1000, 0);
    potvrzena(QStringLiteral("2024-05-14"), 2000, 5);
    potvrzena(QStringLiteral("2024-05-15"), 3000, 33, jiny);
    potvrzena(QStringLiteral("2024-05-16"), 4000, 33, tri);

    const Vypis v = run(DB::getVypis(2024, 5));
    EXPECT_EQ(v.weeks(), (QList<int>{19, 20}));
    EXPECT_EQ(v.vos2sum().keys(), (QList<VoSleva>{VoSleva(morvane, 33), VoSleva(morvane, 0),
                                                  VoSleva(morvane, 5), VoSleva(jiny, 33), VoSleva(tri, 33)}));
    EXPECT_EQ(v.vos2sum().at(VoSleva(morvane, 33)), 6700); // 6700.67 toward zero
    EXPECT_EQ(v.iso2vos2sum().at(20).keys(),
              (QList<VoSleva>{VoSleva(morvane, 5), VoSleva(jiny, 33), VoSleva(tri, 33)}));
    // Other wholesalers come first, then wholesaler 1's groups by rising discount; this differs
    // from the key order of `vos2sum` checked above.
    EXPECT_EQ(v.vos_order(), (QList<VoSleva>{VoSleva(jiny, 33), VoSleva(tri, 33), VoSleva(morvane, 0),
                                             VoSleva(morvane, 5), VoSleva(morvane, 33)}));
    EXPECT_EQ(v.velkoobchody(), (QList<Velkoobchod>{morvane, jiny, tri}));

    EXPECT_EQ(v.mas2sum().keys(),
              (QList<MarzeSlevaMorvane>{{25, 33, true}, {25, 0, true}, {25, 5, true}, {25, 33, false}}));
    // The 3000 order through `jiny` shares margin 25 and firm status, so it joins this group: 3000
    // × 0.67 = 2010 is added to 6700.
    EXPECT_EQ(v.mas2sum().at({25, 33, true}), 6700 + 2010);
    ASSERT_EQ(v.vyuctovani().size(), 4);
    // The first settlement row is calcOdmena on the combined 8710, at version 1 because May 2024
    // is before the change.
    EXPECT_EQ(v.vyuctovani()[0], calcOdmena({25, 33, true}, 8710, 1));
    EXPECT_EQ(v.vyuctovani()[3].isFirm, false);
}

// Week 53 sorts after week 1, although it comes first in time. Within a week, rows go by visit
// time, then delivery date, then name. `earlier` (100, 4 Jan) comes first, then Adam and then
// Zdeněk (100, 5 Jan), and last `pozdni` (500), even though it is dated 4 Jan.
TEST_F(VypisTest, WeeksAscendByNumberAndOrdersByVisitDateAndName) {
    const qint64 zdenek = addKarta(QStringLiteral("Zdeněk"));
    const qint64 adam = addKarta(QStringLiteral("Adam"));
    const qint64 pozdni = potvrzena(QStringLiteral("2021-01-04"), 100, 0, {}, {}, 500);
    const qint64 z = potvrzena(QStringLiteral("2021-01-05"), 101, 0, {}, zdenek, 100);
    const qint64 a = potvrzena(QStringLiteral("2021-01-05"), 102, 0, {}, adam, 100);
    const qint64 earlier = potvrzena(QStringLiteral("2021-01-04"), 103, 0, {}, zdenek, 100);
    const qint64 silvestr = potvrzena(QStringLiteral("2021-01-01"), 104); // ISO week 53 of 2020

    const Vypis v = run(DB::getVypis(2021, 1));
    EXPECT_EQ(v.weeks(), (QList<int>{1, 53}));
    EXPECT_EQ(ids(v.iso2os().at(1)), (QList<qint64>{earlier, a, z, pozdni}));
    EXPECT_EQ(ids(v.iso2os().at(53)), QList<qint64>{silvestr});
}

// Direct SQL does not clear the cache, and neither does saving an unsent order. Saving the
// wholesalers does clear it, and only then is the direct price change of 999 seen.
TEST_F(VypisTest, TheStatementIsCachedUntilAWriteThatChangesIt) {
    potvrzena(QStringLiteral("2024-05-06"), 100);
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().size(), 1);
    // An order written past the data layer is not seen while the statement is cached.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("UPDATE objednavka SET cena = 999")); });
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().first().cena(), 100);
    run(DB::saveObjednavka(order(idKarty, to, morvane, QStringLiteral("2024-05-20"), 5))); // unsent: keeps it
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().first().cena(), 100);
    run(DB::saveVOS({morvane.copyWith({.marze = 30})}));
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().first().cena(), 999);
}
