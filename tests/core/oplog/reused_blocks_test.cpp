#include "core/oplog/reused_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>

using synchro::reusedBlocks;

TEST(ReusedBlocks, ABlockGivenBackServesTheNextRequestOfItsSizeOnly) {
    std::pmr::memory_resource* blocks = reusedBlocks();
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
