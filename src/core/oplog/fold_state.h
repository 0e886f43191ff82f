#pragma once

#include "core/oplog/block_arena.h"
#include "core/oplog/ent.h"
#include "core/oplog/flat_table.h"
#include "core/oplog/reused_blocks.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <utility>
#include <vector>

namespace synchro {

struct OpParts;

// gid -> registers of the entity, in order of each gid's first operation. Entities never move once
// inserted, so pointers stay valid. Looked up by the gid's UTF-8 too, as the reader of operation
// texts has it: a slot of the index holds the hash and the bytes of a short gid, so that finding an
// entity touches the slot and the entity only.
//
// The entities' lists, the texts of registers that are not short and the device identifiers that
// stamp the registers live in the state, dropped with it at once: an entity that is to outlive its
// state is copied (which copies its lists, texts and identifiers), never moved out.
class FoldState {
public:
    using Entry = std::pair<QString, Ent>;

    FoldState();
    ~FoldState();
    // A state moved from is empty.
    FoldState(FoldState&& other);
    FoldState& operator=(FoldState&& other);
    FoldState(const FoldState&) = delete;
    FoldState& operator=(const FoldState&) = delete;

    qsizetype indexOf(const QString& gid) const;
    // The same by the gid's UTF-8.
    qsizetype indexOfUtf8(std::string_view gid) const;
    bool contains(const QString& gid) const { return indexOf(gid) >= 0; }
    Ent* find(const QString& gid);
    const Ent* find(const QString& gid) const;

    // The entity of gid; a new one is appended first when the gid is new (second = true).
    std::pair<Ent*, bool> findOrInsert(const QString& gid);
    std::pair<Ent*, bool> findOrInsertUtf8(std::string_view gid);

    void reserve(std::size_t n);
    // The memory of the fold's large tables, for materialising it; released with the state.
    std::pmr::memory_resource* blocks() const { return &m_store->blocks; }
    std::size_t size() const { return entries().size(); }
    bool empty() const { return entries().empty(); }
    const Entry& at(std::size_t i) const { return entries()[i]; }
    Entry& at(std::size_t i) { return entries()[i]; }
    auto begin() const { return entries().begin(); }
    auto end() const { return entries().end(); }
    auto begin() { return entries().begin(); }
    auto end() { return entries().end(); }

private:
    // The merge and the reader of texts, which look a gid up in two steps and keep texts and device
    // identifiers in the state.
    friend void applyParts(FoldState& state, OpParts& parts);
    friend void applyCheckedParts(FoldState& state, OpParts& parts);
    friend class OpTextReader;

    // The text of a device identifier, by its UTF-8 or its text, kept with the state for the registers
    // it stamps: one text per identifier, a null one kept as the empty text.
    StateOrigin origin(std::string_view utf8);
    StateOrigin origin(const QString& text);

    // The same as findOrInsertUtf8 with the gid's hash as prefetchUtf8 gave it.
    std::pair<Ent*, bool> findOrInsertUtf8(std::string_view gid, std::uint64_t hash);
    // Starts loading the slot of gid's index into the cache, for a lookup of gid that comes soon;
    // gives the gid's hash, for the lookup and for prefetchEntity.
    std::uint64_t prefetchUtf8(std::string_view gid) const;
    // Starts loading the entity whose gid has this hash, when it is in the slot the hash goes to first,
    // and gives it (else null). Reads the slot, so it is worth it once the slot has had time to arrive.
    const Ent* prefetchEntity(std::uint64_t hash) const;
    // A copy of bytes that lives as long as the state (moving the state keeps it).
    std::string_view keep(std::string_view bytes);

    static constexpr std::size_t kInlineKey = 19;
    struct Slot {
        std::uint64_t hashed = 0;
        Entry* entry = nullptr;     // so that a lookup reads no list of the entries
        std::uint32_t position = 0; // of the entry + 1; 0: empty
        std::uint8_t size = 0;      // of the gid's UTF-8 when it is inline
        char bytes[kInlineKey] = {};

        bool isEmpty() const { return position == 0; }
        std::uint64_t hash() const { return hashed; }
    };

    struct OriginSlot {
        std::uint64_t hashed = 0;
        std::string_view utf8; // kept in the arena
        const QString* text = nullptr;

        bool isEmpty() const { return text == nullptr; }
        std::uint64_t hash() const { return hashed; }
    };

    static std::uint64_t hashOf(std::string_view utf8);
    // The kept origin of these bytes; makeText() gives the text of a new one.
    template <typename MakeText> StateOrigin origin(std::string_view key, MakeText&& makeText);
    // The test of a slot that holds the gid of this UTF-8 and hash.
    static auto matcher(std::string_view utf8, std::uint64_t hash);
    // The entity of the gid of this UTF-8 and hash; makeGid() gives the text of a new one.
    template <typename MakeGid>
    std::pair<Ent*, bool> findOrInsert(std::string_view utf8, std::uint64_t hash, MakeGid&& makeGid);

    // The fold's blocks and what lives in them, declared so that the entities go first and the blocks
    // last.
    struct Store {
        ReusedBlocks blocks;
        BlockArena arena{&blocks};
        std::pmr::deque<Entry> entries{&arena};
        FlatTable<Slot> index{16, &blocks}; // of the gids
        std::pmr::deque<QString> originTexts{&arena};
        FlatTable<OriginSlot> origins{16, &blocks};
        OriginSlot lastOrigin; // most texts come from the device of the text before
    };
    std::pmr::deque<Entry>& entries() { return m_store->entries; }
    const std::pmr::deque<Entry>& entries() const { return m_store->entries; }

    std::unique_ptr<Store> m_store; // on the heap, so that moving the state moves no entity
};

} // namespace synchro
