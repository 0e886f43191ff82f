#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace synchro {

// Memory handed out in order from blocks of an upstream resource and given back all at once, with
// the arena: what std::pmr::monotonic_buffer_resource does, but with blocks of at most kLargestBlock
// (a request larger than that gets a block of its own). The allocator serves blocks of that size from
// the pages it already has, where it takes larger ones from the system afresh, so that a fold after
// another does not fault the pages of its arena in again.
class BlockArena final : public std::pmr::memory_resource {
public:
    static constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
    static constexpr std::size_t kLargestBlock = std::size_t(4) << 20;

    explicit BlockArena(std::pmr::memory_resource* upstream);
    ~BlockArena() override;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

private:
    struct Block {
        void* p;
        std::size_t bytes;
    };
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

    std::pmr::memory_resource* m_upstream;
    std::vector<Block> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextBlock = kFirstBlock;
};

} // namespace synchro
