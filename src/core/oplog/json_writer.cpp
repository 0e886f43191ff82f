#include "core/oplog/number_text.h"
#include "core/oplog/wire.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>

namespace synchro {

namespace {

constexpr char kHex[] = "0123456789abcdef";

char* putUtf8(char* d, char32_t c) {
    if (c < 0x80) {
        *d++ = char(c);
    } else if (c < 0x800) {
        *d++ = char(0xc0 | (c >> 6));
        *d++ = char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        *d++ = char(0xe0 | (c >> 12));
        *d++ = char(0x80 | ((c >> 6) & 0x3f));
        *d++ = char(0x80 | (c & 0x3f));
    } else {
        *d++ = char(0xf0 | (c >> 18));
        *d++ = char(0x80 | ((c >> 12) & 0x3f));
        *d++ = char(0x80 | ((c >> 6) & 0x3f));
        *d++ = char(0x80 | (c & 0x3f));
    }
    return d;
}

void writeString(std::string& out, const QString& s) {
    // Room for the worst case (six bytes per unit, "\u001f"), trimmed afterwards.
    const std::size_t start = out.size();
    out.resize(start + 2 + 6 * std::size_t(s.size()));
    char* d = out.data() + start;
    *d++ = '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* const end = p + s.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c >= 0x20 && c < 0x80) {
            if (c == '"' || c == '\\')
                *d++ = '\\';
            *d++ = char(c);
        } else if (c < 0x20) {
            *d++ = '\\';
            switch (c) {
            case '\b':
                *d++ = 'b';
                break;
            case '\f':
                *d++ = 'f';
                break;
            case '\n':
                *d++ = 'n';
                break;
            case '\r':
                *d++ = 'r';
                break;
            case '\t':
                *d++ = 't';
                break;
            default:
                *d++ = 'u';
                *d++ = '0';
                *d++ = '0';
                *d++ = kHex[c >> 4];
                *d++ = kHex[c & 0xf];
            }
        } else if (c >= 0xd800 && c < 0xdc00 && p < end && *p >= 0xdc00 && *p < 0xe000) {
            d = putUtf8(d, 0x10000 + ((char32_t(c) - 0xd800) << 10) + (char32_t(*p++) - 0xdc00));
        } else if (c >= 0xd800 && c < 0xe000) {
            d = putUtf8(d, 0xfffd); // an unpaired surrogate has no UTF-8 form
        } else if (c >= 0xfffe) {
            // Noncharacters that XML cannot carry: escaped, so the text survives the XML-RPC body.
            *d++ = '\\';
            *d++ = 'u';
            *d++ = 'f';
            *d++ = 'f';
            *d++ = 'f';
            *d++ = kHex[c & 0xf];
        } else {
            d = putUtf8(d, c);
        }
    }
    *d++ = '"';
    out.resize(std::size_t(d - out.data()));
}

void appendInteger(std::string& out, qint64 i) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, i);
    out.append(buf, res.ptr);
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
std::uint32_t utf16SortKey(std::string_view s, std::size_t i) {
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
    if (cp < 0x10000)
        return std::uint32_t(cp) << 16;
    const char32_t v = cp - 0x10000;
    return (std::uint32_t(0xd800 + (v >> 10)) << 16) | std::uint32_t(0xdc00 + (v & 0x3ff));
}

// Code-unit (UTF-16) order of two UTF-8 texts written by this writer.
bool utf16Less(std::string_view a, std::string_view b) {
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
// The items are written in place, then put in order.
void writeSetItems(std::string& out, const std::vector<Value>& items) {
    const std::size_t start = out.size();
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset from start, length
    spans.reserve(items.size());
    for (const Value& item : items) {
        const std::size_t at = out.size();
        writeValue(out, item);
        spans.emplace_back(at - start, out.size() - at);
    }
    // A copy to sort from, in a buffer kept per nesting level: no large allocation per set.
    thread_local std::deque<std::string> copies;
    thread_local std::size_t level = 0;
    if (copies.size() <= level)
        copies.emplace_back();
    std::string& written = copies[level];
    written.assign(out, start);
    struct Level {
        std::size_t& n;
        ~Level() { --n; }
    } nested{++level};
    std::sort(spans.begin(), spans.end(), [&written](const auto& a, const auto& b) {
        return utf16Less(std::string_view(written).substr(a.first, a.second),
                         std::string_view(written).substr(b.first, b.second));
    });
    out.resize(start);
    out += '[';
    bool first = true;
    for (const auto& [offset, length] : spans) {
        if (!first)
            out += ',';
        first = false;
        out.append(written, offset, length);
    }
    out += ']';
}

void writeValue(std::string& out, const Value& v) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += x ? "true" : "false";
            } else if constexpr (std::is_same_v<T, qint64>) {
                appendInteger(out, x);
            } else if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(x))
                    throw WireError("dumpsOp: NaN and infinite numbers have no JSON form");
                appendShortestDouble(out, x);
            } else if constexpr (std::is_same_v<T, QString>) {
                writeString(out, x);
            } else if constexpr (std::is_same_v<T, Tup>) {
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

// One buffer per thread, kept between texts so writing a page does not grow a new one each time.
std::string& buffer() {
    thread_local std::string b;
    if (b.capacity() > (std::size_t(1) << 20))
        b = std::string(); // let an unusually large text go
    b.clear();
    return b;
}

} // namespace

QByteArray dumpsValue(const Value& v) {
    std::string& out = buffer();
    writeValue(out, v);
    return toByteArray(out);
}

QByteArray dumpsOp(const Op& op) {
    std::string& out = buffer();
    writeMap(out, op);
    return toByteArray(out);
}

} // namespace synchro
