#include "core/oplog/wire.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <locale.h>

namespace synchro {

namespace {

constexpr int kMaxDepth = 512;

// Texts that occur in nearly every operation (keys, kinds, entity types, line key parts). Reading
// one of them shares a static string instead of allocating a new one.
class KnownTexts {
public:
    static constexpr std::size_t kMaxLength = 20;

    KnownTexts() {
#define K(s) add(std::string_view(s), QStringLiteral(s))
        K(""), K("kind"), K("gid"), K("etype"), K("fields"), K("karta"), K("velkoobchod"), K("id_to"),
            K("linekey"), K("qty"), K("epoch"), K("snapshot"), K("origin"), K("ts"), K("opid"), K("__t"),
            K("__s"), K("pozn"), K("order"), K("karta.new"), K("karta.edit"), K("karta.delete"),
            K("pozn.new"), K("pozn.edit"), K("pozn.delete"), K("velkoobchod.new"), K("velkoobchod.edit"),
            K("velkoobchod.delete"), K("order.new"), K("order.delete"), K("order.header.set"),
            K("order.set_to"), K("line.set"), K("line.remove"), K("order.confirm"), K("order.open"),
            K("jmeno"), K("ico"), K("tel1"), K("tel2"), K("tel3"), K("fak_adr"), K("dod_adr"), K("vedouci"),
            K("poznamka"), K("flags"), K("time_upraveno"), K("time_zadano"), K("date_final"), K("stav"),
            K("date_zavozu"), K("sleva"), K("cena"), K("obch_zastupce"), K("time_navstevy"), K("priorita"),
            K("enabled"), K("mail"), K("marze"), K("output_flags"), K("tyden"), K("cat"), K("ost"),
            K("cislo"), K("obsah_baleni"), K("ks_ktn");
#undef K
    }

    const QString* find(std::string_view s) const {
        if (s.size() > kMaxLength)
            return nullptr;
        for (const Entry* e = m_slots[slotOf(s)]; e; e = e->next)
            if (e->text.size() == s.size() && std::memcmp(e->text.data(), s.data(), s.size()) == 0)
                return &e->shared;
        return nullptr;
    }

private:
    struct Entry {
        std::string_view text;
        QString shared;
        const Entry* next = nullptr;
    };

    static std::size_t slotOf(std::string_view s) {
        if (s.empty())
            return 0;
        const auto c = [&s](std::size_t i) { return std::size_t(static_cast<unsigned char>(s[i])); };
        return (s.size() * 131 + c(0) * 31 + c(s.size() - 1) * 7 + c(s.size() / 2)) & (kSlots - 1);
    }

    void add(std::string_view text, QString shared) {
        Entry& e = m_entries.emplace_back(Entry{text, std::move(shared), nullptr});
        e.next = m_slots[slotOf(text)];
        m_slots[slotOf(text)] = &e;
    }

    static constexpr std::size_t kSlots = 512;
    std::deque<Entry> m_entries;
    const Entry* m_slots[kSlots] = {};
};

const KnownTexts kKnownTexts;

// Device identifiers recur in every operation ("origin", "opid" prefix, epochs); the last few seen
// by this thread are shared instead of allocated again.
class RecentDeviceIds {
public:
    static bool looksLikeDeviceId(std::string_view s) { return s.size() == 18 && s[0] == 'c' && s[1] == '_'; }

    QString get(std::string_view s) {
        for (const QString& id : m_ids)
            if (id.size() == 18 && equalsLatin1(id, s))
                return id;
        QString id = QString::fromLatin1(s.data(), qsizetype(s.size()));
        m_ids[m_next] = id;
        m_next = (m_next + 1) % kSize;
        return id;
    }

private:
    static bool equalsLatin1(const QString& id, std::string_view s) {
        const QChar* c = id.constData();
        for (std::size_t i = 0; i < s.size(); ++i)
            if (c[i].unicode() != static_cast<unsigned char>(s[i]))
                return false;
        return true;
    }

    static constexpr std::size_t kSize = 8;
    QString m_ids[kSize];
    std::size_t m_next = 0;
};

// Per-thread state, kept between texts so reading a page allocates it once.
RecentDeviceIds& recentDeviceIds() {
    thread_local RecentDeviceIds ids;
    return ids;
}

std::vector<Map::Entry>& scratchEntries() {
    thread_local std::vector<Map::Entry> entries;
    return entries;
}

std::vector<Value>& scratchItems() {
    thread_local std::vector<Value> items;
    return items;
}

locale_t cLocale() {
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return loc;
}

// Recursive-descent reader of one JSON text into a Value, decoding the tagged Tup and FSet maps.
class JsonReader {
public:
    // The bytes of a text between its quotes, checked: valid UTF-8, no raw control characters,
    // valid escapes with paired surrogates. Leaves the reader after the closing quote.
    struct RawText {
        std::string_view bytes;
        bool escaped = false; // holds escapes: decode before use
        bool ascii = true;
    };

    JsonReader(const char* begin, const char* end)
        : m_begin(begin)
        , m_p(begin)
        , m_end(end) {}

    Value readDocument() {
        begin();
        Value v = readValue(0);
        finish();
        return v;
    }

private:
    void begin() {
        m_entries.clear(); // a text that failed may have left entries behind
        m_items.clear();
        if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xEF\xBB\xBF")
            m_p += 3; // a byte order mark is ignored
        skipWhitespace();
    }
    void finish() {
        skipWhitespace();
        if (m_p != m_end)
            fail("unexpected characters after the JSON value");
    }

    [[noreturn]] void fail(const char* what) const {
        throw WireError("malformed operation text at byte " + std::to_string(m_p - m_begin) + ": " + what);
    }

    void skipWhitespace() {
        if (m_p<m_end&& static_cast<unsigned char>(*m_p)> ' ')
            return;
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    void expectLiteral(std::string_view word) {
        if (std::size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            fail("invalid literal");
        m_p += word.size();
    }

    Value readValue(int depth) {
        if (m_p == m_end)
            fail("unexpected end of text");
        switch (*m_p) {
        case '{':
            return readObject(depth + 1);
        case '[':
            return readArray(depth + 1);
        case '"':
            return readString();
        case 't':
            expectLiteral("true");
            return true;
        case 'f':
            expectLiteral("false");
            return false;
        case 'n':
            expectLiteral("null");
            return nullptr;
        default:
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9'))
                return readNumber();
            fail("unexpected character");
        }
    }

    Value readObject(int depth) {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        ++m_p; // '{'
        skipWhitespace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return Map();
        }
        // Entries gather on a stack shared by all nesting levels, so each map allocates once, exactly.
        const std::size_t base = m_entries.size();
        for (;;) {
            skipWhitespace();
            if (m_p == m_end || *m_p != '"')
                fail("expected an object key");
            QString key = readString();
            skipWhitespace();
            if (m_p == m_end || *m_p != ':')
                fail("expected ':'");
            ++m_p;
            skipWhitespace();
            const bool firstEntry = m_entries.size() == base;
            Value value = readValue(depth);
            skipWhitespace();
            // The form this program writes, {"__t": [...]} or {"__s": [...]}, needs no map at all.
            if (firstEntry && m_p < m_end && *m_p == '}' && value.isList() && key.size() == 3 &&
                (equalsAscii(key, "__t") || equalsAscii(key, "__s"))) {
                ++m_p;
                if (key.at(2) == u't')
                    return Tup(std::move(*value.list()));
                return FSet(std::move(*value.list()));
            }
            m_entries.emplace_back(std::move(key), std::move(value));
            if (m_p == m_end)
                fail("unexpected end of text in an object");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                break;
            }
            fail("expected ',' or '}'");
        }
        const auto first = m_entries.begin() + std::ptrdiff_t(base);
        Value tagged = untag(first, m_entries.end());
        if (!tagged.isNull()) {
            m_entries.erase(first, m_entries.end());
            return tagged;
        }
        Map m;
        m.entries().assign(std::make_move_iterator(first), std::make_move_iterator(m_entries.end()));
        m_entries.erase(first, m_entries.end());
        dropDuplicateKeys(m);
        return m;
    }

    // A key given twice keeps its first position and its last value, as JSON readers commonly do.
    static void dropDuplicateKeys(Map& m) {
        auto& entries = m.entries();
        const std::size_t n = entries.size();
        if (n < 2)
            return;
        bool any = false;
        if (n <= 16) {
            for (std::size_t i = 1; i < n && !any; ++i)
                for (std::size_t j = 0; j < i && !any; ++j)
                    any = entries[i].first == entries[j].first;
        } else {
            QSet<QString> seen;
            seen.reserve(qsizetype(n));
            for (const auto& e : entries) {
                if (seen.contains(e.first)) {
                    any = true;
                    break;
                }
                seen.insert(e.first);
            }
        }
        if (!any)
            return;
        std::vector<Map::Entry> unique;
        QHash<QString, std::size_t> position;
        for (auto& e : entries) {
            const auto it = position.constFind(e.first);
            if (it != position.constEnd()) {
                unique[*it].second = std::move(e.second);
            } else {
                position.insert(e.first, unique.size());
                unique.push_back(std::move(e));
            }
        }
        entries = std::move(unique);
    }

    // A map with "__t" (or else "__s") holding a list is a Tup (an FSet); null otherwise.
    static Value untag(std::vector<Map::Entry>::iterator first, std::vector<Map::Entry>::iterator last) {
        for (const char16_t* tag : {u"__t", u"__s"}) {
            for (auto it = last; it != first;) {
                --it; // the last of repeated keys counts
                if (it->first != QStringView(tag, 3))
                    continue;
                if (List* items = it->second.list()) {
                    if (tag[2] == u't')
                        return Tup(std::move(*items));
                    return FSet(std::move(*items));
                }
                break;
            }
        }
        return Value();
    }

    Value readArray(int depth) {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        ++m_p; // '['
        skipWhitespace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return List();
        }
        const std::size_t base = m_items.size();
        for (;;) {
            skipWhitespace();
            Value item = readValue(depth);
            m_items.push_back(std::move(item));
            skipWhitespace();
            if (m_p == m_end)
                fail("unexpected end of text in a list");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                break;
            }
            fail("expected ',' or ']'");
        }
        const auto first = m_items.begin() + std::ptrdiff_t(base);
        List items(std::make_move_iterator(first), std::make_move_iterator(m_items.end()));
        m_items.erase(first, m_items.end());
        return items;
    }

    // Length of the valid UTF-8 sequence at p (2 to 4 bytes), 0 when it is not valid.
    static int utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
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

    int readHex4() {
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

    // Byte masks of eight bytes read at once: the high bit of a byte is set where the byte is '"'
    // (quotes) or where it is '\\', a control character or not ASCII (others). In each mask the
    // lowest flagged byte is exact; bytes above it may be flagged falsely.
    static void classify(std::uint64_t w, std::uint64_t& quotes, std::uint64_t& others) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        const std::uint64_t quote = w ^ (ones * '"');
        const std::uint64_t backslash = w ^ (ones * '\\');
        quotes = (quote - ones) & ~quote & highs;
        others = (((backslash - ones) & ~backslash) | (w - ones * 0x20) | w) & highs;
    }

    RawText scanString() {
        ++m_p; // '"'
        const char* const start = m_p;
        RawText t;
        // Eight bytes at a time while they are plain ASCII; byte by byte from anything else.
        while (m_end - m_p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, m_p, 8);
            std::uint64_t quotes = 0;
            std::uint64_t others = 0;
            classify(w, quotes, others);
            if ((quotes | others) == 0) {
                m_p += 8;
                continue;
            }
            const int quoteAt = quotes ? std::countr_zero(quotes) / 8 : 8;
            const int otherAt = others ? std::countr_zero(others) / 8 : 8;
            m_p += std::min(quoteAt, otherAt);
            if (quoteAt < otherAt) {
                t.bytes = std::string_view(start, std::size_t(m_p - start));
                ++m_p;
                return t;
            }
            break;
        }
        while (m_p < m_end) {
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

    void checkEscapedCodePoint() {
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

    QString readString() { return toQString(scanString()); }

    // The text of checked raw bytes.
    static QString toQString(const RawText& t) {
        if (t.escaped)
            return unescape(t.bytes);
        if (t.ascii) {
            if (const QString* known = kKnownTexts.find(t.bytes))
                return *known;
            if (RecentDeviceIds::looksLikeDeviceId(t.bytes))
                return recentDeviceIds().get(t.bytes);
            return QString::fromLatin1(t.bytes.data(), qsizetype(t.bytes.size()));
        }
        return QString::fromUtf8(t.bytes.data(), qsizetype(t.bytes.size()));
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return c - 'A' + 10;
    }

    // Decodes the escapes of checked raw bytes.
    static QString unescape(std::string_view raw) {
        QString out;
        out.reserve(qsizetype(raw.size()));
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c != '\\') {
                // A run of plain bytes: valid UTF-8, converted at once.
                std::size_t j = i;
                while (j < raw.size() && raw[j] != '\\')
                    ++j;
                out += QString::fromUtf8(raw.data() + i, qsizetype(j - i));
                i = j;
                continue;
            }
            const char e = raw[i + 1];
            i += 2;
            switch (e) {
            case 'b':
                out += QChar(u'\b');
                break;
            case 'f':
                out += QChar(u'\f');
                break;
            case 'n':
                out += QChar(u'\n');
                break;
            case 'r':
                out += QChar(u'\r');
                break;
            case 't':
                out += QChar(u'\t');
                break;
            case 'u': {
                const auto unit = [&raw](std::size_t at) {
                    return char16_t((hexValue(raw[at]) << 12) | (hexValue(raw[at + 1]) << 8) |
                                    (hexValue(raw[at + 2]) << 4) | hexValue(raw[at + 3]));
                };
                out += QChar(unit(i));
                i += 4;
                break;
            }
            default:
                out += QChar(char16_t(e));
                break; // '"', '\\', '/'
            }
        }
        return out;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    Value readNumber() {
        const char* const start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            fail("invalid number");
        // The digits as an integer mantissa, while it stays exact, and the decimal exponent.
        std::uint64_t mantissa = 0;
        int digits = 0;
        int exponent = 0;
        auto takeDigit = [&](bool fraction) {
            if (digits < 19) {
                mantissa = mantissa * 10 + std::uint64_t(*m_p - '0');
                if (mantissa != 0)
                    ++digits;
                if (fraction)
                    --exponent;
            } else if (!fraction) {
                ++exponent;
            }
            ++m_p;
        };
        bool isFloat = false;
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (m_p < m_end && isDigit(*m_p))
                takeDigit(false);
        }
        if (m_p < m_end && *m_p == '.') {
            isFloat = true;
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                fail("invalid number");
            while (m_p < m_end && isDigit(*m_p))
                takeDigit(true);
        }
        bool exact = digits < 19;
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
        if (!isFloat && exact)
            return negative ? -qint64(mantissa) : qint64(mantissa);
        // Exact mantissa and power of ten as doubles: one correctly rounded operation is exact.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (isFloat && exact && mantissa <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
            double d = double(mantissa);
            d = exponent < 0 ? d / kPowers[-exponent] : d * kPowers[exponent];
            return negative ? -d : d;
        }
        if (!isFloat) {
            qint64 i = 0;
            const auto res = std::from_chars(start, m_p, i);
            if (res.ec == std::errc() && res.ptr == m_p)
                return i;
            // Beyond the integer range: read as floating point.
        }
        double d = 0;
        const auto res = std::from_chars(start, m_p, d);
        if (res.ec == std::errc() && res.ptr == m_p)
            return d;
        // Out of range: overflow is an error, underflow gives zero or a subnormal number.
        const std::string text(start, m_p);
        d = strtod_l(text.c_str(), nullptr, cLocale());
        if (d == HUGE_VAL || d == -HUGE_VAL)
            fail("number out of range");
        return d;
    }

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
    std::vector<Map::Entry>& m_entries = scratchEntries();
    std::vector<Value>& m_items = scratchItems();
};

} // namespace

Value loadsValue(QByteArrayView utf8) {
    return JsonReader(utf8.data(), utf8.data() + utf8.size()).readDocument();
}

Op loadsOp(QByteArrayView utf8) {
    Value v = loadsValue(utf8);
    if (Map* m = v.map())
        return std::move(*m);
    throw WireError("malformed operation text: the top level is not a JSON object");
}

Op loadsOp(const QString& text) {
    return loadsOp(QByteArrayView(text.toUtf8()));
}

} // namespace synchro
