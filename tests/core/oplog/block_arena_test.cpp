#include "core/oplog/block_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using synchro::BlockArena;

namespace {

// Records the blocks asked for and given back.
class CountingUpstream final : public std::pmr::memory_resource {
public:
    std::vector<std::size_t> asked;
    std::size_t outstanding = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        asked.push_back(bytes);
        ++outstanding;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        --outstanding;
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

} // namespace

// Requests of many sizes and alignments, a few larger than any block: each gets aligned room of its
// own that no other overlaps, no block is larger than the largest unless one request needs it, and
// every block goes back with the arena.
TEST(BlockArena, HandsOutAlignedDisjointRoomFromBoundedBlocksAndGivesItAllBack) {
    CountingUpstream upstream;
    {
        BlockArena arena(&upstream);
        std::vector<std::pair<char*, std::size_t>> given;
        const std::size_t huge = BlockArena::kLargestBlock + 1000;
        for (int i = 0; i < 20000; ++i) {
            const std::size_t bytes = i % 5000 == 7 ? huge : std::size_t(1 + (i * 37) % 700);
            const std::size_t alignment = std::size_t(1) << (i % 7); // 1 to 64
            char* p = static_cast<char*>(arena.allocate(bytes, alignment));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
            std::memset(p, 0xab, bytes); // the sanitized build checks the room is the arena's
            given.emplace_back(p, bytes);
        }
        std::sort(given.begin(), given.end());
        for (std::size_t i = 1; i < given.size(); ++i)
            EXPECT_LE(given[i - 1].first + given[i - 1].second, given[i].first);
        for (const std::size_t block : upstream.asked)
            EXPECT_TRUE(block <= BlockArena::kLargestBlock || block >= huge) << block;
        EXPECT_GE(std::count(upstream.asked.begin(), upstream.asked.end(), BlockArena::kLargestBlock), 1);
        EXPECT_EQ(upstream.asked.front(), BlockArena::kFirstBlock);
    }
    EXPECT_EQ(upstream.outstanding, 0u);
}
