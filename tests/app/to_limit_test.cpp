/*
 * Tests the per-catalogue order limit: which catalogue names are limited and under what option
 * key, the text of the line comparing a year's order sum with the limit, how the stored limit is
 * read, and TOLimitInfoState, which loads a sum from the database and signals changed. The free
 * tests call the pure functions directly. The fixture seeds two catalogues, one card's orders in
 * two years and a limit, so the state tests can trace each sum. test::DbGate holds database work
 * back, so a test can look at the line before its load ends.
 */
#include "app/to_limit.h"

#include "app_fixture.h"
#include "core/db/db.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace app;

namespace {

// Crowns as fmtCenaNice writes them: groups joined by no-break spaces.
QString nice(const char* text) {
    return QString::fromUtf8(text)
        .replace(QLatin1Char(' '), QChar(0x00A0))
        .replace(QStringLiteral(u"\u00A0Kč"), QStringLiteral(u" Kč"));
}

} // namespace

TEST(TOLimit, NamesAreTrimmedAndMatchedExactly) {
    struct Case {
        const char* jmeno;
        bool limited;
        const char* key;
    };
    // The key keeps the trimmed name with its case and any suffix, and only the exact trimmed "TO
    // RDNX" is limited; an empty name gives the key "TOLimit-" and no limit.
    const Case cases[] = {
        {"TO RDNX", true, "TOLimit-TO RDNX"},
        {"  TO RDNX \t", true, "TOLimit-TO RDNX"},
        {"TO RDNX 2", false, "TOLimit-TO RDNX 2"}, // a suffix added
        {"to rdnx", false, "TOLimit-to rdnx"},     // case matters
        {"", false, "TOLimit-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jmeno);
        EXPECT_EQ(isLimitedTO(QString::fromUtf8(c.jmeno)), c.limited);
        EXPECT_EQ(toLimitOptionKey(QString::fromUtf8(c.jmeno)), QString::fromUtf8(c.key));
    }
}

TEST(TOLimit, LineTexts) {
    struct Case {
        const char* what;
        TOLimitInfo info;
        std::optional<TOLimitLoaded> loaded;
        std::optional<TOLimitLine> line;
    };
    // Amounts are in hundredths: cena 3 000 000 is 30 000 Kč, and the limit 10 000 000 below is
    // 100 000 Kč.
    const TOLimitInfo nova{
        .jmeno = QStringLiteral(" TO RDNX "), .year = 2025, .idObjed = -1, .cena = 3'000'000};
    const auto withCena = [&](qint64 cena) {
        TOLimitInfo info = nova;
        info.cena = cena;
        return info;
    };
    const TOLimitLoaded loaded{.limit = 10'000'000, .sum = 8'000'000};
    // With a sum of 80 000 Kč: adding 30 000 goes over by 10 000, adding 15 000 leaves 5 000, and
    // adding 20 000 leaves 0, which still counts as not exceeded.
    const Case cases[] = {
        {"exceeded", nova, loaded,
         TOLimitLine{QStringLiteral(u"Limit 2025 překročen o ") + nice("10 000 Kč") + " (limit " +
                         nice("100 000 Kč") + ")",
                     true}},
        {"remaining", withCena(1'500'000), loaded,
         TOLimitLine{QStringLiteral(u"Do limitu 2025 zbývá ") + nice("5 000 Kč") + " z " + nice("100 000 Kč"),
                     false}},
        {"exactly at the limit", withCena(2'000'000), loaded,
         TOLimitLine{QStringLiteral(u"Do limitu 2025 zbývá ") + nice("0 Kč") + " z " + nice("100 000 Kč"),
                     false}},
        {"no limit", nova, TOLimitLoaded{.limit = 0, .sum = 0}, std::nullopt},
        {"not loaded yet", nova, std::nullopt, std::nullopt},
        {"no delivery date",
         TOLimitInfo{.jmeno = QStringLiteral("TO RDNX"), .year = std::nullopt, .idObjed = -1, .cena = 0},
         loaded, std::nullopt},
        {"not a limited catalogue",
         TOLimitInfo{.jmeno = QStringLiteral("TO RDNX 2"), .year = 2025, .idObjed = -1, .cena = 0}, loaded,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toLimitLine(c.info, c.loaded), c.line);
    }
}

namespace {

// Catalogue 1 " TO RDNX " (named with spaces) and catalogue 2 "Jiný", orders of one card in 2025 and
// 2026, and the limit 100 000 Kč.
class TOLimitTest : public test::DataTest {
protected:
    TObjed rdnx;
    qint64 idKarty = 0;
    qint64 stored2025 = 0; // 3 000 000 after discount

    void SetUp() override {
        DataTest::SetUp();
        db::TosBatch batch;
        // Positional rows, with catalogue 1 named with surrounding spaces so the code must trim
        // it.
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral(" TO RDNX "), qint64(1), qint64(0)},
                      {qint64(2), 1700000000.0, QStringLiteral("Jiný"), qint64(1), qint64(0)}});
        batch.insert(QStringLiteral("vyrobek"), {});
        batch.insert(QStringLiteral("kategorie"), {});
        batch.insert(QStringLiteral("to_kategorie"), {});
        run(DB::updateTOS(batch));
        rdnx = *run(DB::getSimpleTO(1));
        const TObjed jiny = *run(DB::getSimpleTO(2));
        idKarty = addKarta(QStringLiteral("Potraviny"));
        const Velkoobchod vo = addVelkoobchod(1, QStringLiteral("Morvane"), 10);
        // 3 750 000 less 20 % is the 3 000 000 stored as this order's cena.
        stored2025 =
            run(DB::saveObjednavka(order(idKarty, rdnx, vo, QStringLiteral("2025-03-01"), 3'750'000, 20)));
        // This order has stav 1 and is still counted in 2025's sum.
        run(DB::saveObjednavka(order(idKarty, rdnx, vo, QStringLiteral("2025-11-30"), 5'000'000, 0, 1)));
        run(DB::saveObjednavka(order(idKarty, rdnx, vo, QStringLiteral("2026-01-02"), 9'000'000)));
        run(DB::saveObjednavka(order(idKarty, jiny, vo, QStringLiteral("2025-05-05"), 7'000'000)));
        run(setTOLimit(QStringLiteral("TO RDNX"), 10'000'000));
    }
};

} // namespace

TEST_F(TOLimitTest, StoredLimitReadsAsHundredthsOrNoLimit) {
    EXPECT_EQ(run(getTOLimit(QStringLiteral("  TO RDNX"))), 10'000'000);
    EXPECT_EQ(*run(DB::getOption(QStringLiteral("TOLimit-TO RDNX"))), QStringLiteral("10000000"));
    // Text that is not a whole number, or is empty, reads as 0, meaning no limit.
    for (const char* text : {"abc", "12.5", ""}) {
        run(DB::setOption(QStringLiteral("TOLimit-TO RDNX"), QString::fromUtf8(text)));
        EXPECT_EQ(run(getTOLimit(QStringLiteral("TO RDNX"))), 0) << text;
    }
    EXPECT_EQ(run(getTOLimit(QStringLiteral("Jiný"))), 0); // absent
}

TEST_F(TOLimitTest, EditedOrderIsSummedOnceAndOnlyAPriceChangeRedrawsAtOnce) {
    ObjednavkaFields fields =
        order(idKarty, rdnx, *run(DB::getVelkoobchod(1)), QStringLiteral("2025-03-01"), 3'750'000, 20)
            .fields();
    // With the stored id, the sum leaves that row out and counts the edited values instead, so the
    // order is not added twice.
    fields.id_objed = stored2025;
    const Objednavka edited(fields);
    TOLimitInfoState line;
    TOLimitInfo info = TOLimitInfo::of(edited);
    EXPECT_EQ(info.year, 2025);
    EXPECT_EQ(info.cena, 3'000'000);
    {
        test::DbGate gate;
        line.setInfo(info);
        EXPECT_FALSE(line.shown()); // until loaded
    }
    test::settle();
    // The stored row is left out, the order of "Jiný" and of 2026 are not summed: 10 M − 3 M − 5 M.
    EXPECT_EQ(line.text(),
              QStringLiteral(u"Do limitu 2025 zbývá ") + nice("20 000 Kč") + " z " + nice("100 000 Kč"));

    // 5 000 000 plus 6 000 000 is 11 000 000, which is over the limit by 1 000 000, or 10 000 Kč.
    info.cena = 6'000'000; // a quantity changed: no reload
    line.setInfo(info);
    EXPECT_TRUE(line.exceeded());
    EXPECT_EQ(line.text(), QStringLiteral(u"Limit 2025 překročen o ") + nice("10 000 Kč") + " (limit " +
                               nice("100 000 Kč") + ")");

    // In 2026 only the 9 000 000 order is summed, and adding 6 000 000 goes over by 5 000 000, or
    // 50 000 Kč.
    info.year = 2026; // another year: hidden until the new sum arrives
    {
        test::DbGate gate;
        line.setInfo(info);
        EXPECT_FALSE(line.shown());
    }
    test::settle();
    EXPECT_EQ(line.text(), QStringLiteral(u"Limit 2026 překročen o ") + nice("50 000 Kč") + " (limit " +
                               nice("100 000 Kč") + ")");
}

TEST_F(TOLimitTest, LoadOvertakenByAnotherOrderIsDropped) {
    TOLimitInfoState line;
    QStringList drawn;
    // Records the text at each changed signal, so every redraw shows in order.
    QObject::connect(&line, &TOLimitInfoState::changed, [&] { drawn << line.text(); });
    {
        test::DbGate gate; // both loads wait, then run in order
        line.setInfo({.jmeno = QStringLiteral("TO RDNX"), .year = 2025, .idObjed = -1, .cena = 0});
        line.setInfo({.jmeno = QStringLiteral("TO RDNX"), .year = 2026, .idObjed = -1, .cena = 0});
    }
    test::settle();
    // Never 2025's sum under 2026's year: the first load's result is dropped.
    EXPECT_EQ(drawn, (QStringList{QString(), QString(),
                                  QStringLiteral(u"Do limitu 2026 zbývá ") + nice("10 000 Kč") + " z " +
                                      nice("100 000 Kč")}));

    // A line gone before its load ends is left alone.
    auto gone = std::make_unique<TOLimitInfoState>();
    {
        test::DbGate gate;
        gone->setInfo({.jmeno = QStringLiteral("TO RDNX"), .year = 2025, .idObjed = -1, .cena = 0});
        // Destroyed while its load is still held by the gate.
        gone.reset();
    }
    test::settle();
}

TEST_F(TOLimitTest, NoLimitRunsNoSumAndHidesTheLine) {
    run(setTOLimit(QStringLiteral("TO RDNX"), 0));
    // A limit of 0 is stored as "0", which reads as no limit.
    EXPECT_EQ(*run(DB::getOption(QStringLiteral("TOLimit-TO RDNX"))), QStringLiteral("0"));
    TOLimitInfoState line;
    line.setInfo({.jmeno = QStringLiteral("TO RDNX"), .year = 2025, .idObjed = -1, .cena = 0});
    // No load runs, so after settling the line is still hidden with an empty text.
    test::settle();
    EXPECT_FALSE(line.shown());
    EXPECT_EQ(line.text(), QString());
}
