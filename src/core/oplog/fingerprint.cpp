/*
 * Writes canonical byte forms of Values so that equal values give equal bytes. Each form is a
 * one-byte tag and item count, fixed-size numbers, texts as little-endian UTF-16 units, and Tups
 * and lists in order. FSets and maps have their item forms sorted. A NaN makes the form fail, and
 * callers treat such a value as equal to no other. ContentDigest sums mixed per-item hashes so
 * that a snapshot's field and line sets digest the same in any order. ContentItems stores item
 * forms in one byte buffer addressed by spans.
 */
#include "core/oplog/fingerprint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace synchro {

namespace fingerprint {

namespace {

void appendUnit(std::string& out, char16_t unit) {
    // The low byte comes first, matching the little-endian units that appendText and putUnits
    // write.
    out += char(unit & 0xff);
    out += char(unit >> 8);
}

// putEightUnits stores whole words, so the byte order of the units in memory is right only on
// little-endian machines.
static_assert(std::endian::native == std::endian::little,
              "texts are widened to UTF-16 units a word at a time");

// Each of the four bytes followed by a zero byte.
std::uint64_t widened(std::uint32_t four) {
    // For example, the bytes 41 42 43 44 come out as 41 00 42 00 43 00 44 00: each byte is moved
    // to an even position and each odd byte is cleared by the masks.
    std::uint64_t w = four;
    w = (w | (w << 16)) & 0x0000ffff0000ffffULL;
    return (w | (w << 8)) & 0x00ff00ff00ff00ffULL;
}

// The UTF-16 units of eight ASCII bytes at p, written at d; returns the bytes.
std::uint64_t putEightUnits(char* d, const char* p) {
    std::uint64_t eight;
    std::memcpy(&eight, p, 8);
    const std::uint64_t low = widened(std::uint32_t(eight));
    const std::uint64_t high = widened(std::uint32_t(eight >> 32));
    std::memcpy(d, &low, 8);
    std::memcpy(d + 8, &high, 8);
    return eight;
}

// Writes each byte of text as a UTF-16 unit at d; false when a byte is not ASCII, and then the units
// are not those of the text.
bool putUnits(char* d, std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t any = 0;
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) {
            // The bytes are ORed together so that one high-bit test at the end finds any non-ASCII
            // byte.
            any |= static_cast<unsigned char>(p[i]);
            d[2 * i] = p[i];
            d[2 * i + 1] = 0;
        }
    } else {
        // Eight at a time, the last eight overlapping those before when the size is no multiple of eight.
        for (std::size_t i = 0; i + 8 < n; i += 8)
            any |= putEightUnits(d + 2 * i, p + i);
        any |= putEightUnits(d + 2 * (n - 8), p + n - 8);
    }
    // A byte with its high bit set in any of the eight lanes means the text was not ASCII.
    return (any & 0x8080808080808080ULL) == 0;
}

} // namespace

void appendCount(std::string& out, Tag tag, std::size_t count) {
    char bytes[kCountSize];
    putCount(bytes, tag, count);
    out.append(bytes, sizeof bytes);
}

void appendInteger(std::string& out, qint64 i) {
    char bytes[kNumberSize];
    putInteger(bytes, i);
    out.append(bytes, sizeof bytes);
}

bool appendNumber(std::string& out, double d) {
    if (std::isnan(d))
        return false;
    char bytes[kNumberSize];
    putNumber(bytes, d);
    out.append(bytes, sizeof bytes);
    return true;
}

void appendText(std::string& out, QStringView s) {
    const std::size_t at = out.size();
    // The string is sized for the count header plus two bytes per UTF-16 unit and then filled in
    // place.
    out.resize(at + kCountSize + 2 * std::size_t(s.size()));
    char* d = putCount(out.data() + at, Tag::Text, std::size_t(s.size()));
    for (const QChar c : s) {
        *d++ = char(c.unicode() & 0xff);
        *d++ = char(c.unicode() >> 8);
    }
}

char* putAsciiText(char* d, std::string_view ascii) {
    d = putCount(d, Tag::Text, ascii.size());
    // The result of putUnits is dropped, so the caller must pass only ASCII; otherwise the units
    // written are not those of the text.
    putUnits(d, ascii);
    return d + 2 * ascii.size();
}

void appendUtf8Text(std::string& out, std::string_view utf8) {
    const std::size_t at = out.size();
    out.resize(at + kCountSize + 2 * utf8.size());
    // For ASCII, the byte count equals the unit count, so the count written up front is already
    // correct.
    if (putUnits(putCount(out.data() + at, Tag::Text, utf8.size()), utf8))
        return;
    // When any byte is not ASCII, the fast-path bytes are discarded and the text is decoded code
    // point by code point.
    out.resize(at);
    const std::size_t countAt = out.size();
    appendCount(out, Tag::Text, 0);
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        std::size_t len = 1;
        // The lead byte gives the sequence length and its payload bits; each continuation byte
        // adds six more bits.
        if (c >= 0xf0) {
            cp = c & 0x07;
            len = 4;
        } else if (c >= 0xe0) {
            cp = c & 0x0f;
            len = 3;
        } else if (c >= 0xc0) {
            cp = c & 0x1f;
            len = 2;
        }
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        i += len;
        // Code points above the BMP become a surrogate pair, two units, just as QString holds
        // them, so the form equals appendText's for the same text.
        if (cp >= 0x10000) {
            appendUnit(out, QChar::highSurrogate(cp));
            appendUnit(out, QChar::lowSurrogate(cp));
            units += 2;
        } else {
            appendUnit(out, char16_t(cp));
            ++units;
        }
    }
    // The unit count differs from the byte count; for example, the two bytes C3 A9 decode to one
    // unit. The real count is therefore written over the zero count, one byte past its start.
    const auto n = std::uint32_t(units);
    std::memcpy(out.data() + countAt + 1, &n, sizeof n);
}

} // namespace fingerprint

namespace {

using fingerprint::appendCount;
using fingerprint::appendInteger;
using fingerprint::appendNumber;
using fingerprint::appendText;
using fingerprint::Tag;

bool appendItems(std::string& out, Tag tag, const std::vector<Value>& items) {
    appendCount(out, tag, items.size());
    for (const Value& item : items)
        if (!appendFingerprint(out, item))
            return false;
    return true;
}

// Items whose order does not count: their forms sorted.
bool appendSorted(std::string& out, Tag tag, std::vector<std::string>& forms) {
    // Sorting the item forms makes an FSet or map give the same bytes whatever order its items are
    // in.
    std::sort(forms.begin(), forms.end());
    appendCount(out, tag, forms.size());
    for (const std::string& form : forms)
        out += form;
    return true;
}

} // namespace

bool appendFingerprint(std::string& out, const Tup& t) {
    return appendItems(out, Tag::Tuple, t.items);
}

bool appendFingerprint(std::string& out, const Value& v) {
    return std::visit(
        [&out](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += char(Tag::Null);
                return true;
            } else if constexpr (std::is_same_v<T, bool>) {
                out += char(x ? Tag::True : Tag::False);
                return true;
            } else if constexpr (std::is_same_v<T, qint64>) {
                appendInteger(out, x);
                return true;
            } else if constexpr (std::is_same_v<T, double>) {
                return appendNumber(out, x);
            } else if constexpr (std::is_same_v<T, QString>) {
                appendText(out, x);
                return true;
            } else if constexpr (std::is_same_v<T, Tup>) {
                return appendItems(out, Tag::Tuple, x.items);
            } else if constexpr (std::is_same_v<T, FSet>) {
                // Each item gets its own form so that the forms can be sorted before they are
                // joined.
                std::vector<std::string> forms(x.items.size());
                for (std::size_t i = 0; i < x.items.size(); ++i)
                    if (!appendFingerprint(forms[i], x.items[i]))
                        return false;
                return appendSorted(out, Tag::Set, forms);
            } else if constexpr (std::is_same_v<T, synchro::Map>) {
                std::vector<std::string> forms(x.size());
                std::size_t i = 0;
                for (const auto& [key, value] : x) {
                    // An entry's form is its key text followed by its value, so sorting orders
                    // entries by key first.
                    appendText(forms[i], key);
                    if (!appendFingerprint(forms[i], value))
                        return false;
                    ++i;
                }
                return appendSorted(out, Tag::Map, forms);
            } else {
                return appendItems(out, Tag::List, x);
            }
        },
        v.storage());
}

std::uint64_t ContentDigest::itemHash(std::string_view form) {
    // splitmix64's finaliser over the string hash, so that sums of item hashes mix well.
    std::uint64_t z = std::hash<std::string_view>{}(form) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void ContentItems::add(std::vector<Span>& to, std::string_view form) {
    // A span is the item's offset and size in m_bytes, both held as 32-bit values.
    to.emplace_back(std::uint32_t(m_bytes.size()), std::uint32_t(form.size()));
    m_bytes.append(form);
}

bool ContentItems::take(std::vector<Span>& from, std::size_t& taken, std::string_view form) {
    for (std::size_t i = taken; i < from.size(); ++i) {
        // A match is swapped to position taken and taken grows, so each stored item is matched at
        // most once and duplicates are consumed one by one.
        if (at(from[i]) == form) {
            std::swap(from[i], from[taken++]);
            return true;
        }
    }
    return false;
}

bool contentDigestOf(const Value& snapshot, ContentDigest& out) {
    const Tup* t = snapshot.tup();
    // Only the snapshot shape Tup(karta, velkoobchod, FSet, FSet) is digested; any other value
    // returns false.
    if (!t || t->items.size() != 4 || !t->items[2].isFSet() || !t->items[3].isFSet())
        return false;
    std::string form;
    if (!appendFingerprint(form, t->items[0]) || !appendFingerprint(form, t->items[1]))
        return false;
    // The head is a hash of the card's and wholesaler's forms, which are taken in that order.
    out.head = std::hash<std::string>{}(form);
    auto addSet = [&form](const FSet& set, std::uint64_t& sum, std::size_t& count) {
        for (const Value& item : set.items) {
            form.clear();
            if (!appendFingerprint(form, item))
                return false;
            // Addition is order-independent, so the field and line sums do not depend on the
            // FSets' item order; the counts tell sets of different sizes apart.
            sum += ContentDigest::itemHash(form);
        }
        count = set.items.size();
        return true;
    };
    return addSet(*t->items[2].fset(), out.fields, out.fieldCount) &&
           addSet(*t->items[3].fset(), out.lines, out.lineCount);
}

} // namespace synchro
