#include "core/oplog/reused_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

using synchro::ReusedBlocks;

TEST(ReusedBlocks, ABlockGivenBackServesTheNextRequestOfItsSizeOnly) {
    ReusedBlocks pool;
    std::pmr::memory_resource* blocks = &pool;
    const std::size_t size = std::size_t(3) << 20;
    void* first = blocks->allocate(size, 64);
    blocks->deallocate(first, size, 64);
    void* other = blocks->allocate(size + 64, 64); // another size is not served from the kept block
    EXPECT_NE(other, first);
    void* again = blocks->allocate(size, 64);
    EXPECT_EQ(again, first);
    blocks->deallocate(again, size, 64);
    blocks->deallocate(other, size + 64, 64);
}

// A large block starts at a huge page, and one past the pool's bound goes back to the system with the
// alignment it was made with (the sanitized build reports a mismatch).
TEST(ReusedBlocks, LargeBlocksStartAtAHugePageAndThoseOverTheBoundAreFreed) {
    ReusedBlocks pool;
    std::pmr::memory_resource* blocks = &pool;
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    for (const std::size_t size : {kHugePage, std::size_t(5) << 20, std::size_t(80) << 20}) {
        SCOPED_TRACE(size);
        void* block = blocks->allocate(size, 64);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePage, 0u);
        blocks->deallocate(block, size, 64);
    }
}
