#pragma once

#include "core/oplog/value.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace synchro {

// Appends a canonical byte form of a value: two values have the same form exactly when deepEq holds
// for them (numbers by value, Tup and list items in order, FSet items in any order, map keys in any
// order). Each form is self-delimiting, so forms can be concatenated. Returns false, leaving out
// unspecified, when the value holds a NaN, which deepEq finds equal to nothing.
bool appendFingerprint(std::string& out, const Value& v);
bool appendFingerprint(std::string& out, const Tup& t);

// A digest of a content snapshot Tup(card, wholesaler, FSet, FSet) that does not depend on the order
// of the sets' items: snapshots for which deepEq holds have equal digests, so unequal digests show
// unequal snapshots.
struct ContentDigest {
    std::uint64_t head = 0; // card and wholesaler
    std::uint64_t fields = 0;
    std::uint64_t lines = 0;
    std::size_t fieldCount = 0;
    std::size_t lineCount = 0;

    friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
    // Adds a set item by its fingerprint.
    static std::uint64_t itemHash(std::string_view form);
};
// The fingerprints of a snapshot's items: the head (card and wholesaler) and the items of each set.
// Equal items mean equal snapshots, so another snapshot's items can be matched against them one by
// one, without making either snapshot a value.
class ContentItems {
public:
    // Empties it, keeping its room.
    void clear() {
        m_head.clear();
        m_bytes.clear();
        m_fields.clear();
        m_lines.clear();
        m_takenFields = m_takenLines = 0;
    }
    void setHead(std::string_view form) { m_head.assign(form); }
    bool hasHead(std::string_view form) const { return m_head == form; }
    void addField(std::string_view form) { add(m_fields, form); }
    void addLine(std::string_view form) { add(m_lines, form); }
    // Takes an item equal to form that is not taken yet; false when none is left.
    bool takeField(std::string_view form) { return take(m_fields, m_takenFields, form); }
    bool takeLine(std::string_view form) { return take(m_lines, m_takenLines, form); }
    bool allTaken() const { return m_takenFields == m_fields.size() && m_takenLines == m_lines.size(); }

private:
    using Span = std::pair<std::uint32_t, std::uint32_t>; // offset and size in m_bytes
    void add(std::vector<Span>& to, std::string_view form);
    // The taken items are the first ones.
    bool take(std::vector<Span>& from, std::size_t& taken, std::string_view form);
    std::string_view at(Span s) const { return std::string_view(m_bytes).substr(s.first, s.second); }

    std::string m_head;
    std::string m_bytes;
    std::vector<Span> m_fields;
    std::vector<Span> m_lines;
    std::size_t m_takenFields = 0;
    std::size_t m_takenLines = 0;
};

// False when the value is not a Tup of four items whose last two are FSets, or holds a NaN.
bool contentDigestOf(const Value& snapshot, ContentDigest& out);

// The parts of the form, for writers that make it from something other than a Value.
namespace fingerprint {

enum class Tag : char {
    Null = 'n',
    False = 'f',
    True = 't',
    Integer = 'i', // also a floating-point number that is a whole qint64
    Real = 'd',
    Text = 's', // length in UTF-16 code units, then the units
    Tuple = 'T',
    List = 'L',
    Set = 'S',
    Map = 'M',
};

void appendCount(std::string& out, Tag tag, std::size_t count);
// A number; false for a NaN.
bool appendNumber(std::string& out, double d);
void appendInteger(std::string& out, qint64 i);
void appendText(std::string& out, QStringView s);
// A text of valid UTF-8.
void appendUtf8Text(std::string& out, std::string_view utf8);

// The same parts written at d, into room the caller made for them, for a form built in one growth;
// each returns the end of what it wrote.
constexpr std::size_t kCountSize = 5;  // the tag and a 32-bit count
constexpr std::size_t kNumberSize = 9; // the tag and eight bytes, whether the number is whole or not
inline char* putCount(char* d, Tag tag, std::size_t count) {
    const auto n = std::uint32_t(count);
    d[0] = char(tag);
    std::memcpy(d + 1, &n, sizeof n);
    return d + kCountSize;
}
inline char* putInteger(char* d, qint64 i) {
    d[0] = char(Tag::Integer);
    std::memcpy(d + 1, &i, sizeof i);
    return d + kNumberSize;
}
// A number that is not a NaN.
inline char* putNumber(char* d, double x) {
    constexpr double kTwo63 = 9223372036854775808.0;
    if (x >= -kTwo63 && x < kTwo63 && double(qint64(x)) == x)
        return putInteger(d, qint64(x));
    d[0] = char(Tag::Real);
    std::memcpy(d + 1, &x, sizeof x);
    return d + kNumberSize;
}
// A text of ASCII bytes, which takes kCountSize and two bytes for each of them.
char* putAsciiText(char* d, std::string_view ascii);

} // namespace fingerprint

} // namespace synchro
