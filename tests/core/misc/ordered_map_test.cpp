/*
 * Tests OrderedMap, which lists keys in the order they were first inserted. Covers removal,
 * lookups of absent keys, and equality and hashing that ignore order.
 */
#include "core/misc/ordered_map.h"

#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Map = misc::OrderedMap<QString, int>;

TEST(OrderedMap, KeepsInsertionOrderAndPositionOnReassignment) {
    Map m;
    m.insert("b", 1);
    m.insert("a", 2);
    // operator[] on a missing key adds a default 0, which += then raises to 3.
    m["c"] += 3;
    // Inserting b again replaces its value but keeps its first position.
    m.insert("b", 10);
    EXPECT_EQ(m.keys(), (QList<QString>{"b", "a", "c"}));
    EXPECT_EQ(m.values(), (QList<int>{10, 2, 3}));
    EXPECT_TRUE(m.remove("a"));
    EXPECT_FALSE(m.remove("a"));
    EXPECT_EQ(m.keys(), (QList<QString>{"b", "c"}));
    EXPECT_EQ(m.value("c"), 3); // the index follows the removal
    EXPECT_EQ(m.find("a"), nullptr);
    EXPECT_EQ(m.value("a", -1), -1);
    // at throws for a missing key, while find gives null and value gives the supplied default.
    EXPECT_THROW(m.at("a"), std::out_of_range);
}

TEST(OrderedMap, EqualityAndHashIgnoreOrder) {
    const Map ab = {{"a", 1}, {"b", 2}};
    const Map ba = {{"b", 2}, {"a", 1}};
    const Map other = {{"a", 1}, {"b", 3}};
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(qHash(ab), qHash(ba));
    EXPECT_NE(ab, other);
    EXPECT_NE(ab, (Map{{"a", 1}}));
}

} // namespace
