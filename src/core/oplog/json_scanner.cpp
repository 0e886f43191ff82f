#include "core/oplog/json_scanner.h"

#include "core/oplog/utf8_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <locale.h>

namespace synchro::json {

namespace {

locale_t cLocale() {
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return loc;
}

// Length of the valid UTF-8 sequence at p (2 to 4 bytes), 0 when it is not valid.
int utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xbf) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xc2 && c <= 0xdf)
        return cont(1) ? 2 : 0;
    if (c == 0xe0)
        return cont(1, 0xa0) && cont(2) ? 3 : 0;
    if ((c >= 0xe1 && c <= 0xec) || c == 0xee || c == 0xef)
        return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xed)
        return cont(1, 0x80, 0x9f) && cont(2) ? 3 : 0;
    if (c == 0xf0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xf1 && c <= 0xf3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xf4)
        return cont(1, 0x80, 0x8f) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

static_assert(std::endian::native == std::endian::little, "the byte tricks read the first byte lowest");

// The number eight digit bytes stand for, the first one the most significant.
std::uint64_t valueOfEightDigits(std::uint64_t w) {
    w -= 0x3030303030303030ULL;
    w = (w * 10) + (w >> 8);
    return (((w & 0x000000ff000000ffULL) * 0x000f424000000064ULL) +
            (((w >> 16) & 0x000000ff000000ffULL) * 0x0000271000000001ULL)) >>
           32;
}

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// How many of the eight bytes of w, from the first, are digits.
int leadingDigits(std::uint64_t w) {
    constexpr std::uint64_t highNibbles = 0xf0f0f0f0f0f0f0f0ULL;
    constexpr std::uint64_t zeros = 0x3030303030303030ULL;
    // A byte is a digit when its high nibble is 3 before and after adding 6; a carry out of a byte
    // that is no digit only changes the bytes after it.
    const std::uint64_t other =
        ((w & highNibbles) ^ zeros) | (((w + 0x0606060606060606ULL) & highNibbles) ^ zeros);
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// How many of the eight bytes of w, from the first, are '0'.
int leadingZeros(std::uint64_t w) {
    const std::uint64_t other = w ^ 0x3030303030303030ULL;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The number the first n (1 to 8) bytes of w stand for, when they are digits.
[[gnu::always_inline]] inline std::uint64_t valueOfLeadingDigits(std::uint64_t w, int n) {
    if (n < 8)
        w = (w << (8 * (8 - n))) | (0x3030303030303030ULL >> (8 * n));
    return valueOfEightDigits(w);
}

// The digits of a number read so far: the mantissa while it stays exact, how many digits it has
// from the first that is not zero, and the decimal exponent.
struct Digits {
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
};

// Takes the run of digits at p (fraction: after the point), up to eight at once while the mantissa
// has room for all of them, else one at a time; returns where the run ends.
[[gnu::always_inline]] inline const char* takeDigits(const char* p, const char* end, Digits& d,
                                                     bool fraction) {
    for (;;) {
        if (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const int n = leadingDigits(w);
            if (n == 0)
                return p;
            if (d.digits + n <= 19) {
                // Zeros before the first digit that is not zero are no digits of the mantissa.
                d.digits += d.mantissa != 0 || *p != '0' ? n : n - std::min(n, leadingZeros(w));
                d.mantissa = d.mantissa * kPowersOfTen[n] + valueOfLeadingDigits(w, n);
                if (fraction)
                    d.exponent -= n;
                p += n;
                if (n < 8)
                    return p;
                continue;
            }
        }
        if (p == end || !isDigit(*p))
            return p;
        if (d.digits < 19) {
            d.mantissa = d.mantissa * 10 + std::uint64_t(*p - '0');
            if (d.mantissa != 0)
                ++d.digits;
            if (fraction)
                --d.exponent;
        } else if (!fraction) {
            ++d.exponent;
        }
        ++p;
    }
}

char16_t unitAt(std::string_view raw, std::size_t at) {
    return char16_t((hexValue(raw[at]) << 12) | (hexValue(raw[at + 1]) << 8) | (hexValue(raw[at + 2]) << 4) |
                    hexValue(raw[at + 3]));
}

// Calls plain(bytes) for each run without escapes and escaped(unit) for each escape of checked raw
// bytes; a \u escape gives its UTF-16 unit.
template <typename Plain, typename Escaped>
void walkEscapes(std::string_view raw, Plain&& plain, Escaped&& escaped) {
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '\\') {
            std::size_t j = i;
            while (j < raw.size() && raw[j] != '\\')
                ++j;
            plain(raw.substr(i, j - i));
            i = j;
            continue;
        }
        const char e = raw[i + 1];
        i += 2;
        switch (e) {
        case 'b':
            escaped(u'\b');
            break;
        case 'f':
            escaped(u'\f');
            break;
        case 'n':
            escaped(u'\n');
            break;
        case 'r':
            escaped(u'\r');
            break;
        case 't':
            escaped(u'\t');
            break;
        case 'u':
            escaped(unitAt(raw, i));
            i += 4;
            break;
        default:
            escaped(char16_t(e)); // '"', '\\', '/'
            break;
        }
    }
}

} // namespace

void Scanner::begin() {
    if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xEF\xBB\xBF")
        m_p += 3; // a byte order mark is ignored
    skipWhitespace();
}

void Scanner::finish() {
    skipWhitespace();
    if (m_p != m_end)
        fail("unexpected characters after the JSON value");
}

void Scanner::fail(const char* what) const {
    throw WireError("malformed operation text at byte " + std::to_string(m_p - m_begin) + ": " + what);
}

Scanner::Literal Scanner::readLiteral() {
    auto expect = [this](std::string_view word) {
        if (std::size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            fail("invalid literal");
        m_p += word.size();
    };
    switch (*m_p) {
    case 't':
        expect("true");
        return Literal::True;
    case 'f':
        expect("false");
        return Literal::False;
    default:
        expect("null");
        return Literal::Null;
    }
}

int Scanner::readHex4() {
    if (m_end - m_p < 4)
        fail("truncated \\u escape");
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = m_p[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            fail("invalid \\u escape");
        v = (v << 4) | hexValue(c);
    }
    m_p += 4;
    return v;
}

void Scanner::checkEscapedCodePoint() {
    const int cp = readHex4();
    if (cp >= 0xdc00 && cp <= 0xdfff)
        fail("unpaired surrogate in a \\u escape");
    if (cp >= 0xd800 && cp <= 0xdbff) {
        if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
            fail("unpaired surrogate in a \\u escape");
        m_p += 2;
        const int low = readHex4();
        if (low < 0xdc00 || low > 0xdfff)
            fail("unpaired surrogate in a \\u escape");
    }
}

RawText Scanner::scanStringFrom(const char* start) {
    RawText t;
    while (m_p < m_end) {
        skipPlain(); // up to the next byte that needs a look
        if (m_p == m_end)
            break;
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            t.bytes = std::string_view(start, std::size_t(m_p - start));
            ++m_p;
            return t;
        }
        if (c < 0x20)
            fail("control character in a text");
        if (c == '\\') {
            t.escaped = true;
            ++m_p;
            if (m_p == m_end)
                break;
            switch (*m_p++) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                break;
            case 'u':
                checkEscapedCodePoint();
                break;
            default:
                m_p -= 1;
                fail("invalid escape");
            }
            continue;
        }
        if (c < 0x80) {
            ++m_p;
            continue;
        }
        const int len = utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_p),
                                           reinterpret_cast<const unsigned char*>(m_end));
        if (len == 0)
            fail("invalid UTF-8 in a text");
        t.ascii = false;
        m_p += len;
    }
    fail("unterminated text");
}

namespace {

// The common number of up to sixteen digits, a fraction of up to seven and no exponent (stamps,
// quantities, prices), read in a few words from p, which has 24 bytes to read and starts with a digit
// that is not zero; false for any other, to be read digit run by digit run.
bool readShortNumber(const char*& p, bool negative, Number& n) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    int digits = leadingDigits(w);
    std::uint64_t mantissa = valueOfLeadingDigits(w, digits);
    if (digits == 8) {
        std::memcpy(&w, p + 8, 8);
        const int more = leadingDigits(w);
        if (more == 8)
            return false;
        if (more > 0)
            mantissa = mantissa * kPowersOfTen[more] + valueOfLeadingDigits(w, more);
        digits += more;
    }
    const char* q = p + digits;
    if (*q == 'e' || *q == 'E')
        return false;
    if (*q != '.') {
        n.isInt = true;
        n.integer = negative ? -qint64(mantissa) : qint64(mantissa);
        p = q;
        return true;
    }
    std::memcpy(&w, q + 1, 8);
    const int fraction = leadingDigits(w);
    if (fraction == 0 || fraction == 8 || digits + fraction > 19 || q[1 + fraction] == 'e' ||
        q[1 + fraction] == 'E')
        return false;
    mantissa = mantissa * kPowersOfTen[fraction] + valueOfLeadingDigits(w, fraction);
    if (mantissa > (std::uint64_t(1) << 53))
        return false;
    // An exact mantissa divided by an exact power of ten: one correctly rounded operation.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const double value = double(mantissa) / kPowers[fraction];
    n.isInt = false;
    n.real = negative ? -value : value;
    p = q + 1 + fraction;
    return true;
}

} // namespace

Number Scanner::readNumber() {
    const char* const start = m_p;
    const bool negative = *m_p == '-';
    if (negative)
        ++m_p;
    if (m_p == m_end || !isDigit(*m_p))
        fail("invalid number");
    if (Number n; *m_p != '0' && m_end - m_p >= 24 && readShortNumber(m_p, negative, n))
        return n;
    // The digits as an integer mantissa, while it stays exact, and the decimal exponent.
    Digits d;
    bool isFloat = false;
    if (*m_p == '0')
        ++m_p;
    else
        m_p = takeDigits(m_p, m_end, d, false);
    if (m_p < m_end && *m_p == '.') {
        isFloat = true;
        ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            fail("invalid number");
        m_p = takeDigits(m_p, m_end, d, true);
    }
    std::uint64_t mantissa = d.mantissa;
    int exponent = d.exponent;
    bool exact = d.digits < 19;
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        isFloat = true;
        ++m_p;
        bool negativeExp = false;
        if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
            negativeExp = *m_p++ == '-';
        if (m_p == m_end || !isDigit(*m_p))
            fail("invalid number");
        int e = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            if (e < 100000)
                e = e * 10 + (*m_p - '0');
            ++m_p;
        }
        exponent += negativeExp ? -e : e;
    }
    Number n;
    if (!isFloat && exact) {
        n.integer = negative ? -qint64(mantissa) : qint64(mantissa);
        return n;
    }
    n.isInt = false;
    // Exact mantissa and power of ten as doubles: one correctly rounded operation is exact.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (isFloat && exact && mantissa <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        double d = double(mantissa);
        d = exponent < 0 ? d / kPowers[-exponent] : d * kPowers[exponent];
        n.real = negative ? -d : d;
        return n;
    }
    if (!isFloat) {
        qint64 i = 0;
        const auto res = std::from_chars(start, m_p, i);
        if (res.ec == std::errc() && res.ptr == m_p) {
            n.isInt = true;
            n.integer = i;
            return n;
        }
        // Beyond the integer range: read as floating point.
    }
    const auto res = std::from_chars(start, m_p, n.real);
    if (res.ec == std::errc() && res.ptr == m_p)
        return n;
    // Out of range: overflow is an error, underflow gives zero or a subnormal number.
    const std::string text(start, m_p);
    n.real = strtod_l(text.c_str(), nullptr, cLocale());
    if (n.real == HUGE_VAL || n.real == -HUGE_VAL)
        fail("number out of range");
    return n;
}

Kind Scanner::skipValue(int depth) {
    const char first = valueStart();
    const Kind kind = first == '{'                   ? Kind::Object
                      : first == '['                 ? Kind::List
                      : first == '"'                 ? Kind::Text
                      : first == 'n'                 ? Kind::Null
                      : first == 't' || first == 'f' ? Kind::Bool
                                                     : Kind::Number;
    // A value that is no object or list is read at once.
    switch (kind) {
    case Kind::Text:
        scanString();
        return kind;
    case Kind::Null:
    case Kind::Bool:
        readLiteral();
        return kind;
    case Kind::Number:
        if (!startsNumber(first))
            failUnexpected();
        readNumber();
        return kind;
    case Kind::Object:
    case Kind::List:
        break;
    }
    // The walk of objectEntries and listItems, the open objects (true) and lists on a stack.
    bool open[kMaxDepth + 1];
    int top = 0;
    enum class Next { Value, Key, After };
    Next next = Next::Value;
    for (;;) {
        switch (next) {
        case Next::Value: {
            const char c = valueStart();
            next = Next::After;
            if (c == '{' || c == '[') {
                if (depth + top + 1 > kMaxDepth)
                    fail("nested too deeply");
                ++m_p;
                skipWhitespace();
                const bool object = c == '{';
                if (m_p < m_end && *m_p == (object ? '}' : ']')) {
                    ++m_p;
                } else {
                    open[top++] = object;
                    next = object ? Next::Key : Next::Value;
                    skipWhitespace();
                }
            } else if (c == '"') {
                scanString();
            } else if (c == 't' || c == 'f' || c == 'n') {
                readLiteral();
            } else {
                if (!startsNumber(c))
                    failUnexpected();
                readNumber();
            }
            if (next == Next::After && top == 0)
                return kind;
            break;
        }
        case Next::Key:
            skipWhitespace();
            if (m_p == m_end || *m_p != '"')
                fail("expected an object key");
            scanString();
            skipWhitespace();
            if (m_p == m_end || *m_p != ':')
                fail("expected ':'");
            ++m_p;
            skipWhitespace();
            next = Next::Value;
            break;
        case Next::After: {
            skipWhitespace();
            const bool object = open[top - 1];
            if (m_p == m_end)
                fail(object ? "unexpected end of text in an object" : "unexpected end of text in a list");
            if (*m_p == ',') {
                ++m_p;
                skipWhitespace();
                next = object ? Next::Key : Next::Value;
                break;
            }
            if (*m_p != (object ? '}' : ']'))
                fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
            ++m_p;
            if (--top == 0)
                return kind;
            break;
        }
        }
    }
}

QString Scanner::unescape(std::string_view raw) {
    QString out;
    out.reserve(qsizetype(raw.size()));
    walkEscapes(
        raw, [&out](std::string_view plain) { out += textOfUtf8(plain); },
        [&out](char16_t unit) { out += QChar(unit); });
    return out;
}

void Scanner::unescapeUtf8(std::string_view raw, std::string& out) {
    char16_t high = 0; // a high surrogate waiting for its low one (escapes are checked: it follows)
    walkEscapes(
        raw, [&out](std::string_view plain) { out.append(plain); },
        [&out, &high](char16_t unit) {
            if (QChar::isHighSurrogate(unit)) {
                high = unit;
                return;
            }
            if (high) {
                appendUtf8(out, QChar::surrogateToUcs4(high, unit));
                high = 0;
                return;
            }
            appendUtf8(out, unit);
        });
}

} // namespace synchro::json
