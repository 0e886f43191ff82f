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

constexpr std::uint64_t kZeros = 0x3030303030303030ULL; // eight '0'

// Of the eight bytes of a word of text less '0' each (digit values, exact up to the first byte that
// is no digit: only there a borrow starts), how many from the first are digits.
int leadingDigits(std::uint64_t values) {
    // The high bit of a byte above 9 is set in the byte or in the byte plus 0x76; a carry out of such
    // a byte only changes the bytes after it.
    return std::countr_zero(((values + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL) / 8;
}

// How many of the eight bytes of w, from the first, are '0'.
int leadingZeros(std::uint64_t w) {
    const std::uint64_t other = w ^ kZeros;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The number eight digit values stand for, the first the most significant: neighbouring digits are
// joined into pairs, the pairs into fours, the fours into one.
std::uint64_t valueOfEightDigits(std::uint64_t values) {
    values = (values * 10 + (values >> 8)) & 0x00ff00ff00ff00ffULL;
    values = ((values * (100 * 0x10000 + 1)) >> 16) & 0x0000ffff0000ffffULL;
    return (values * (10000 * 0x100000000ULL + 1)) >> 32;
}

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The number the first n (1 to 8) digit values stand for: shifted to the end of the word, behind
// zeros.
[[gnu::always_inline]] inline std::uint64_t valueOfLeadingDigits(std::uint64_t values, int n) {
    return valueOfEightDigits(values << (64 - 8 * n));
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
            const std::uint64_t values = w - kZeros;
            const int n = leadingDigits(values);
            if (n == 0)
                return p;
            if (d.digits + n <= 19) {
                // Zeros before the first digit that is not zero are no digits of the mantissa.
                d.digits += d.mantissa != 0 || *p != '0' ? n : n - std::min(n, leadingZeros(w));
                d.mantissa = d.mantissa * kPowersOfTen[n] + valueOfLeadingDigits(values, n);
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

// The common number (stamps, prices, quantities, flags) read in a few words from p, which has 24 bytes
// to read and starts with a digit: up to fifteen digits without a leading zero, or a single zero, then
// no exponent and a fraction short enough that it and the digits after the first eight fill at most
// one word. False for any other, to be read digit run by digit run.
bool readShortNumber(const char*& p, bool negative, Number& n) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + 8, 8);
    head -= kZeros;
    tail -= kZeros;
    // A leading zero is the whole integer part: a digit after it is left to the caller to refuse.
    int digits = *p == '0' ? 1 : leadingDigits(head);
    if (digits == 8) {
        digits += leadingDigits(tail);
        if (digits == 16)
            return false;
        head = valueOfEightDigits(head);
    } else {
        tail = head;
        head = 0;
    }
    // The digits after the first eight, then those of the fraction, from the first byte of tail on.
    const int tailDigits = digits % 8;
    tail &= (std::uint64_t(1) << (8 * tailDigits)) - 1;
    const char* q = p + digits;
    int fraction = 0;
    if (*q == '.') {
        std::uint64_t w;
        std::memcpy(&w, q + 1, 8);
        const std::uint64_t values = w - kZeros;
        fraction = leadingDigits(values);
        // Eight digits fill the word: the fraction may go on after it.
        if (fraction == 0 || fraction == 8 || tailDigits + fraction > 8)
            return false;
        tail |= values << (8 * tailDigits);
        q += 1 + fraction;
    }
    if ((*q | 0x20) == 'e')
        return false;
    const int inTail = tailDigits + fraction;
    const std::uint64_t mantissa =
        head * kPowersOfTen[inTail] + valueOfEightDigits(tail << ((64 - 8 * inTail) % 64));
    if (fraction == 0) {
        n.isInt = true;
        n.integer = negative ? -qint64(mantissa) : qint64(mantissa);
        p = q;
        return true;
    }
    if (mantissa > (std::uint64_t(1) << 53))
        return false;
    p = q;
    // An exact mantissa divided by an exact power of ten: one correctly rounded operation.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const double value = double(mantissa) / kPowers[fraction];
    n.isInt = false;
    n.real = negative ? -value : value;
    return true;
}

[[noreturn]] void failAt(Scanner& s, const char* p, const char* what) {
    s.rewind(p);
    s.fail(what);
}

// Any number, from its first byte at p: the digits as an integer mantissa while it stays exact and the
// decimal exponent, else the C library's reading. Leaves the scanner after the number.
[[gnu::noinline]] Number readAnyNumber(Scanner& s, const char* p, const char* const end) {
    const char* const start = p;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (p == end || !isDigit(*p))
        failAt(s, p, "invalid number");
    Digits d;
    bool isFloat = false;
    if (*p == '0')
        ++p;
    else
        p = takeDigits(p, end, d, false);
    if (p < end && *p == '.') {
        isFloat = true;
        ++p;
        if (p == end || !isDigit(*p))
            failAt(s, p, "invalid number");
        p = takeDigits(p, end, d, true);
    }
    std::uint64_t mantissa = d.mantissa;
    int exponent = d.exponent;
    bool exact = d.digits < 19;
    if (p < end && (*p == 'e' || *p == 'E')) {
        isFloat = true;
        ++p;
        bool negativeExp = false;
        if (p < end && (*p == '+' || *p == '-'))
            negativeExp = *p++ == '-';
        if (p == end || !isDigit(*p))
            failAt(s, p, "invalid number");
        int e = 0;
        while (p < end && isDigit(*p)) {
            if (e < 100000)
                e = e * 10 + (*p - '0');
            ++p;
        }
        exponent += negativeExp ? -e : e;
    }
    s.rewind(p);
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
        double v = double(mantissa);
        v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
        n.real = negative ? -v : v;
        return n;
    }
    if (!isFloat) {
        qint64 i = 0;
        const auto res = std::from_chars(start, p, i);
        if (res.ec == std::errc() && res.ptr == p) {
            n.isInt = true;
            n.integer = i;
            return n;
        }
        // Beyond the integer range: read as floating point.
    }
    const auto res = std::from_chars(start, p, n.real);
    if (res.ec == std::errc() && res.ptr == p)
        return n;
    // Out of range: overflow is an error, underflow gives zero or a subnormal number.
    const std::string text(start, p);
    n.real = strtod_l(text.c_str(), nullptr, cLocale());
    if (n.real == HUGE_VAL || n.real == -HUGE_VAL)
        s.fail("number out of range");
    return n;
}

} // namespace

Number Scanner::readNumber() {
    const bool negative = *m_p == '-';
    const char* p = m_p + negative;
    if (Number n; m_end - p >= 24 && isDigit(*p) && readShortNumber(p, negative, n)) {
        m_p = p;
        return n;
    }
    return readAnyNumber(*this, m_p, m_end);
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
        case Next::Key: // after '{' or ',' and the whitespace after them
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
