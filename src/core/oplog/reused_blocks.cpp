#include "core/oplog/reused_blocks.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace synchro {

namespace {

class ReusedBlocks final : public std::pmr::memory_resource {
private:
    static constexpr std::size_t kMaxKept = std::size_t(64) << 20;

    struct Block {
        void* p;
        std::size_t bytes;
        std::size_t alignment;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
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
        return ::operator new(bytes, std::align_val_t(alignment));
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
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
        ::operator delete(p, std::align_val_t(alignment));
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::mutex m_mutex;
    std::vector<Block> m_kept;
    std::size_t m_keptBytes = 0;
};

} // namespace

std::pmr::memory_resource* reusedBlocks() {
    static ReusedBlocks* const blocks = new ReusedBlocks; // never destroyed: states may outlive statics
    return blocks;
}

} // namespace synchro
