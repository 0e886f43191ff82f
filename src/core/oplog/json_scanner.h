#pragma once

#include "core/oplog/wire.h"

#include <QString>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace synchro::json {

constexpr int kMaxDepth = 512;

// The bytes of a text between its quotes, checked: valid UTF-8, no raw control characters, valid
// escapes with paired surrogates.
struct RawText {
    std::string_view bytes;
    bool escaped = false; // holds escapes: decode before use
    bool ascii = true;
};

// A number as the text writes it: digits only read as an integer, a fraction or an exponent as
// floating point.
struct Number {
    bool isInt = true;
    qint64 integer = 0;
    double real = 0;
};

// What a skipped value was.
enum class Kind { Null, Bool, Number, Text, Object, List };

// A cursor over one JSON text (UTF-8) with the checks every reader of operation texts applies. The
// readers walk objects and lists with objectEntries and listItems, so that the structure, the
// nesting limit and every error (WireError naming the fault and its byte offset) are the same for
// all of them.
class Scanner {
public:
    Scanner(const char* begin, const char* end)
        : m_begin(begin)
        , m_p(begin)
        , m_end(end) {}

    // Skips a byte order mark and whitespace.
    void begin();
    // Only whitespace may follow.
    void finish();

    [[noreturn]] void fail(const char* what) const;

    void skipWhitespace() {
        if (m_p<m_end&& static_cast<unsigned char>(*m_p)> ' ')
            return;
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // The first character of a value; fails at the end of the text.
    char valueStart() const {
        if (m_p == m_end)
            fail("unexpected end of text");
        return *m_p;
    }
    static bool startsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }

    // The cursor, for a reader that gives up on a value and hands it to another from its start.
    const char* cursor() const { return m_p; }
    void rewind(const char* p) { m_p = p; }
    // Skips whitespace, then c when it is next.
    bool skip(char c) {
        skipWhitespace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool at(char c) const { return m_p < m_end && *m_p == c; }
    bool atEnd() const { return m_p == m_end; }
    std::size_t available() const { return std::size_t(m_end - m_p); }
    bool startsWith(std::string_view bytes) const {
        return std::size_t(m_end - m_p) >= bytes.size() && std::string_view(m_p, bytes.size()) == bytes;
    }
    [[noreturn]] void failUnexpected() const { fail("unexpected character"); }

    enum class Literal { True, False, Null };
    // At 't', 'f' or 'n'.
    Literal readLiteral();
    // At '"'; leaves the cursor after the closing quote.
    RawText scanString() {
        ++m_p; // '"'
        const char* const start = m_p;
        skipPlain();
        if (m_p < m_end && *m_p == '"') {
            RawText t;
            t.bytes = std::string_view(start, std::size_t(m_p - start));
            ++m_p;
            return t;
        }
        return scanStringFrom(start);
    }
    // At '-' or a digit.
    Number readNumber();
    // Checks the value at the cursor as reading it would, building nothing.
    Kind skipValue(int depth);

    // At '{': calls entry(key) for each key, with the cursor at its value, which entry must read.
    // depth is the object's own nesting depth.
    template <typename F> void objectEntries(int depth, F&& entry) {
        objectEntries(
            depth, [] { return false; }, entry);
    }
    // The same, calling known() first at each key's opening quote: a key it recognises it takes with
    // its colon and reads the value of (true); any other goes to entry.
    template <typename Known, typename F> void objectEntries(int depth, Known&& known, F&& entry) {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        ++m_p; // '{'
        skipWhitespace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return;
        }
        for (;;) {
            skipWhitespace();
            if (m_p == m_end || *m_p != '"')
                fail("expected an object key");
            if (!known()) {
                const RawText key = scanString();
                skipWhitespace();
                if (m_p == m_end || *m_p != ':')
                    fail("expected ':'");
                ++m_p;
                skipWhitespace();
                entry(key);
            }
            skipWhitespace();
            if (m_p == m_end)
                fail("unexpected end of text in an object");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                return;
            }
            fail("expected ',' or '}'");
        }
    }

    // At '[': calls item() for each item, with the cursor at it, which item must read.
    template <typename F> void listItems(int depth, F&& item) {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        ++m_p; // '['
        skipWhitespace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return;
        }
        for (;;) {
            skipWhitespace();
            item();
            skipWhitespace();
            if (m_p == m_end)
                fail("unexpected end of text in a list");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                return;
            }
            fail("expected ',' or ']'");
        }
    }

    // The decoded escapes of checked raw bytes, as UTF-16 or appended as UTF-8.
    static QString unescape(std::string_view raw);
    static void unescapeUtf8(std::string_view raw, std::string& out);

private:
    // Moves the cursor over plain ASCII bytes (not '"', '\\' or a control character), a block at a
    // time: it stops at the first other byte, or where fewer than eight bytes are left.
    void skipPlain() {
#if defined(__SSE2__)
        while (m_end - m_p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p));
            const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
            const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
            // The signed comparison also takes the bytes from 0x80 up.
            const __m128i controlOrHigh = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
            const __m128i special = _mm_or_si128(_mm_or_si128(quote, backslash), controlOrHigh);
            const auto flagged = unsigned(_mm_movemask_epi8(special));
            if (flagged != 0) {
                m_p += std::countr_zero(flagged);
                return;
            }
            m_p += 16;
        }
#endif
        while (m_end - m_p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, m_p, 8);
            const std::uint64_t flagged = specialBytes(w);
            if (flagged != 0) {
                m_p += std::countr_zero(flagged) / 8;
                return;
            }
            m_p += 8;
        }
    }
    // The high bit of each byte of w that is '"', '\\', a control character or not ASCII; above the
    // lowest flagged byte bytes may be flagged falsely.
    static std::uint64_t specialBytes(std::uint64_t w) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        const std::uint64_t notQuote = w ^ (ones * '"');
        const std::uint64_t notBackslash = w ^ (ones * '\\');
        const std::uint64_t quote = (notQuote - ones) & ~notQuote;
        const std::uint64_t backslash = (notBackslash - ones) & ~notBackslash;
        const std::uint64_t controlOrHigh = (w - ones * 0x20) | w;
        return (quote | backslash | controlOrHigh) & highs;
    }
    RawText scanStringFrom(const char* start);
    int readHex4();
    void checkEscapedCodePoint();

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
};

} // namespace synchro::json
