/*
 * Checks the text-fitting helpers against a fake measurer whose width per character scales with
 * the font size. textWidth measures one line of text in a type role, bodyMedium when none is
 * given. fitWidth takes the widest of several texts, adds the padding, rounds up and adds one. It
 * returns the minimum instead when the minimum is larger. The case comments trace each expected
 * width.
 */
#include "core/misc/qt_printers.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/text/table_fit.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(TableFit, TextWidthMeasuresOneLineInTheDefaultStyle) {
    // At 14 px four characters measure 28; bodySmall's four measure 24, so the width follows the
    // style's font size.
    const test::FixedMeasurer measurer; // 7 px per character at 14 px
    EXPECT_EQ(textWidth(measurer, QString()), 0);
    EXPECT_EQ(textWidth(measurer, QStringLiteral("abcd")), 28); // bodyMedium, 14 px
    EXPECT_EQ(textWidth(measurer, QStringLiteral("abcd"), typeRole(TypeRole::bodySmall)), 24);
}

TEST(TableFit, FitWidthIsTheWidestTextRoundedUpWithPaddingAndOne) {
    // A factor of 0.25 gives 3.5 px per character at 14 px and 3 px in bodySmall.
    const test::FixedMeasurer measurer(0.25); // 3.5 px per character at 14 px
    struct Case {
        const char* name;
        QStringList texts;
        FitOptions options;
        double expected;
    };
    // The default padding is 8, so no texts or only empty ones give ceil(0 + 8) + 1 = 9. A minimum
    // replaces the computed width only when it is larger: 26 beats 9, but 79 beats 60.
    const Case cases[] = {
        {"no texts", {}, {}, 9},
        {"only empty texts", {QString(), QString()}, {}, 9},
        {"empty texts and a minimum", {QString()}, {.min = 26}, 26},
        {"widest of several, rounded up",
         {QStringLiteral("ab"), QStringLiteral("abc")},
         {},
         20}, // ceil(10.5 + 8) + 1
        {"minimum wins", {QStringLiteral("ab")}, {.min = 60}, 60},
        {"text wins over the minimum", {QString(20, QLatin1Char('x'))}, {.min = 60}, 79},        // 70 + 8 + 1
        {"other padding", {QStringLiteral("abcd")}, {.padding = 0}, 15},                         // 14 + 0 + 1
        {"other style", {QStringLiteral("abcd")}, {.style = typeRole(TypeRole::bodySmall)}, 21}, // 12 + 8 + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitWidth(measurer, c.texts, c.options), c.expected) << c.name;
}
