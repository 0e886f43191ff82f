/*
 * Turns short UTF-8 texts into shared QStrings: keyOf packs the bytes and size into three words,
 * hashOf mixes them, and text finds or adds their slot, converting the bytes only when the slot is
 * added.
 */
#include "core/oplog/short_texts.h"

#include "core/oplog/utf8_text.h"

#include <algorithm>
#include <cstring>

namespace synchro {

static_assert(Cell::kInline < 3 * sizeof(std::uint64_t), "the size takes the key's last byte");

ShortTexts::Key ShortTexts::keyOf(std::string_view bytes) {
    Key key;
    std::memcpy(key.words, bytes.data(), bytes.size());
    // The size goes in the last byte, which the bytes never reach because they are shorter than
    // 24, so a text of 1 byte or more never gets the all-zero key of an empty slot.
    key.words[2] |= std::uint64_t(bytes.size()) << 56;
    return key;
}

std::uint64_t ShortTexts::hashOf(const Key& key) {
    std::uint64_t h = (key.words[0] ^ 0x9e3779b97f4a7c15ULL) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 29) ^ key.words[1]) * 0x94d049bb133111ebULL;
    h = (h ^ (h >> 32) ^ key.words[2]) * 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 31);
}

const QString& ShortTexts::text(std::string_view bytes) {
    const Key key = keyOf(bytes);
    const std::uint64_t hash = hashOf(key);
    // The table is emptied before the lookup, so the new text then lands in an empty table.
    if (m_table.size() >= kMaxTexts)
        m_table.clear();
    const auto [slot, added] = m_table.findOrAdd(hash, [&key](const Slot& s) { return s.key == key; });
    if (added) {
        slot->key = key;
        slot->text = textOfUtf8(bytes);
    }
    return slot->text;
}

void ShortTexts::reserve(std::size_t n) {
    m_table.reserve(std::min(n, kMaxTexts));
}

} // namespace synchro
