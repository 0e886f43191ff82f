#pragma once

#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <vector>

namespace synchro {

// The memory of one fold's large temporary tables (the state's arena, the index of gids, the texts
// and entities of materialising): blocks given back are kept, up to a bound, for the next request
// of the same size, so that the tables that grow and the passes after the merge reuse the pages
// already written. Everything kept goes back to the system with the pool. Large blocks are asked
// for on huge pages. Safe from any thread.
class ReusedBlocks final : public std::pmr::memory_resource {
public:
    ReusedBlocks() = default;
    ~ReusedBlocks() override;
    ReusedBlocks(const ReusedBlocks&) = delete;
    ReusedBlocks& operator=(const ReusedBlocks&) = delete;

private:
    struct Block {
        void* p;
        std::size_t bytes;
        std::size_t alignment;
    };
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

    std::mutex m_mutex;
    std::vector<Block> m_kept;
    std::size_t m_keptBytes = 0;
};

} // namespace synchro
