/*
 * Keeps the fold's entities in first-seen order in a deque and finds them through a FlatTable
 * keyed by the gid's bytes: its UTF-8 for valid UTF-16, else a marker byte and the raw units.
 * Lookups by QString and by UTF-8 hash the same bytes with hashOf and test slots with matcher, so
 * both paths reach one entity. Device identifiers are kept once each in a second table, with the
 * last one checked first. All of it lives in a heap Store, so a move only passes a pointer.
 */
#include "core/oplog/fold_state.h"

#include "core/oplog/prefetch.h"
#include "core/oplog/same_bytes.h"
#include "core/oplog/utf8_text.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace synchro {

namespace {

std::string_view bytesOf(const QByteArray& utf8) {
    return std::string_view(utf8.constData(), std::size_t(utf8.size()));
}

// The bytes a gid is indexed by: its UTF-8, or for a text that is not valid UTF-16 (which UTF-8
// cannot hold) a byte that never starts UTF-8 and then its UTF-16 units.
QByteArray keyOf(const QString& gid) {
    // The byte 0xff never occurs in UTF-8, so such a key never equals the key of a valid gid.
    if (QStringView(gid).isValidUtf16())
        return gid.toUtf8();
    QByteArray key(1, char(0xff));
    key.append(reinterpret_cast<const char*>(gid.utf16()), gid.size() * 2);
    return key;
}

} // namespace

FoldState::FoldState()
    : m_store(std::make_unique<Store>()) {}

FoldState::~FoldState() = default;

FoldState::FoldState(FoldState&& other)
    : m_store(std::exchange(other.m_store, std::make_unique<Store>())) {}

FoldState& FoldState::operator=(FoldState&& other) {
    if (this != &other)
        m_store = std::exchange(other.m_store, std::make_unique<Store>());
    return *this;
}

std::uint64_t FoldState::hashOf(std::string_view utf8) {
    const char* p = utf8.data();
    const std::size_t n = utf8.size();
    auto word = [p](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    // The length is mixed in first, so for short keys "ab" and "ab\0", whose zero-padded tails are
    // equal, still hash differently.
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    if (n >= 8) {
        // The loop leaves at least one byte: for n = 16 it mixes bytes 0-7 and then the last word,
        // bytes 8-15; for n = 12 bytes 0-7 and then 4-11; for n = 8 only the last word.
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            h = (h ^ word(i)) * 0xbf58476d1ce4e5b9ULL;
            h ^= h >> 29;
        }
        h ^= word(n - 8); // the last eight bytes, overlapping the word before
    } else {
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        h ^= tail;
    }
    // The final multiply and shift carry high bits down into the low ones, which FlatTable uses to
    // pick the home slot.
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 32);
}

inline auto FoldState::matcher(std::string_view utf8, std::uint64_t hash) {
    return [utf8, hash](const Slot& slot) {
        // Hashes are compared first; a gid of up to kInlineKey bytes is checked against the slot's
        // inline copy, a longer one by re-encoding the stored gid.
        if (slot.hashed != hash)
            return false;
        if (utf8.size() <= kInlineKey)
            return slot.size == utf8.size() && sameBytes(slot.bytes, utf8.data(), utf8.size());
        return bytesOf(keyOf(slot.entry->first)) == utf8;
    };
}

qsizetype FoldState::indexOf(const QString& gid) const {
    return indexOfUtf8(bytesOf(keyOf(gid)));
}

qsizetype FoldState::indexOfUtf8(std::string_view gid) const {
    const std::uint64_t hash = hashOf(gid);
    const Slot* slot = m_store->index.find(hash, matcher(gid, hash));
    // position is the entry's index plus one, so subtracting one gives the index, and a miss gives
    // -1.
    return slot ? qsizetype(slot->position) - 1 : -1;
}

Ent* FoldState::find(const QString& gid) {
    const qsizetype i = indexOf(gid);
    return i < 0 ? nullptr : &entries()[std::size_t(i)].second;
}

const Ent* FoldState::find(const QString& gid) const {
    const qsizetype i = indexOf(gid);
    return i < 0 ? nullptr : &entries()[std::size_t(i)].second;
}

std::pair<Ent*, bool> FoldState::findOrInsert(const QString& gid) {
    const QByteArray utf8 = keyOf(gid);
    const std::uint64_t hash = hashOf(bytesOf(utf8));
    return findOrInsert(bytesOf(utf8), hash, [&gid] { return gid; });
}

std::pair<Ent*, bool> FoldState::findOrInsertUtf8(std::string_view gid) {
    return findOrInsertUtf8(gid, hashOf(gid));
}

std::pair<Ent*, bool> FoldState::findOrInsertUtf8(std::string_view gid, std::uint64_t hash) {
    return findOrInsert(gid, hash, [gid] { return textOfUtf8(gid); });
}

template <typename MakeGid>
std::pair<Ent*, bool> FoldState::findOrInsert(std::string_view utf8, std::uint64_t hash, MakeGid&& makeGid) {
    // The new slot must be filled before the table is touched again; the gid text is made only for
    // a new entity.
    const auto [slot, added] = m_store->index.findOrAdd(hash, matcher(utf8, hash));
    if (!added)
        return {&slot->entry->second, false};
    entries().emplace_back(std::piecewise_construct, std::forward_as_tuple(makeGid()),
                           std::forward_as_tuple(&m_store->arena));
    slot->hashed = hash;
    slot->entry = &entries().back();
    // Index plus one, so a filled slot never reads 0, which marks it empty.
    slot->position = std::uint32_t(entries().size());
    // Longer gids keep size 0 and no bytes; matcher compares them through the entry.
    if (utf8.size() <= kInlineKey) {
        slot->size = std::uint8_t(utf8.size());
        std::memcpy(slot->bytes, utf8.data(), utf8.size());
    }
    return {&slot->entry->second, true};
}

std::uint64_t FoldState::prefetchUtf8(std::string_view gid) const {
    const std::uint64_t hash = hashOf(gid);
    if (const Slot* slot = m_store->index.home(hash))
        __builtin_prefetch(slot);
    return hash;
}

const Ent* FoldState::prefetchEntity(std::uint64_t hash) const {
    const Slot* slot = m_store->index.home(hash);
    // Only the home slot is read: a gid that was placed further along by probing gives null though
    // it is present.
    if (!slot || slot->hashed != hash || !slot->entry)
        return nullptr;
    prefetchBytes(&slot->entry->second, sizeof(Ent));
    return &slot->entry->second;
}

template <typename MakeText> StateOrigin FoldState::origin(std::string_view key, MakeText&& makeText) {
    Store& store = *m_store;
    const OriginSlot& last = store.lastOrigin;
    // The previous operation's origin is compared by bytes alone, skipping the hash and table
    // lookup.
    if (last.text && last.utf8.size() == key.size() && sameBytes(last.utf8.data(), key.data(), key.size()))
        return {*last.text};
    const std::uint64_t hash = hashOf(key);
    const auto [slot, added] = store.origins.findOrAdd(hash, [key, hash](const OriginSlot& s) {
        return s.hashed == hash && s.utf8.size() == key.size() &&
               sameBytes(s.utf8.data(), key.data(), key.size());
    });
    if (added) {
        slot->hashed = hash;
        slot->utf8 = keep(key);
        slot->text = &store.originTexts.emplace_back(makeText());
    }
    store.lastOrigin = *slot;
    return {*slot->text};
}

StateOrigin FoldState::origin(std::string_view utf8) {
    // Empty bytes become the empty literal rather than a decoded text.
    return origin(utf8, [utf8] { return utf8.empty() ? QStringLiteral("") : textOfUtf8(utf8); });
}

StateOrigin FoldState::origin(const QString& text) {
    const QByteArray key = keyOf(text);
    return origin(bytesOf(key), [&text] { return text.isEmpty() ? QStringLiteral("") : text; });
}

void FoldState::reserve(std::size_t n) {
    m_store->index.reserve(n);
}

std::string_view FoldState::keep(std::string_view bytes) {
    // Empty bytes give an empty view without touching the arena.
    if (bytes.empty())
        return {};
    // Alignment 1, as the bytes are only read as text.
    char* copy = static_cast<char*>(m_store->arena.allocate(bytes.size(), 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    return std::string_view(copy, bytes.size());
}

} // namespace synchro
