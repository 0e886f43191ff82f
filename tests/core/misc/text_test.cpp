/*
 * Tests small text helpers: strict integer parsing, two-character zero padding, non-breaking
 * spaces, truncation that respects surrogate pairs, diacritic removal, numeric version comparison,
 * and tryOrNull, which turns only the named exception type into nullopt.
 */
#include "core/misc/text.h"
#include "core/misc/try_or_null.h"
#include "core/misc/version.h"

#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Only an optional sign followed by decimal digits is accepted; values beyond 32 bits still parse,
// while empty, fractional, hexadecimal or absent input gives nullopt.
TEST(ParseInt, WholeDecimalTextOnly) {
    EXPECT_EQ(misc::parseInt(QStringLiteral("42")), 42);
    EXPECT_EQ(misc::parseInt(QStringLiteral("-7")), -7);
    EXPECT_EQ(misc::parseInt(QStringLiteral("9000000000")), 9'000'000'000);
    EXPECT_EQ(misc::parseInt(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(misc::parseInt(QStringLiteral("12a")), std::nullopt);
    EXPECT_EQ(misc::parseInt(QStringLiteral("1.5")), std::nullopt);
    EXPECT_EQ(misc::parseInt(QStringLiteral("0x10")), std::nullopt);
    EXPECT_EQ(misc::parseInt(std::optional<QString>()), std::nullopt);
}

// Pads with zeros on the left to two characters; longer text is left as it is, and empty text
// gives 00.
TEST(PadLeft, PadsToTwoCharacters) {
    EXPECT_EQ(misc::padLeft("7"), "07");
    EXPECT_EQ(misc::padLeft("12"), "12");
    EXPECT_EQ(misc::padLeft("123"), "123");
    EXPECT_EQ(misc::padLeft(""), "00");
}

TEST(NoBreak, ReplacesPlainSpacesOnly) {
    EXPECT_EQ(misc::noBreak("1. května 2024"), QStringLiteral(u"1.\u00A0května\u00A02024"));
    // Tabs are not plain spaces, so they stay.
    EXPECT_EQ(misc::noBreak("a\tb"), "a\tb");
}

TEST(LeftText, NeverEndsInHalfASurrogatePair) {
    const QString emoji = QString::fromUtf8("a\U0001F600b"); // a, high and low surrogate, b
    const struct {
        qsizetype max;
        QString expected;
    } cases[] = {
        {0, QString()},
        {1, QStringLiteral("a")},
        {2, QStringLiteral("a")}, // would end between the two halves
        {3, QString::fromUtf8("a\U0001F600")},
        {10, emoji},
    };
    // When max would cut between a high and a low surrogate, the cut moves back by one unit, so a
    // max of 2 gives just "a".
    for (const auto& c : cases)
        EXPECT_EQ(misc::leftText(emoji, c.max), c.expected) << c.max;
    const QString lone = QString(QChar(0xd800)) + QStringLiteral("x");
    // A lone high surrogate with no low surrogate after it is cut where asked.
    EXPECT_EQ(misc::leftText(lone, 1), QString(QChar(0xd800))); // not a pair: cut as asked
}

TEST(RemoveDiacritics, LatinLettersLoseMarksCaseAndOthersKept) {
    // Czech letters lose their háček, čárka and kroužek, and their case is kept.
    EXPECT_EQ(misc::removeDiacritics(QStringLiteral(u"Dvořák Novotný")), "Dvorak Novotny");
    EXPECT_EQ(misc::removeDiacritics(QStringLiteral(u"ČŘŠŽÝÁÍÉÚŮĎŤŇĚ čřšžýáíéúůďťňě")),
              "CRSZYAIEUUDTNE crszyaieuudtne");
    // Ł stays as it is, while ü, ó and ź lose their marks; punctuation and digits are untouched.
    EXPECT_EQ(misc::removeDiacritics(QStringLiteral(u"Müller, Łódź 12%")),
              QStringLiteral(u"Muller, Łodz 12%"));
    // A decomposed letter (u + combining ring) is a Latin letter with a diacritic too.
    EXPECT_EQ(misc::removeDiacritics(QStringLiteral(u"Hu\u030Ak")), "Huk");
    // Non-Latin letters are kept as they are.
    EXPECT_EQ(misc::removeDiacritics(QStringLiteral(u"й")), QStringLiteral(u"й"));
}

TEST(CmpVersion, ComparesPartsNumerically) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Parts are compared as numbers, so 1.10 comes after 1.9, and missing or empty parts count as
    // zero. Non-digit characters are dropped within a part: the third part of "1.1.0+5" is "0+5",
    // which reads as 05, equal to 1.1.5, and "v1.2" reads as 1.2.
    const Case cases[] = {
        {"1.0.7", "1.1.0", -1}, {"1.1.0 beta", "1.1", 0}, {"1.10", "1.9", 1},  {"1.1.0+5", "1.1.5", 0},
        {"", "0", 0},           {"1.1.0", "1.1.0.1", -1}, {"2", "1.99.99", 1}, {"v1.2", "1.2", 0},
        {"1..2", "1.0.2", 0},   {"1.1", "1.1", 0},
    };
    for (const Case& c : cases) {
        const int r = misc::cmpVersion(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // The result is the difference of the first unequal parts, 5 - 2 = 3, not just its sign.
    EXPECT_EQ(misc::cmpVersion(u"1.5", u"1.2"), 3);
}

TEST(TryOrNull, OnlyTheNamedErrorBecomesNothing) {
    // Only std::invalid_argument becomes nullopt; any other exception, such as out_of_range below,
    // propagates.
    EXPECT_EQ(misc::tryOrNull<std::invalid_argument>([] { return 5; }), 5);
    EXPECT_EQ(misc::tryOrNull<std::invalid_argument>([]() -> int { throw std::invalid_argument("x"); }),
              std::nullopt);
    EXPECT_THROW(misc::tryOrNull<std::invalid_argument>([]() -> int { throw std::out_of_range("x"); }),
                 std::out_of_range);
}

} // namespace
