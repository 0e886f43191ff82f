#include "core/oplog/flat_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

using namespace synchro;

namespace {

struct Slot {
    std::string key; // empty: an empty slot
    std::uint64_t hashed = 0;
    int value = 0;

    bool isEmpty() const { return key.empty(); }
    std::uint64_t hash() const { return hashed; }
};
using Table = FlatTable<Slot>;

// Few distinct hashes, a third of them on the last slot of any table, so that keys crowd the same
// slots and their probes run over the end of the array.
std::uint64_t crowdedHash(int i) {
    return i % 3 == 0 ? ~std::uint64_t(0) : std::uint64_t(i % 5);
}
std::string keyOf(int i) {
    return "k" + std::to_string(i);
}

const Slot* find(const Table& table, int i) {
    const std::string key = keyOf(i);
    return table.find(crowdedHash(i), [&key](const Slot& s) { return s.key == key; });
}

// Adds key i with its value; whether it was new.
bool add(Table& table, int i, int value) {
    const std::string key = keyOf(i);
    const auto [slot, added] =
        table.findOrAdd(crowdedHash(i), [&key](const Slot& s) { return s.key == key; });
    if (added) {
        slot->key = key;
        slot->hashed = crowdedHash(i);
        slot->value = value;
    }
    return added;
}

void expectHolds(const Table& table, int count) {
    for (int i = 0; i < count; ++i) {
        const Slot* slot = find(table, i);
        ASSERT_NE(slot, nullptr) << keyOf(i);
        EXPECT_EQ(slot->value, 10 * i) << keyOf(i);
    }
    EXPECT_EQ(find(table, count), nullptr);
    EXPECT_EQ(find(table, count + 3), nullptr);
}

} // namespace

// Every key stays found with its value through each growth, also the one whose slot was handed out
// as the table grew; a key added again is found, not added; the table stays at most half full.
TEST(FlatTable, FindsEveryKeyThroughGrowthWithCrowdedHashes) {
    Table table(4);
    EXPECT_EQ(find(table, 0), nullptr);
    EXPECT_EQ(table.home(0), nullptr);
    std::size_t capacity = 0;
    const int count = 600;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(add(table, i, 10 * i));
        if (table.capacity() != capacity) {
            capacity = table.capacity();
            SCOPED_TRACE(testing::Message() << "grown to " << capacity << " at " << i);
            expectHolds(table, i + 1);
        }
        ASSERT_LE(2 * table.size(), table.capacity());
    }
    EXPECT_TRUE(std::has_single_bit(table.capacity()));
    EXPECT_EQ(table.size(), std::size_t(count));
    for (int i = 0; i < count; i += 7)
        EXPECT_FALSE(add(table, i, -1));
    EXPECT_EQ(table.size(), std::size_t(count));
    expectHolds(table, count);
}

// Reserved room takes that many keys without growing, keeping those already there; clearing forgets
// every key and keeps the slots, which take keys again.
TEST(FlatTable, ReservesRoomAndClearsKeepingTheSlots) {
    Table table(4);
    for (int i = 0; i < 3; ++i)
        add(table, i, 10 * i);
    table.reserve(100);
    const std::size_t reserved = table.capacity();
    EXPECT_GE(reserved, 200u);
    expectHolds(table, 3);
    for (int i = 3; i < 100; ++i)
        add(table, i, 10 * i);
    EXPECT_EQ(table.capacity(), reserved);
    expectHolds(table, 100);
    table.reserve(10);
    EXPECT_EQ(table.capacity(), reserved);

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.capacity(), reserved);
    EXPECT_EQ(find(table, 5), nullptr);
    EXPECT_TRUE(add(table, 5, 50));
    EXPECT_EQ(find(table, 5)->value, 50);
    EXPECT_EQ(find(table, 4), nullptr);
}
