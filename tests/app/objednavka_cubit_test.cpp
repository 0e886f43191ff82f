// The order edit state's holder: its operations, what it publishes, and the history load, which
// applies only while the holder is open and the order keeps the catalogue it was started for.
#include "app_fixture.h"
#include "katalog_builder.h"

#include "app/objednavka_cubit.h"

#include <QSignalSpy>

#include <memory>

using test::objednavka;
using test::run;
using test::settle;
using test::vyrobek;

namespace {

// Catalogue 1 with custom lines: Nápoje (1): 11 Pivo 25 Kč, 12 Džus 15 Kč; Drogerie (2): 21 Mýdlo 10 Kč.
TObjed katalog() {
    // Three custom lines are offered (the 3). Category 1 has catalogue order 0 and category 2 has
    // order 1, which decides the sort when sorting by catalogue.
    return test::KatalogBuilder(1, 3)
        .kategorie(
            1, 0, QStringLiteral("Nápoje"),
            {vyrobek(11, QStringLiteral("Pivo"), 100, 2500), vyrobek(12, QStringLiteral("Džus"), 200, 1500)})
        .kategorie(2, 1, QStringLiteral("Drogerie"), {vyrobek(21, QStringLiteral("Mýdlo"), 300, 1000)})
        .build();
}

// Only the first custom line has a name and a price; the other two are empty, priced 0.
QList<Vyrobek> vlastni() {
    return {vyrobek(-1, QStringLiteral("Koš"), std::nullopt, 5000), vyrobek(-2, QString(), std::nullopt, 0),
            vyrobek(-3, QString(), std::nullopt, 0)};
}

// The second argument caps how many of the latest orders the history load takes; the limited
// fixture test passes 2.
std::unique_ptr<ObjednavkaCubit> holder(const Objednavka& o, bool katSortByTo = false) {
    return std::make_unique<ObjednavkaCubit>(o, 10, katSortByTo, ListStyle::tabulka, VyrSort::jmeno);
}

// History data in which each given catalogue product has a usual quantity of 1.
app::HistoriePtr historie(const TObjed& to, QList<qint64> vyrids) {
    auto data = std::make_shared<app::HistorieData>();
    for (const qint64 id : vyrids) {
        data->vyrid2vyrobek.insert(id, to.vyrid2vyrobek()->at(id));
        data->vyrid2obvykle.insert(id, 1);
    }
    data->vyrids = std::move(vyrids);
    return data;
}

} // namespace

// -1 comes first, as custom lines are offered. By name Drogerie (2) precedes Nápoje (1); by
// catalogue order 1 precedes 2. There is no history yet, so no -2.
TEST(ObjednavkaCubit, StartsWithEveryCategorySortedItsIndexAndNoHistory) {
    const auto byName = holder(objednavka(katalog()));
    EXPECT_EQ(byName->state().visibleKategorie, (QList<qint64>{-1, 2, 1}));
    EXPECT_EQ(byName->state().katIndex->keys(), (QList<qint64>{1, 2}));
    EXPECT_EQ(byName->state().lastQuery, QString());
    EXPECT_FALSE(byName->state().historieData);
    EXPECT_EQ(holder(objednavka(katalog()), true)->state().visibleKategorie, (QList<qint64>{-1, 1, 2}));
}

TEST(ObjednavkaCubit, QuantityChangesKeepZeroEntriesAndRefreshTheTotal) {
    const auto c = holder(objednavka(katalog(), {}, vlastni()));
    QSignalSpy published(c.get(), &ObjednavkaCubit::stateChanged);
    struct Step {
        qint64 vyrId;
        qint64 mnozstvi;
        Zbozi zbozi;
        qint64 cena;
        int published;
    };
    // Totals traced: 2 × 2500 = 5000; plus 3 × 1000 = 8000; plus 1 × 5000 = 13000; Pivo set to 0
    // goes back to 8000.
    const Step steps[] = {
        {11, 2, {{11, 2}}, 5000, 1},
        {21, 3, {{11, 2}, {21, 3}}, 8000, 2},
        {-1, 1, {{11, 2}, {21, 3}, {-1, 1}}, 13000, 3},
        {11, 0, {{11, 0}, {21, 3}, {-1, 1}}, 8000, 4}, // set back to 0: the entry stays
        {11, 0, {{11, 0}, {21, 3}, {-1, 1}}, 8000, 4}, // the same again publishes nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.vyrId);
        c->changeZbozi(s.vyrId, s.mnozstvi);
        EXPECT_EQ(c->state().objednavka.zbozi(), s.zbozi);
        EXPECT_EQ(c->state().objednavka.cena(), s.cena);
        EXPECT_EQ(published.count(), s.published);
    }
    // A product neither the catalogue nor the custom lines know changes nothing.
    c->changeZbozi(999, 1);
    // Compared with the last step, so the unknown product neither added an entry nor changed a
    // quantity.
    EXPECT_EQ(c->state().objednavka.zbozi(), steps[4].zbozi);
    EXPECT_EQ(published.count(), 4);
}

TEST(ObjednavkaCubit, HeaderChangesSetTheirFieldAndNothingElse) {
    const auto c = holder(objednavka(katalog(), {{11, 1}}));
    const Velkoobchod vo(VelkoobchodFields{.id = 4, .jmeno = QStringLiteral("Makro")});
    c->changeSleva(-5); // a surcharge; no clamping here
    c->changePoznamka(QStringLiteral("Zavolat předem"));
    c->changeVO(vo);
    c->changeDate(QStringLiteral("2024-06-01"));
    const Objednavka& o = c->state().objednavka;
    EXPECT_EQ(o.sleva(), -5);
    EXPECT_EQ(o.poznamka(), QStringLiteral("Zavolat předem"));
    EXPECT_EQ(o.velkoobchod(), vo);
    EXPECT_EQ(o.date_zavozu(), QStringLiteral("2024-06-01"));
    EXPECT_EQ(o.zbozi(), (Zbozi{{11, 1}}));
}

TEST(ObjednavkaCubit, ReplacingACustomProduct) {
    const auto c = holder(objednavka(katalog(), {{-1, 2}}, vlastni()));
    // The order already holds -1 at 2, so this call, made before the spy exists, only makes sure
    // of that starting quantity.
    c->changeZbozi(-1, 2);
    QSignalSpy published(c.get(), &ObjednavkaCubit::stateChanged);
    c->changeOstatniVyrobek(vlastni()[0]);                         // an identical copy
    c->changeOstatniVyrobek(vyrobek(-9, QStringLiteral("Nikde"))); // no such line
    EXPECT_EQ(published.count(), 0);

    // The price of the new line is multiplied by the quantity already ordered: 2 × 7550 = 15100.
    const Vyrobek dražší = vlastni()[0].copyWith({.cena = 7550});
    c->changeOstatniVyrobek(dražší);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(c->state().objednavka.ostatni()->at(0), dražší);
    EXPECT_EQ(c->state().objednavka.cena(), 15100);

    // With no custom-product list at all, a replacement has nothing to land in, so ostatni stays
    // empty.
    const auto bezRadku = holder(objednavka(katalog()));
    bezRadku->changeOstatniVyrobek(dražší); // an order without a custom-product list
    EXPECT_EQ(bezRadku->state().objednavka.ostatni(), std::nullopt);
}

TEST(ObjednavkaCubit, FilteringKeepsTheQueryAsTypedAndTheHistoryCategoryWhileThereIsHistory) {
    const TObjed to = katalog();
    const auto c = holder(objednavka(to));
    // Folding case and accents, "MÝDLO " matches Mýdlo in category 2; -1 stays because custom
    // lines are offered.
    c->filterKategorieFor(QStringLiteral("MÝDLO "));
    EXPECT_EQ(c->state().lastQuery, QStringLiteral("MÝDLO "));
    EXPECT_EQ(c->state().visibleKategorie, (QList<qint64>{-1, 2}));

    // History puts -2 in front. A query matching nothing ("rum") leaves only the pseudo
    // categories.
    c->setHistorieData(historie(to, {11}));
    EXPECT_EQ(c->state().visibleKategorie, (QList<qint64>{-2, -1, 2}));
    c->filterKategorieFor(QStringLiteral("rum"));
    EXPECT_EQ(c->state().visibleKategorie, (QList<qint64>{-2, -1}));
    c->setHistorieData(std::make_shared<const app::HistorieData>()); // an empty one counts as none
    EXPECT_EQ(c->state().visibleKategorie, (QList<qint64>{-1}));
    EXPECT_FALSE(c->state().hasHistorie());

    // A confirmed order is only searched in: no history category.
    const auto potvrzena = holder(objednavka(to, {}, {}, 1));
    // stav 1 is the confirmed state here: history is set but not shown, and every category stays
    // in name order.
    potvrzena->setHistorieData(historie(to, {11}));
    EXPECT_TRUE(potvrzena->searchOnly());
    EXPECT_EQ(potvrzena->state().visibleKategorie, (QList<qint64>{-1, 2, 1}));
}

// Runs against the fixture's database. Catalogue 2 is written through updateTOS rows, and orders
// of product 5 are saved on successive days.
class ObjednavkaHistorieTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        idKarty = addKarta(QStringLiteral("Odběratel"));
        // Catalogue 1: products 5 (no. 105) and 6 in category 1; catalogue 2: product 7 (no. 105 too).
        to1 = run(DB::getFullTO(addKatalog()));
        db::TosBatch jaro;
        jaro.insert(QStringLiteral("tobjed"),
                    {{qint64(2), 1700000001.0, QStringLiteral("Jaro"), qint64(1), qint64(1)}});
        jaro.insert(QStringLiteral("vyrobek"),
                    {{qint64(7), qint64(105), QStringLiteral("Mýdlo nové"), QStringLiteral("100 g"),
                      QStringLiteral("12"), qint64(2700)}});
        jaro.insert(QStringLiteral("kategorie"), {{qint64(2), qint64(0), QStringLiteral("Drogerie jaro")}});
        jaro.insert(QStringLiteral("to_kategorie"), {{qint64(2), qint64(2), qint64(7), qint64(1)}});
        run(DB::updateTOS(jaro));
        to2 = run(DB::getFullTO(*run(DB::getSimpleTO(2))));
        vo = *run(DB::getVelkoobchod(1));
        // Confirmed orders of product 5 in quantities 3, 1, 2, 4; an unsent one does not count.
        int day = 1;
        // The loop leaves day at 5, so the unsent order of 50 is the newest one by date.
        for (const qint64 mnozstvi : {3, 1, 2, 4})
            saveOrder(mnozstvi, 1, day++);
        saveOrder(50, 0, day);
    }

    void saveOrder(qint64 mnozstvi, qint64 stav, int day) {
        // The day is zero-padded: 5 becomes "2024-04-05".
        const QString date = QStringLiteral("2024-04-%1").arg(day, 2, 10, QLatin1Char('0'));
        run(DB::saveObjednavka(order(idKarty, *run(DB::getSimpleTO(1)), vo, date, 0, 0, stav)
                                   .copyWith({.zbozi = Zbozi{{5, mnozstvi}}})));
    }

    // A new order of the fixture's card on catalogue 1, with no goods.
    Objednavka nova() {
        return Objednavka(
            ObjednavkaFields{.karta = karta(idKarty), .to = to1, .velkoobchod = vo, .zbozi = Zbozi()});
    }

    qint64 idKarty = 0;
    TObjed to1;
    TObjed to2;
    Velkoobchod vo;
};

TEST_F(ObjednavkaHistorieTest, TheLoadFindsTheUsualQuantityAndShowsTheHistoryCategory) {
    const auto c = holder(nova());
    run(c->reloadHistorie());
    ASSERT_TRUE(c->state().historieData);
    EXPECT_EQ(c->state().historieData->vyrids, (QList<qint64>{5}));
    // From the confirmed quantities 3, 1, 2 and 4 the load gives 3; the unsent 50 plays no part.
    EXPECT_EQ(c->state().historieData->vyrid2obvykle.at(5), 3);
    EXPECT_EQ(c->state().visibleKategorie, (QList<qint64>{-2, -1, 1}));

    // Only the latest orders count: the two newest had 4 and 2.
    const auto short_ =
        std::make_unique<ObjednavkaCubit>(nova(), 2, false, ListStyle::tabulka, VyrSort::jmeno);
    run(short_->reloadHistorie());
    EXPECT_EQ(short_->state().historieData->vyrid2obvykle.at(5), 4);
}

TEST_F(ObjednavkaHistorieTest, ChangingTheCataloguePublishesOnceAndDropsTheLoadOfTheOldOne) {
    // History loaded, a query and two quantities set, so the catalogue change below has state to
    // carry or drop.
    const auto c = holder(nova().copyWith({.ostatni = vlastni()}));
    run(c->reloadHistorie());
    c->filterKategorieFor(QStringLiteral("mýdlo"));
    c->changeZbozi(5, 2);
    c->changeZbozi(-1, 1);

    // The same catalogue again changes nothing.
    QSignalSpy published(c.get(), &ObjednavkaCubit::stateChanged);
    c->changeTO(to1);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(c->state().objednavka.zbozi(), (Zbozi{{5, 2}, {-1, 1}}));

    // A load for catalogue 1 is still waiting when the order moves to catalogue 2.
    QList<QList<qint64>> historyPublished;
    // Records each history publication, with an empty list standing for no history.
    QObject::connect(c.get(), &ObjednavkaCubit::historieDataChanged, [&] {
        historyPublished << (c->state().historieData ? c->state().historieData->vyrids : QList<qint64>{});
    });
    {
        // The load is started and the catalogue changed within the gate's scope, and what the load
        // publishes is checked only after settle().
        test::DbGate gate;
        c->startReloadHistorie();
        // A single publication clears the goods, the price and the history and rebuilds the index
        // for catalogue 2. It keeps the query, so "mýdlo" now matches category 2's "Mýdlo nové".
        c->changeTO(to2);
        EXPECT_EQ(published.count(), 1);
        const ObjednavkaState& s = c->state();
        EXPECT_EQ(s.objednavka.to().id_to(), 2);
        EXPECT_EQ(s.objednavka.zbozi(), Zbozi());
        EXPECT_EQ(s.objednavka.cena(), 0);
        EXPECT_EQ(s.objednavka.ostatni(), QList<Vyrobek>{vlastni()[0]}); // cut to the one line offered
        EXPECT_EQ(s.katIndex->keys(), (QList<qint64>{2}));
        EXPECT_EQ(s.lastQuery, QStringLiteral("mýdlo"));
        EXPECT_EQ(s.visibleKategorie, (QList<qint64>{-1, 2}));
        EXPECT_FALSE(s.historieData);
    }
    settle();
    // Only the load for catalogue 2 arrived, matched by the product number: 7 is the old 5.
    EXPECT_EQ(historyPublished, (QList<QList<qint64>>{{}, {7}}));
    EXPECT_EQ(c->state().historieData->vyrid2obvykle.at(7), 3);
    EXPECT_EQ(c->state().visibleKategorie, (QList<qint64>{-2, -1, 2}));
}

TEST_F(ObjednavkaHistorieTest, ALoadThatEndsAfterTheHolderClosedOrWentTouchesNothing) {
    auto closed = holder(nova());
    auto gone = holder(nova());
    QSignalSpy published(closed.get(), &ObjednavkaCubit::stateChanged);
    {
        test::DbGate gate;
        // Both loads start before one holder is closed and the other destroyed, and neither can
        // finish until the gate goes.
        closed->startReloadHistorie();
        gone->startReloadHistorie();
        closed->close();
        gone.reset();
    }
    settle();
    EXPECT_EQ(published.count(), 0);
    EXPECT_FALSE(closed->state().historieData);
    // A closed holder ignores quantity changes: the goods stay empty.
    closed->changeZbozi(5, 1); // a closed holder publishes nothing more
    EXPECT_EQ(closed->state().objednavka.zbozi(), Zbozi());
}
