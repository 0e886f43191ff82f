#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <utility>
#include <vector>

namespace synchro {

// A hash table of slots held in one array: open addressing, probed linearly from the slot the hash
// goes to first, a power of two in size and at most half full, so that most lookups read one slot.
// A slot holds its key in whatever form its lookups compare, and says of itself:
//   Slot()            an empty slot;
//   slot.isEmpty()    whether it is empty;
//   slot.hash()       the hash it was filled with, for growing.
// Hashes must vary in their low bits. Lookups take the hash and a test of a filled slot, so a key can
// be matched by its bytes, its words or a prefix of the text being read. A slot moves when the table
// grows; slots are never removed one at a time.
template <typename Slot> class FlatTable {
public:
    // smallest: the number of slots made at the first fill (a power of two).
    explicit FlatTable(std::size_t smallest = 16,
                       std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_slots(memory)
        , m_smallest(std::bit_ceil(std::max<std::size_t>(smallest, 2))) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The number of slots, filled or not.
    std::size_t capacity() const { return m_slots.size(); }

    // The filled slot that matches, or null.
    template <typename Matches> const Slot* find(std::uint64_t hash, Matches&& matches) const {
        if (m_slots.empty())
            return nullptr;
        const Slot& slot = m_slots[probe(hash, matches)];
        return slot.isEmpty() ? nullptr : &slot;
    }
    template <typename Matches> Slot* find(std::uint64_t hash, Matches&& matches) {
        return const_cast<Slot*>(std::as_const(*this).find(hash, matches));
    }

    // The filled slot that matches (second: false), or the empty slot where the key goes (second:
    // true), which the caller fills with a key of this hash before anything else touches the table.
    template <typename Matches> std::pair<Slot*, bool> findOrAdd(std::uint64_t hash, Matches&& matches) {
        if (m_slots.empty())
            rehash(m_smallest);
        std::size_t i = probe(hash, matches);
        if (!m_slots[i].isEmpty())
            return {&m_slots[i], false};
        if (2 * (m_size + 1) > m_slots.size()) {
            rehash(2 * m_slots.size());
            i = probe(hash, [](const Slot&) { return false; });
        }
        ++m_size;
        return {&m_slots[i], true};
    }

    // The slot a hash is looked for first, to load it into the cache ahead of a lookup; null while the
    // table has no slots.
    const Slot* home(std::uint64_t hash) const {
        return m_slots.empty() ? nullptr : &m_slots[std::size_t(hash) & (m_slots.size() - 1)];
    }

    // Room for n keys without growing.
    void reserve(std::size_t n) {
        const std::size_t wanted = std::max(m_smallest, std::bit_ceil(std::max<std::size_t>(2 * n, 2)));
        if (wanted > m_slots.size())
            rehash(wanted);
    }
    // Empties every slot, keeping their number.
    void clear() {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_size = 0;
    }

private:
    // The slot that matches, or the first empty one; the table is never full.
    template <typename Matches> std::size_t probe(std::uint64_t hash, Matches&& matches) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.isEmpty() || matches(slot))
                return i;
        }
    }

    void rehash(std::size_t count) {
        std::pmr::vector<Slot> old(count, m_slots.get_allocator());
        old.swap(m_slots);
        const std::size_t mask = count - 1;
        for (Slot& slot : old) {
            if (slot.isEmpty())
                continue;
            std::size_t i = std::size_t(slot.hash()) & mask;
            while (!m_slots[i].isEmpty())
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::pmr::vector<Slot> m_slots;
    std::size_t m_size = 0;
    std::size_t m_smallest;
};

} // namespace synchro
