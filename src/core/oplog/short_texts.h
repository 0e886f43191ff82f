#pragma once

#include "core/oplog/cell.h"
#include "core/oplog/flat_table.h"

#include <QString>

#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace synchro {

// Texts of up to Cell::kInline bytes of UTF-8, each made a QString once and then shared: names,
// dates and gids recur in many entities. The bytes are the key, held in three words, so that a
// lookup hashes and compares words only. Forgets everything once it holds kMaxTexts.
class ShortTexts {
public:
    static constexpr std::size_t kMaxTexts = 1 << 16;

    explicit ShortTexts(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_table(256, memory) {}

    // The text of bytes, which hold valid UTF-8 of 1 to Cell::kInline bytes.
    const QString& text(std::string_view bytes);
    // Room for n texts (up to kMaxTexts).
    void reserve(std::size_t n);

private:
    struct Key {
        std::uint64_t words[3] = {}; // the bytes, then zeros, the size in the last byte; all zero: empty
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        Key key;
        QString text;

        bool isEmpty() const { return key == Key{}; }
        std::uint64_t hash() const { return hashOf(key); }
    };
    static Key keyOf(std::string_view bytes);
    static std::uint64_t hashOf(const Key& key);

    FlatTable<Slot> m_table;
};

} // namespace synchro
