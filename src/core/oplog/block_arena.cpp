/*
 * Bump allocation over blocks taken from an upstream resource. Each request is cut from the
 * current block after rounding up to its alignment, and a request that does not fit opens a new
 * block. Single deallocations do nothing; every block goes back upstream in the destructor.
 */
#include "core/oplog/block_arena.h"

#include <algorithm>
#include <cstdint>

namespace synchro {

BlockArena::BlockArena(std::pmr::memory_resource* upstream)
    : m_upstream(upstream) {}

BlockArena::~BlockArena() {
    for (const Block& b : m_blocks)
        m_upstream->deallocate(b.p, b.bytes, alignof(std::max_align_t));
}

void* BlockArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    const auto aligned = [alignment](char* p) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        // Rounds up to a multiple of the alignment, which std::pmr requires to be a power of two.
        return reinterpret_cast<char*>((at + alignment - 1) & ~(std::uintptr_t(alignment) - 1));
    };
    char* p = aligned(m_next);
    // m_next is null until the first block exists, which sends the first request to a new block.
    if (m_next && p <= m_end && std::size_t(m_end - p) >= bytes) {
        m_next = p + bytes;
        return p;
    }
    // Leaves room for the request plus the worst alignment padding, so that aligned(own) + bytes
    // stays inside the block.
    const std::size_t need = bytes + std::max(alignment, alignof(std::max_align_t));
    m_blocks.reserve(m_blocks.size() + 1); // nothing leaks when this throws
    if (need > m_nextBlock) {
        // Its own block, leaving the current one to the requests after it.
        char* const own = static_cast<char*>(m_upstream->allocate(need, alignof(std::max_align_t)));
        m_blocks.push_back({own, need});
        return aligned(own);
    }
    m_next = static_cast<char*>(m_upstream->allocate(m_nextBlock, alignof(std::max_align_t)));
    m_blocks.push_back({m_next, m_nextBlock});
    m_end = m_next + m_nextBlock;
    // Blocks grow from 64 KiB to 128 KiB and so on up to 4 MiB, then stay at 4 MiB.
    m_nextBlock = std::min(2 * m_nextBlock, kLargestBlock);
    p = aligned(m_next);
    m_next = p + bytes;
    return p;
}

bool BlockArena::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
    return this == &other;
}

} // namespace synchro
