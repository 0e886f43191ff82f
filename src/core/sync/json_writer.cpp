/*
 * Writes Values and operations as compact JSON text in UTF-8. Strings are converted from Qt's
 * UTF-16 with only the escapes JSON needs, and maps keep their iteration order. Tuples and sets
 * are written as one-key objects under "__t" and "__s". Set items are each encoded first, then
 * sorted by the UTF-16 code-unit order of their texts, so two equal sets give equal bytes whatever
 * their item order. NaN and infinite doubles throw WireError. Output is built in a std::string and
 * copied to a QByteArray at the end.
 */
#include "core/sync/number_text.h"
#include "core/sync/wire.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace synchro {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Encoding is chosen by range: 1 byte below U+0080, 2 below U+0800, 3 below U+10000, else 4.
// Example: U+00E9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

void writeString(std::string& out, const QString& s) {
    out += '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
    const char16_t* const end = p + s.size();
    while (p < end) {
        const char16_t c = *p++;
        // Printable ASCII passes through; only the quote and the backslash get a backslash before
        // them.
        if (c >= 0x20 && c < 0x80) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            }
        } else if (c >= 0xd800 && c < 0xdc00 && p < end && *p >= 0xdc00 && *p < 0xe000) {
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xd800) << 10) + (char32_t(*p++) - 0xdc00));
        } else if (c >= 0xd800 && c < 0xe000) {
            appendUtf8(out, 0xfffd); // an unpaired surrogate has no UTF-8 form
        } else {
            appendUtf8(out, c);
        }
    }
    out += '"';
}

void writeValue(std::string& out, const Value& v);

void writeMap(std::string& out, const Map& m) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : m) {
        if (!first)
            out += ',';
        first = false;
        writeString(out, key);
        out += ':';
        writeValue(out, value);
    }
    out += '}';
}

void writeItems(std::string& out, const std::vector<Value>& items) {
    out += '[';
    bool first = true;
    for (const Value& item : items) {
        if (!first)
            out += ',';
        first = false;
        writeValue(out, item);
    }
    out += ']';
}

// The UTF-16 code units of the code point whose UTF-8 sequence covers byte i, as one number that
// sorts like the units: sets are ordered by the UTF-16 form of their items' texts.
std::uint32_t utf16SortKey(const std::string& s, std::size_t i) {
    // The two texts agree before i, so stepping back over continuation bytes (10xxxxxx) lands both
    // on the same lead-byte position.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80)
        --i; // back to the lead byte
    const auto byte = [&s](std::size_t at) { return char32_t(static_cast<unsigned char>(s[at])); };
    const char32_t lead = byte(i);
    char32_t cp = lead;
    if (lead >= 0xf0)
        cp = ((lead & 0x07) << 18) | ((byte(i + 1) & 0x3f) << 12) | ((byte(i + 2) & 0x3f) << 6) |
             (byte(i + 3) & 0x3f);
    else if (lead >= 0xe0)
        cp = ((lead & 0x0f) << 12) | ((byte(i + 1) & 0x3f) << 6) | (byte(i + 2) & 0x3f);
    else if (lead >= 0xc0)
        cp = ((lead & 0x1f) << 6) | (byte(i + 1) & 0x3f);
    // A BMP code point fills the high 16 bits. A supplementary one is split into its surrogate
    // pair, with the high unit on top. So U+1F600 (0xD83DDE00) sorts below U+FFFF (0xFFFF0000), as
    // it does in UTF-16.
    if (cp < 0x10000)
        return std::uint32_t(cp) << 16;
    const char32_t v = cp - 0x10000;
    return (std::uint32_t(0xd800 + (v >> 10)) << 16) | std::uint32_t(0xdc00 + (v & 0x3ff));
}

// Code-unit (UTF-16) order of two UTF-8 texts written by this writer.
bool utf16Less(const std::string& a, const std::string& b) {
    // Skips the common byte prefix; when one text is a prefix of the other, the shorter one is
    // less.
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n)
        return a.size() < b.size();
    // Code point order equals UTF-8 byte order, but not UTF-16 order beyond U+FFFF.
    return utf16SortKey(a, i) < utf16SortKey(b, i);
}

// Items of a set in the code-unit order of their JSON texts, so equal sets write equal texts.
void writeSetItems(std::string& out, const std::vector<Value>& items) {
    // Each item is encoded on its own so the sort compares final texts; duplicate items are kept.
    std::vector<std::string> encoded(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        writeValue(encoded[i], items[i]);
    std::sort(encoded.begin(), encoded.end(), utf16Less);
    out += '[';
    bool first = true;
    for (const std::string& e : encoded) {
        if (!first)
            out += ',';
        first = false;
        out += e;
    }
    out += ']';
}

// Dispatches on the held alternative; any alternative not named in the branches is written with
// writeItems as a JSON array.
void writeValue(std::string& out, const Value& v) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += x ? "true" : "false";
            } else if constexpr (std::is_same_v<T, qint64>) {
                out += std::to_string(x);
            } else if constexpr (std::is_same_v<T, double>) {
                // Checked before writing, so no unreadable text is produced; the partly built
                // output string is dropped as the exception leaves.
                if (!std::isfinite(x))
                    throw WireError("dumpsOp: NaN and infinite numbers have no JSON form");
                appendShortestDouble(out, x);
            } else if constexpr (std::is_same_v<T, QString>) {
                writeString(out, x);
            } else if constexpr (std::is_same_v<T, Tup>) {
                // A tuple is an object whose single key "__t" holds its items in their own order,
                // unsorted.
                out += "{\"__t\":";
                writeItems(out, x.items);
                out += '}';
            } else if constexpr (std::is_same_v<T, FSet>) {
                out += "{\"__s\":";
                writeSetItems(out, x.items);
                out += '}';
            } else if constexpr (std::is_same_v<T, Map>) {
                writeMap(out, x);
            } else {
                writeItems(out, x);
            }
        },
        v.storage());
}

QByteArray toByteArray(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

// reserve(256) only avoids early reallocations; longer output still grows as needed.
QByteArray dumpsValue(const Value& v) {
    std::string out;
    out.reserve(256);
    writeValue(out, v);
    return toByteArray(out);
}

// The operation goes through writeMap, so it is written as a JSON object in its iteration order.
QByteArray dumpsOp(const Op& op) {
    std::string out;
    out.reserve(256);
    writeMap(out, op);
    return toByteArray(out);
}

} // namespace synchro
