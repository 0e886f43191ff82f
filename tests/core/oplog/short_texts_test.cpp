#include "core/oplog/short_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace synchro;

// Texts that differ only in their size or in a byte near the end of the key stay apart, asking again
// gives the text made the first time, and a byte order mark stays part of the text.
TEST(ShortTexts, KeepsTextsApartByEveryByteAndTheSize) {
    struct Case {
        std::string bytes;
        QString text;
    };
    const std::vector<Case> cases = {
        {"a", QStringLiteral("a")},
        {std::string("a\0", 2), QString(QLatin1Char('a')) + QChar(0)},
        {"ab", QStringLiteral("ab")},
        {"Dvořák", QStringLiteral("Dvořák")},
        {std::string(22, 'x'), QString(22, QLatin1Char('x'))},
        {std::string(21, 'x') + "y", QString(21, QLatin1Char('x')) + QLatin1Char('y')},
        {std::string(21, 'x'), QString(21, QLatin1Char('x'))},
        {"\xEF\xBB\xBF"
         "a",
         QString(QChar(0xFEFF)) + QLatin1Char('a')},
    };
    ShortTexts texts;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes);
            EXPECT_EQ(texts.text(c.bytes), c.text);
        }
    }
    EXPECT_EQ(texts.text("ab").constData(), texts.text("ab").constData());
}

TEST(ShortTexts, AnswersRightAfterForgettingWhatItHeld) {
    ShortTexts texts;
    for (std::size_t i = 0; i <= ShortTexts::kMaxTexts + 10; ++i)
        ASSERT_EQ(texts.text(std::to_string(i)), QString::number(i));
    EXPECT_EQ(texts.text("7"), QStringLiteral("7"));
}
