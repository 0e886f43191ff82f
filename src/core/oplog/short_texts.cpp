#include "core/oplog/short_texts.h"

#include "core/oplog/utf8_text.h"

#include <algorithm>
#include <cstring>

namespace synchro {

static_assert(Cell::kInline < 3 * sizeof(std::uint64_t), "the size takes the key's last byte");

ShortTexts::Key ShortTexts::keyOf(std::string_view bytes) {
    Key key;
    std::memcpy(key.words, bytes.data(), bytes.size());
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
    if (2 * (m_size + 1) > m_slots.size())
        grow();
    const Key key = keyOf(bytes);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = std::size_t(hashOf(key)) & mask;
    while (!(m_slots[i].key == Key{})) {
        if (m_slots[i].key == key)
            return m_slots[i].text;
        i = (i + 1) & mask;
    }
    ++m_size;
    m_slots[i].key = key;
    m_slots[i].text = textOfUtf8(bytes);
    return m_slots[i].text;
}

void ShortTexts::reserve(std::size_t n) {
    std::size_t wanted = 256;
    while (wanted < 2 * std::min(n, kMaxTexts))
        wanted *= 2;
    if (m_size == 0 && m_slots.size() < wanted)
        m_slots = std::pmr::vector<Slot>(wanted, m_slots.get_allocator());
}

void ShortTexts::grow() {
    if (m_size >= kMaxTexts) {
        m_slots.assign(m_slots.size(), Slot{});
        m_size = 0;
        return;
    }
    std::pmr::vector<Slot> old = std::move(m_slots);
    m_slots = std::pmr::vector<Slot>(std::max<std::size_t>(256, 2 * old.size()), old.get_allocator());
    const std::size_t mask = m_slots.size() - 1;
    for (Slot& slot : old) {
        if (slot.key == Key{})
            continue;
        std::size_t i = std::size_t(hashOf(slot.key)) & mask;
        while (!(m_slots[i].key == Key{}))
            i = (i + 1) & mask;
        m_slots[i] = std::move(slot);
    }
}

} // namespace synchro
