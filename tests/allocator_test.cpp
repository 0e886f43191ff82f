// The settings in cmake/allocator_settings.cpp reach the allocator of an executable that links it:
// an executable that stopped exporting them would fall back to jemalloc's defaults unnoticed.
#include <gtest/gtest.h>
#include <jemalloc/jemalloc.h>

#include <cstddef>

TEST(Allocator, ThreadsCacheTheBlocksTheSoftwareRendererFreesEveryFrame) {
    std::size_t tcacheMax = 0;
    std::size_t size = sizeof(tcacheMax);
    ASSERT_EQ(mallctl("opt.tcache_max", &tcacheMax, &size, nullptr, 0), 0);
    EXPECT_EQ(tcacheMax, std::size_t{256} * 1024);
}
