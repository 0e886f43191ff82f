/*
 * Tests formatting of amounts held as integer hundredths of a crown: fmtCena with its ignoreDec
 * and tail options, fmtCenaShort, the rounded and grouped fmtCenaNice, and the 64-bit sum sumInts.
 */
#include "core/misc/money.h"

#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QString nbsp(QChar(0x00A0));

struct MoneyCase {
    qint64 hundredths;
    QString expected;
};

// Hundredths are shown only when they are non-zero, and then always as two digits; amounts below
// one crown keep their minus, as -50 giving -0.50 shows.
TEST(FmtCena, WholeCrownsThenTwoDigitHundredthsThenTail) {
    const MoneyCase cases[] = {
        {12345, "123.45" + nbsp + "Kč"},
        {12300, "123" + nbsp + "Kč"},
        {5, "0.05" + nbsp + "Kč"},
        {-150, "-1.50" + nbsp + "Kč"},
        {-50, "-0.50" + nbsp + "Kč"},
        {-1, "-0.01" + nbsp + "Kč"},
        {0, "0" + nbsp + "Kč"},
        {100, "1" + nbsp + "Kč"},
        {101, "1.01" + nbsp + "Kč"},
        {-100, "-1" + nbsp + "Kč"},
        // Above the 32-bit range: 30 million crowns.
        {3'000'000'001, "30000000.01" + nbsp + "Kč"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(misc::fmtCena(c.hundredths), c.expected) << c.hundredths;
}

TEST(FmtCena, IgnoreDecAndTail) {
    // ignoreDec truncates toward zero instead of rounding: 199 gives 1, and -50 gives -0 with its
    // sign kept.
    EXPECT_EQ(misc::fmtCena(199, {.ignoreDec = true}), "1" + nbsp + "Kč");
    EXPECT_EQ(misc::fmtCena(-50, {.ignoreDec = true}), "-0" + nbsp + "Kč");
    // A custom tail takes the place of the default non-breaking space and Kč.
    EXPECT_EQ(misc::fmtCena(12345, {.tail = " CZK"}), "123.45 CZK");
    EXPECT_EQ(misc::fmtCenaShort(12345), "123,-");
    EXPECT_EQ(misc::fmtCenaShort(-199), "-1,-");
}

TEST(FmtCenaNice, RoundsHalfAwayFromZeroAndGroupsByThree) {
    // Amounts are rounded to whole crowns, with 49 hundredths going down and 50 going up, and
    // thousands are separated by non-breaking spaces; for example 123456789 is 1234567.89, which
    // becomes 1 234 568.
    const MoneyCase cases[] = {
        {123456789, "1" + nbsp + "234" + nbsp + "568 Kč"},
        {5000, "50 Kč"},
        {-12345600, "-" + nbsp + "123" + nbsp + "456 Kč"},
        {50, "1 Kč"},
        {49, "0 Kč"},
        {-50, "-1 Kč"},
        {-49, "0 Kč"},
        {0, "0 Kč"},
        {99950, "1" + nbsp + "000 Kč"},
        {250, "3 Kč"}, // half away from zero, not to even
        {-1234500, "-12" + nbsp + "345 Kč"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(misc::fmtCenaNice(c.hundredths), c.expected) << c.hundredths;
}

TEST(SumInts, SumsWithoutOverflowAndZeroForNone) {
    EXPECT_EQ(misc::sumInts({}), 0);
    // The total exceeds the 32-bit range yet comes out exact, and an empty list sums to zero.
    EXPECT_EQ(misc::sumInts({2'000'000'000, 2'000'000'000, -1}), 3'999'999'999);
}

} // namespace
