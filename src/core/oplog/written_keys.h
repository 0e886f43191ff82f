#pragma once

#include "core/oplog/flat_table.h"
#include "core/oplog/json_scanner.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace synchro::json {

// Object keys or texts that recur, recognised by their bytes as this program writes them ("key":
// or "text", with no escapes and no whitespace) in one step instead of being scanned and looked up.
// Any other spelling is left to the scanner.
template <typename Payload> class KeyTable {
public:
    static constexpr std::size_t kLongest = 21; // bytes of a key: with its quotes and colon, three words

    enum class Of { Keys, Texts };
    explicit KeyTable(Of of = Of::Keys)
        : m_keys(2 * kMostKeys)
        , m_colon(of == Of::Keys) {}

    // Adds a key of plain ASCII without quotes or backslashes; false when it is too long or too short
    // (a text of one byte), already there, or the table is full.
    bool add(std::string_view key, Payload payload) {
        if (key.size() + m_colon < 2 || key.size() > kLongest || m_keys.size() == kMostKeys)
            return false;
        Entry e;
        e.length = std::uint8_t(key.size() + 2 + m_colon);
        char written[24] = {};
        written[0] = '"';
        std::memcpy(written + 1, key.data(), key.size());
        written[key.size() + 1] = '"';
        if (m_colon)
            written[key.size() + 2] = ':';
        for (std::size_t i = 0; i < 3; ++i) {
            std::memcpy(&e.words[i], written + 8 * i, 8);
            const std::size_t bytes = e.length > 8 * i ? std::min<std::size_t>(8, e.length - 8 * i) : 0;
            e.masks[i] = bytes == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
        }
        e.payload = payload;
        const auto [slot, added] =
            m_keys.findOrAdd(e.hash(), [&e](const Entry& other) { return sameKey(other, e); });
        if (added)
            *slot = e;
        return added;
    }

    // At an opening quote: the payload of the key (with its colon) or text the bytes are, p then
    // after them; nullptr and p unmoved otherwise.
    const Payload* match(const char*& p, const char* end) const {
        if (end - p < 24)
            return nullptr;
        std::uint64_t w[3];
        std::memcpy(w, p, sizeof w);
        const Entry* e = m_keys.find(hashOf(w[0]), [&w](const Entry& entry) { return matches(entry, w); });
        if (!e)
            return nullptr;
        p += e->length;
        return &e->payload;
    }
    // The same at the scanner's cursor, which moves past the bytes taken.
    const Payload* take(Scanner& s) const {
        const char* p = s.cursor();
        const Payload* payload = match(p, p + s.available());
        if (payload)
            s.rewind(p);
        return payload;
    }

private:
    static constexpr std::size_t kMostKeys = 64;
    // By the first four bytes, which every entry has: the quote and a key's first three bytes or a
    // short one's closing quote and colon.
    static std::uint64_t hashOf(std::uint64_t firstWord) {
        return (std::uint64_t(std::uint32_t(firstWord)) * 0x9e3779b97f4a7c15ULL) >> 32;
    }
    struct Entry {
        std::uint64_t words[3] = {};
        std::uint64_t masks[3] = {};
        std::uint8_t length = 0; // 0: an empty slot
        Payload payload{};

        bool isEmpty() const { return length == 0; }
        std::uint64_t hash() const { return hashOf(words[0]); }
    };
    // Most keys fill one word or two: the words after them are not compared.
    static bool matches(const Entry& e, const std::uint64_t (&w)[3]) {
        if ((w[0] ^ e.words[0]) & e.masks[0])
            return false;
        if (e.length <= 8)
            return true;
        if ((w[1] ^ e.words[1]) & e.masks[1])
            return false;
        return e.length <= 16 || ((w[2] ^ e.words[2]) & e.masks[2]) == 0;
    }
    static bool sameKey(const Entry& a, const Entry& b) {
        return a.length == b.length && a.words[0] == b.words[0] && a.words[1] == b.words[1] &&
               a.words[2] == b.words[2];
    }

    FlatTable<Entry> m_keys; // never grows: at most kMostKeys
    std::size_t m_colon;     // 1 for keys
};

} // namespace synchro::json
