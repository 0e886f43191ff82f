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
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    if (n >= 8) {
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
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 32);
}

inline bool FoldState::matches(const Slot& slot, std::string_view utf8, std::uint64_t hash) const {
    if (slot.hash != hash)
        return false;
    if (utf8.size() <= kInlineKey)
        return slot.size == utf8.size() && sameBytes(slot.bytes, utf8.data(), utf8.size());
    return bytesOf(keyOf(entries()[slot.position - 1].first)) == utf8;
}

inline std::size_t FoldState::slotOf(std::string_view utf8, std::uint64_t hash) const {
    const std::size_t mask = m_store->index.size() - 1;
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_store->index[i];
        if (slot.position == 0 || matches(slot, utf8, hash))
            return i;
    }
}

qsizetype FoldState::indexOf(const QString& gid) const {
    return indexOfUtf8(bytesOf(keyOf(gid)));
}

qsizetype FoldState::indexOfUtf8(std::string_view gid) const {
    if (m_store->index.empty())
        return -1;
    return qsizetype(m_store->index[slotOf(gid, hashOf(gid))].position) - 1;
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
    if (m_store->index.empty())
        grow();
    const std::uint64_t hash = hashOf(bytesOf(utf8));
    const std::size_t i = slotOf(bytesOf(utf8), hash);
    if (m_store->index[i].position != 0)
        return {&m_store->index[i].entry->second, false};
    return insertAt(i, bytesOf(utf8), hash, gid);
}

std::pair<Ent*, bool> FoldState::findOrInsertUtf8(std::string_view gid) {
    return findOrInsertUtf8(gid, hashOf(gid));
}

std::pair<Ent*, bool> FoldState::findOrInsertUtf8(std::string_view gid, std::uint64_t hash) {
    if (m_store->index.empty())
        grow();
    const std::size_t i = slotOf(gid, hash);
    if (m_store->index[i].position != 0)
        return {&m_store->index[i].entry->second, false};
    return insertAt(i, gid, hash, textOfUtf8(gid));
}

std::pair<Ent*, bool> FoldState::insertAt(std::size_t i, std::string_view utf8, std::uint64_t hash,
                                          QString gid) {
    entries().emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(gid)),
                           std::forward_as_tuple(&m_store->arena));
    Slot& slot = m_store->index[i];
    slot.hash = hash;
    slot.entry = &entries().back();
    slot.position = std::uint32_t(entries().size());
    if (utf8.size() <= kInlineKey) {
        slot.size = std::uint8_t(utf8.size());
        std::memcpy(slot.bytes, utf8.data(), utf8.size());
    }
    Ent* ent = &entries().back().second;
    if (2 * entries().size() > m_store->index.size())
        grow();
    return {ent, true};
}

std::uint64_t FoldState::prefetchUtf8(std::string_view gid) const {
    const std::uint64_t hash = hashOf(gid);
    if (!m_store->index.empty())
        __builtin_prefetch(&m_store->index[std::size_t(hash) & (m_store->index.size() - 1)]);
    return hash;
}

const Ent* FoldState::prefetchEntity(std::uint64_t hash) const {
    if (m_store->index.empty())
        return nullptr;
    const Slot& slot = m_store->index[std::size_t(hash) & (m_store->index.size() - 1)];
    if (slot.hash != hash || !slot.entry)
        return nullptr;
    prefetchBytes(&slot.entry->second, sizeof(Ent));
    return &slot.entry->second;
}

void FoldState::reserve(std::size_t n) {
    std::size_t wanted = 16;
    while (wanted < 2 * n)
        wanted *= 2;
    if (wanted <= m_store->index.size())
        return;
    std::pmr::vector<Slot> old = std::move(m_store->index);
    m_store->index.assign(wanted, Slot{});
    const std::size_t mask = wanted - 1;
    for (const Slot& slot : old) {
        if (slot.position == 0)
            continue;
        std::size_t i = std::size_t(slot.hash) & mask;
        while (m_store->index[i].position != 0)
            i = (i + 1) & mask;
        m_store->index[i] = slot;
    }
}

std::string_view FoldState::keep(std::string_view bytes) {
    if (bytes.empty())
        return {};
    char* copy = static_cast<char*>(m_store->arena.allocate(bytes.size(), 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    return std::string_view(copy, bytes.size());
}

void FoldState::grow() {
    reserve(std::max<std::size_t>(16, m_store->index.size()));
}

} // namespace synchro
