/*
 * Tests the pure helpers behind the value dialogs: price lines and slider for a discount, the
 * limit of negative discount, the margin slider, and number parsing. A slider helper returns a
 * SliderRange of lo, hi and a division count. A second helper maps a fractional slider position
 * back to a whole percent: it rounds halves away from zero and then clamps into the allowed
 * limits. The tests sample slider positions evenly to show that every whole percent of a range can
 * be reached.
 */
#include "core/misc/qt_printers.h"
#include "ui/dialogs/value_dialogs.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace ui;

TEST(DialogSleva, PriceLinesTruncateTheDiscountedPrice) {
    // Amounts are in hundredths. 12345 at 10% gives 123.45 − 12.345 = 111.105, truncated to
    // 111.10. The discount line shows the difference 123.45 − 111.10 = 12.35. A whole amount such
    // as the −5 of a 5% surcharge on 100 is shown without decimals.
    EXPECT_EQ(slevaLines(12345, 10),
              (QStringList{QStringLiteral(u"Cena: 123.45\u00A0Kč"), QStringLiteral(u"Sleva: 12.35\u00A0Kč"),
                           QStringLiteral(u"Cena po slevě: 111.10\u00A0Kč")}));
    // A surcharge: the "discount" is negative.
    EXPECT_EQ(slevaLines(10000, -5).at(1), QStringLiteral(u"Sleva: -5\u00A0Kč"));
    EXPECT_EQ(slevaTitle(10), QStringLiteral("Sleva 10%"));
}

TEST(DialogSleva, SliderWidensToShowADiscountOutsideTheLimitsAndSnapsBackOnMove) {
    // The range widens to include the current discount: 50 above a maximum of 40 raises hi to 50,
    // and −30 below −10 lowers lo to −30. Here divisions = hi − lo + 1.
    EXPECT_EQ(slevaRange(10, 0, 40), (SliderRange{0, 40, 41}));
    EXPECT_EQ(slevaRange(50, -10, 40), (SliderRange{-10, 50, 61}));
    EXPECT_EQ(slevaRange(-30, -10, 40), (SliderRange{-30, 40, 71}));

    struct Case {
        double position;
        qint64 minSleva, maxSleva, sleva;
    };
    // 12.5 rounds to 13, −2.5 to −3 and 49.2 to 49. The last is then clamped to 40, and −25 is
    // clamped up to −10.
    const Case cases[] = {
        {12.5, 0, 40, 13},   {12.49, 0, 40, 12},  {-2.5, -10, 40, -3}, // halves away from zero
        {49.2, -10, 40, 40}, {-25, -10, 40, -10},                      // into [minSleva, maxSleva]
    };
    for (const Case& c : cases)
        EXPECT_EQ(slevaFromSlider(c.position, c.minSleva, c.maxSleva), c.sleva) << c.position;
}

// 42 evenly spaced positions over 0..40 at steps of 40/41 fall on 41 distinct whole numbers, so
// each value 0 to 40 is hit.
TEST(DialogSleva, EveryWholeDiscountOfTheRangeIsReachable) {
    // 41 divisions over 0..40: steps of 40/41, each rounding to a different or the same whole number.
    const SliderRange range = slevaRange(10, 0, 40);
    QSet<qint64> reached;
    for (qint64 k = 0; k <= range.divisions; ++k)
        reached.insert(slevaFromSlider(
            range.lo + double(k) * double(range.hi - range.lo) / double(range.divisions), 0, 40));
    EXPECT_EQ(reached.size(), 41);
}

TEST(DialogSleva, QuickButtonsNotAboveTheLimit) {
    // The quick choices are taken from 0, 5, 10 and 20 up to the limit, the limit included: 20
    // keeps 20, and 8 stops at 5.
    EXPECT_EQ(slevaQuick(40), (QList<qint64>{0, 5, 10, 20}));
    EXPECT_EQ(slevaQuick(8), (QList<qint64>{0, 5}));
    EXPECT_EQ(slevaQuick(20), (QList<qint64>{0, 5, 10, 20}));
}

TEST(DialogMinSleva, StateLineAndRange) {
    EXPECT_EQ(minSlevaStateLine(0), QStringLiteral(u"Limit záporné slevy: 0%\nZdražení není povoleno."));
    EXPECT_EQ(minSlevaStateLine(-10), QStringLiteral(u"Limit záporné slevy: -10%\nMax zdražení: 10%"));
    // Here lo is the lower of −50 and the value, hi is the higher of 0 and the value, and
    // divisions = hi − lo, without the + 1 of slevaRange: −70 gives 70, and 5 gives 55.
    EXPECT_EQ(minSlevaRange(0), (SliderRange{-50, 0, 50}));
    EXPECT_EQ(minSlevaRange(-70), (SliderRange{-70, 0, 70}));
    EXPECT_EQ(minSlevaRange(5), (SliderRange{-50, 5, 55}));
    // −10.5 rounds away from zero to −11.
    EXPECT_EQ(minSlevaFromSlider(-10.5), -11);
    EXPECT_EQ(minSlevaQuick(), (QList<qint64>{-20, -10, 0}));
}

TEST(DialogMarze, SliderOf101DivisionsReachesEveryPercent) {
    EXPECT_EQ(marzeTitle(19), QStringLiteral("Marze 19%"));
    const SliderRange range = marzeRange(100);
    EXPECT_EQ(range, (SliderRange{0, 100, 101}));
    QMap<qint64, int> positions;
    for (qint64 k = 0; k <= range.divisions; ++k)
        ++positions[marzeFromSlider(double(k) * 100.0 / 101.0, 100)];
    EXPECT_EQ(positions.size(), 101);
    EXPECT_EQ(positions.value(50), 2);
    // Positions beyond the slider are clamped to 0..max.
    EXPECT_EQ(marzeFromSlider(130, 100), 100);
    EXPECT_EQ(marzeFromSlider(-3, 100), 0);
    // The quick margins are 0, 19 and 25, filtered by the maximum.
    EXPECT_EQ(marzeQuick(100), (QList<qint64>{0, 19, 25}));
    EXPECT_EQ(marzeQuick(20), (QList<qint64>{0, 19}));
}

TEST(DialogEditNumber, ParsingAndClampingInSixtyFourBits) {
    struct Case {
        QString text;
        std::optional<qint64> number;
    };
    // Leading zeros parse, the largest qint64 parses, and one more, or 25 nines, yields nullopt
    // instead of a wrapped number.
    const Case cases[] = {
        {"", std::nullopt},
        {"007", 7},
        {"12000", 12000},
        {"3000000000", 3000000000},
        {"9223372036854775807", 9223372036854775807},
        {"9223372036854775808", std::nullopt},
        {QString(25, QLatin1Char('9')), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseEditNumber(c.text), c.number) << c.text.toStdString();

    // clampCount clamps a 64-bit value into the given range, so 3000000000 becomes 9999.
    EXPECT_EQ(clampCount(12000, 0, 9999), 9999);
    EXPECT_EQ(clampCount(3000000000, 0, 9999), 9999); // not the 32-bit wrap-around to a negative count
    EXPECT_EQ(clampCount(9223372036854775807, 0, 9999), 9999);
    EXPECT_EQ(clampCount(42, 0, 9999), 42);
    EXPECT_EQ(clampCount(-5, 0, 9999), 0);
}
