/*
 * Tests the Value type and the id minting functions. Deep equality is checked in both argument
 * orders against a table of pairs, and the hash is checked against the fixed tuple and set rule.
 * The text form used in failure messages is pinned to exact strings. Gid and device ids are
 * checked for their form and for repeats. Hashes are compared only for pairs expected to be equal,
 * because unequal values may share a hash.
 */
#include "core/oplog/ids.h"
#include "core/oplog/value.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace synchro;

namespace {

// One row of the equality table: two values, whether deepEq must call them equal, and the name
// that SCOPED_TRACE prints when the row fails.
struct EqCase {
    const char* name;
    Value a;
    Value b;
    bool equal;
};

} // namespace

TEST(Value, DeepEqualityAndHashAgree) {
    const std::vector<EqCase> cases = {
        {"fset multiset, any order", fset(1, 1, 2), fset(2, 1, 1), true},
        {"fset multiplicity counts", fset(1, 1, 2), fset(1, 2, 2), false},
        {"fset sizes differ", fset(1), fset(1, 1), false},
        {"tup order counts", tup(1, 2), tup(2, 1), false},
        {"tup is not a list", tup(1, 2), List{1, 2}, false},
        {"fset is not a tup", fset(1, 2), tup(1, 2), false},
        {"integer equals whole double", 3, 3.0, true},
        {"integer is not a near double", 3, 3.5, false},
        {"epoch with whole ts", tup(1734000000, "c_1"), tup(1734000000.0, "c_1"), true},
        {"boolean is not an integer", true, 1, false},
        {"null equals null", nullptr, Value(), true},
        {"null is not empty text", nullptr, "", false},
        {"maps ignore key order", Map{{"a", 1}, {"b", tup(2)}}, Map{{"b", tup(2.0)}, {"a", 1}}, true},
        {"maps differ in a value", Map{{"a", 1}}, Map{{"a", 2}}, false},
        {"maps differ in keys", Map{{"a", 1}}, Map{{"b", 1}}, false},
        {"lists by item", List{1, "x"}, List{1.0, "x"}, true},
        {"nested set inside tup", tup("s", fset(tup("a", 1), tup("b", 2))),
         tup("s", fset(tup("b", 2), tup("a", 1))), true},
        {"texts by content", QStringLiteral("žluťoučký"), "žluťoučký", true},
        {"large integer against inexact double", qint64(9007199254740993), 9007199254740992.0, false},
    };
    for (const EqCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deepEq(c.a, c.b), c.equal);
        EXPECT_EQ(deepEq(c.b, c.a), c.equal);
        // Only equal pairs must hash alike; unequal pairs may collide, so their hashes are not
        // compared.
        if (c.equal) {
            EXPECT_EQ(hashOf(c.a), hashOf(c.b));
        }
    }
}

TEST(Value, TupleHashFollowsTheFixedRule) {
    // h = 17; h = (h * 31 + item) & 0x1fffffff; null items hash as 0.
    EXPECT_EQ(hashOf(Tup{}), 17u);
    // Worked through the rule with two null items: h starts at 17, then 17*31+0 = 527, then
    // 527*31+0 = 16337, which the mask leaves unchanged.
    EXPECT_EQ(hashOf(tup(nullptr, nullptr)), (17u * 31 * 31) & 0x1fffffff);
    const std::uint32_t inner = hashOf(tup(nullptr));
    EXPECT_EQ(hashOf(tup(tup(nullptr))), (17u * 31 + inner) & 0x1fffffff);
    // A set hashes as the XOR of its items' hashes, so item order cannot change it, and an empty
    // set gives 0.
    EXPECT_EQ(hashOf(fset(tup(1), tup(2))), hashOf(tup(1)) ^ hashOf(tup(2)));
    EXPECT_EQ(hashOf(FSet{}), 0u);
}

TEST(Value, TextForms) {
    EXPECT_EQ(toText(tup("cat", 17)), "Tup(cat, 17)");
    EXPECT_EQ(toText(tup(1734000000.5, "c_ab")), "Tup(1734000000.5, c_ab)");
    EXPECT_EQ(toText(fset(tup("a", 1.0), nullptr)), "FSet{Tup(a, 1.0), null}");
    EXPECT_EQ(toText(Map{{"a", true}, {"b", List{1, 2}}}), "{a: true, b: [1, 2]}");
    EXPECT_EQ(toText(tup()), "Tup()");
}

TEST(Ids, HavePrefixAndSixteenHexDigitsAndDiffer) {
    const QRegularExpression gidForm(QStringLiteral("^g_[0-9a-f]{16}$"));
    const QRegularExpression deviceForm(QStringLiteral("^c_[0-9a-f]{16}$"));
    QSet<QString> seen;
    // Each of the 200 rounds mints one gid and one device id. Expecting 400 distinct strings means
    // no id repeats; the g_ and c_ prefixes already keep the two kinds apart.
    for (int i = 0; i < 200; ++i) {
        const QString g = mintGid();
        const QString d = mintDeviceId();
        EXPECT_TRUE(gidForm.match(g).hasMatch()) << g.toStdString();
        EXPECT_TRUE(deviceForm.match(d).hasMatch()) << d.toStdString();
        seen.insert(g);
        seen.insert(d);
    }
    EXPECT_EQ(seen.size(), 400);
}
