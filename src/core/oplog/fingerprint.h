#pragma once

#include "core/oplog/value.h"

#include <cstdint>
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
// The fingerprints a digest is made of: equal items of two snapshots mean equal snapshots, so
// where two digests agree these decide without making either snapshot a value.
class ContentItems {
public:
    // Empties it, keeping its room.
    void clear() {
        m_head.clear();
        m_bytes.clear();
        m_fields.clear();
        m_lines.clear();
    }
    void setHead(std::string_view form) { m_head.assign(form); }
    bool hasHead(std::string_view form) const { return m_head == form; }
    void addField(std::string_view form) { add(m_fields, form); }
    void addLine(std::string_view form) { add(m_lines, form); }
    // The same head and the same items in each set, each as often (in any order).
    bool sameAs(ContentItems& other);

private:
    using Span = std::pair<std::uint32_t, std::uint32_t>; // offset and size in m_bytes
    void add(std::vector<Span>& to, std::string_view form);
    void sort(std::vector<Span>& spans) const;
    bool sameSet(const std::vector<Span>& a, const ContentItems& other, const std::vector<Span>& b) const;
    std::string_view at(Span s) const { return std::string_view(m_bytes).substr(s.first, s.second); }

    std::string m_head;
    std::string m_bytes;
    std::vector<Span> m_fields;
    std::vector<Span> m_lines;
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

} // namespace fingerprint

} // namespace synchro
