#include "core/misc/collation.h"

#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(CollStr, WorkedKeys) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Chata"), QStringLiteral("h4a0t0a0")},
        {QStringLiteral("hora"), QStringLiteral("h0o0r0a0")},
        {QStringLiteral("Cukr"), QStringLiteral("c2u0k0r0")},
        {QStringLiteral(u"čaj"), QStringLiteral("c1a0j0")},
        {QStringLiteral(u"Ůžě"), QStringLiteral("u5z1e2")},
        {QStringLiteral("CHcH"), QStringLiteral("h5h3")},
        // Characters outside the groups stay: space, digits, punctuation, ö, ľ.
        {QStringLiteral(u"a 1-ö ľ"), QStringLiteral(u"a0 1-ö ľ")},
        {QString(), QString()},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(misc::collStr(text), key) << text.toStdString();
}

TEST(CollTable, PositionsWithinGroups) {
    const auto& table = misc::collTable();
    const auto keyOf = [&](QChar c) {
        for (const auto& [letter, key] : table)
            if (letter == c)
                return key;
        return QString();
    };
    EXPECT_EQ(keyOf(u'a'), "a0");
    EXPECT_EQ(keyOf(u'Á'), "a3");
    EXPECT_EQ(keyOf(u'ě'), "e2");
    EXPECT_EQ(keyOf(u'Ě'), "e5");
    EXPECT_EQ(keyOf(u'ů'), "u2");
    EXPECT_EQ(keyOf(u'Ů'), "u5");
    EXPECT_EQ(keyOf(u'h'), QString()); // h is handled by the h-keys only
    EXPECT_EQ(misc::collGroups.size(), 25u);
}

TEST(CmpColl, CzechOrder) {
    struct Case {
        QString a;
        QString b;
        int sign;
    };
    const Case cases[] = {
        {"Ch", "H", 1},
        {"Novák", "Novák", 0},
        {"a b", "ab", -1},    // a space sorts before any letter
        {"a1", "aa", -1},     // so does a digit
        {u"ča"_s, "Cz", -1},  // lower case and accents before capitals within one position
        {"hora", "Hora", -1}, // every h name before every H name
        {"hz", "Ha", -1},
        {"Hz", "chata", -1},   // ch after every h
        {"chata", "ivan", -1}, // and before i
        {u"čaj"_s, "cukr", 1},
        {"Zeta", u"Ávio"_s, 1},
        {u"ö"_s, "z", 1}, // letters outside the groups after all grouped letters
        {u"Řehoř"_s, "Rudolf", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sign(misc::cmpColl(c.a, c.b)), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
}

TEST(CmpColl, SortsANameList) {
    QStringList names = {"Chata", "Hora", "hora", "Cukr", u"čaj"_s, "Ivan", "Adam", u"Ábel"_s, "1. máj"};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return misc::cmpColl(a, b) < 0; });
    const QStringList expected = {"1. máj", "Adam", u"Ábel"_s, u"čaj"_s, "Cukr",
                                  "hora",   "Hora", "Chata",   "Ivan"};
    EXPECT_EQ(names, expected);
}

} // namespace
