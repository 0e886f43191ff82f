#include "core/oplog/reused_blocks.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace synchro {

namespace {

constexpr std::size_t kMaxKept = std::size_t(64) << 20;
// Blocks of this size and more are placed on huge pages where the system has them: a fold reaches its
// entities in no order, and with small pages most of those reaches miss the address cache.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t alignmentOf(std::size_t bytes, std::size_t alignment) {
    return bytes >= kHugePage ? std::max(alignment, kHugePage) : alignment;
}

} // namespace

ReusedBlocks::~ReusedBlocks() {
    for (const Block& b : m_kept) {
        ASAN_UNPOISON_MEMORY_REGION(b.p, b.bytes);
        ::operator delete(b.p, std::align_val_t(alignmentOf(b.bytes, b.alignment)));
    }
}

void* ReusedBlocks::do_allocate(std::size_t bytes, std::size_t alignment) {
    {
        const std::lock_guard lock(m_mutex);
        for (std::size_t i = m_kept.size(); i-- > 0;) {
            const Block b = m_kept[i];
            if (b.bytes == bytes && b.alignment == alignment) {
                m_kept.erase(m_kept.begin() + std::ptrdiff_t(i));
                m_keptBytes -= bytes;
                ASAN_UNPOISON_MEMORY_REGION(b.p, bytes);
                return b.p;
            }
        }
    }
    // A large block fills its last huge page too: a part of one would be faulted in small pages.
    const std::size_t made = bytes >= kHugePage ? (bytes + kHugePage - 1) & ~(kHugePage - 1) : bytes;
    void* const p = ::operator new(made, std::align_val_t(alignmentOf(bytes, alignment)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage)
        madvise(p, made, MADV_HUGEPAGE); // advice only: without huge pages the block still works
#endif
    return p;
}

void ReusedBlocks::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_keptBytes + bytes <= kMaxKept) {
            // A kept block reads as freed memory to the address sanitizer until it is reused.
            ASAN_POISON_MEMORY_REGION(p, bytes);
            m_kept.push_back({p, bytes, alignment});
            m_keptBytes += bytes;
            return;
        }
    }
    ::operator delete(p, std::align_val_t(alignmentOf(bytes, alignment)));
}

bool ReusedBlocks::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
    return this == &other;
}

} // namespace synchro
