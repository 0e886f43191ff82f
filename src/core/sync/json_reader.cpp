#include "core/sync/wire.h"

#include <QHash>
#include <QSet>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include <locale.h>

namespace synchro {

namespace {

constexpr int kMaxDepth = 512;

// Texts that occur in nearly every operation (keys, kinds, entity types, line key parts). Reading
// one of them shares a static string instead of allocating a new one.
const std::unordered_map<std::string_view, QString>& knownTexts() {
#define K(s)                                                                                                 \
    { std::string_view(s), QStringLiteral(s) }
    static const std::unordered_map<std::string_view, QString> table{
        K(""),
        K("kind"),
        K("gid"),
        K("etype"),
        K("fields"),
        K("karta"),
        K("velkoobchod"),
        K("id_to"),
        K("linekey"),
        K("qty"),
        K("epoch"),
        K("snapshot"),
        K("origin"),
        K("ts"),
        K("opid"),
        K("__t"),
        K("__s"),
        K("pozn"),
        K("order"),
        K("karta.new"),
        K("karta.edit"),
        K("karta.delete"),
        K("pozn.new"),
        K("pozn.edit"),
        K("pozn.delete"),
        K("velkoobchod.new"),
        K("velkoobchod.edit"),
        K("velkoobchod.delete"),
        K("order.new"),
        K("order.delete"),
        K("order.header.set"),
        K("order.set_to"),
        K("line.set"),
        K("line.remove"),
        K("order.confirm"),
        K("order.open"),
        K("jmeno"),
        K("ico"),
        K("tel1"),
        K("tel2"),
        K("tel3"),
        K("fak_adr"),
        K("dod_adr"),
        K("vedouci"),
        K("poznamka"),
        K("flags"),
        K("time_upraveno"),
        K("time_zadano"),
        K("date_final"),
        K("stav"),
        K("date_zavozu"),
        K("sleva"),
        K("cena"),
        K("obch_zastupce"),
        K("time_navstevy"),
        K("priorita"),
        K("enabled"),
        K("mail"),
        K("marze"),
        K("output_flags"),
        K("tyden"),
        K("cat"),
        K("ost"),
        K("cislo"),
        K("obsah_baleni"),
        K("ks_ktn"),
    };
#undef K
    return table;
}

locale_t cLocale() {
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return loc;
}

// Recursive-descent reader of one JSON text into a Value, decoding the tagged Tup and FSet maps.
class Reader {
public:
    Reader(const char* begin, const char* end)
        : m_begin(begin)
        , m_p(begin)
        , m_end(end) {}

    Value readDocument() {
        if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xEF\xBB\xBF")
            m_p += 3; // a byte order mark is ignored
        skipWhitespace();
        Value v = readValue(0);
        skipWhitespace();
        if (m_p != m_end)
            fail("unexpected characters after the JSON value");
        return v;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw WireError("malformed operation text at byte " + std::to_string(m_p - m_begin) + ": " + what);
    }

    void skipWhitespace() {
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
        Map m;
        skipWhitespace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return m;
        }
        m.reserve(8);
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
            m.append(std::move(key), readValue(depth));
            skipWhitespace();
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
        dropDuplicateKeys(m);
        return untag(std::move(m));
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

    static Value untag(Map m) {
        if (Value* items = m.find(u"__t"); items && items->isList())
            return Tup(std::move(*items->list()));
        if (Value* items = m.find(u"__s"); items && items->isList())
            return FSet(std::move(*items->list()));
        return m;
    }

    Value readArray(int depth) {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        ++m_p; // '['
        List items;
        skipWhitespace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return items;
        }
        for (;;) {
            skipWhitespace();
            items.push_back(readValue(depth));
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
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                fail("invalid \\u escape");
        }
        m_p += 4;
        return v;
    }

    QString readString() {
        ++m_p; // '"'
        const char* const start = m_p;
        bool ascii = true;
        // Fast path: no escapes.
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const int len = utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_p),
                                               reinterpret_cast<const unsigned char*>(m_end));
            if (len == 0)
                fail("invalid UTF-8 in a text");
            ascii = false;
            m_p += len;
        }
        if (m_p == m_end)
            fail("unterminated text");
        if (*m_p == '"') {
            const std::string_view raw(start, std::size_t(m_p - start));
            ++m_p;
            if (ascii) {
                if (raw.size() <= 20) {
                    const auto& known = knownTexts();
                    if (const auto it = known.find(raw); it != known.end())
                        return it->second;
                }
                return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
            }
            return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        }
        if (static_cast<unsigned char>(*m_p) < 0x20)
            fail("control character in a text");
        // Slow path: unescape into a UTF-8 buffer.
        std::string buf(start, std::size_t(m_p - start));
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return QString::fromUtf8(buf.data(), qsizetype(buf.size()));
            }
            if (c < 0x20)
                fail("control character in a text");
            if (c == '\\') {
                ++m_p;
                if (m_p == m_end)
                    fail("unterminated text");
                const char e = *m_p++;
                switch (e) {
                case '"':
                    buf += '"';
                    break;
                case '\\':
                    buf += '\\';
                    break;
                case '/':
                    buf += '/';
                    break;
                case 'b':
                    buf += '\b';
                    break;
                case 'f':
                    buf += '\f';
                    break;
                case 'n':
                    buf += '\n';
                    break;
                case 'r':
                    buf += '\r';
                    break;
                case 't':
                    buf += '\t';
                    break;
                case 'u':
                    appendEscapedCodePoint(buf);
                    break;
                default:
                    --m_p;
                    fail("invalid escape");
                }
                continue;
            }
            if (c < 0x80) {
                buf += char(c);
                ++m_p;
                continue;
            }
            const int len = utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_p),
                                               reinterpret_cast<const unsigned char*>(m_end));
            if (len == 0)
                fail("invalid UTF-8 in a text");
            buf.append(m_p, std::size_t(len));
            m_p += len;
        }
        fail("unterminated text");
    }

    void appendEscapedCodePoint(std::string& buf) {
        char32_t cp = char32_t(readHex4());
        if (cp >= 0xdc00 && cp <= 0xdfff)
            fail("unpaired surrogate in a \\u escape");
        if (cp >= 0xd800 && cp <= 0xdbff) {
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                fail("unpaired surrogate in a \\u escape");
            m_p += 2;
            const char32_t low = char32_t(readHex4());
            if (low < 0xdc00 || low > 0xdfff)
                fail("unpaired surrogate in a \\u escape");
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
        }
        if (cp < 0x80) {
            buf += char(cp);
        } else if (cp < 0x800) {
            buf += char(0xc0 | (cp >> 6));
            buf += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            buf += char(0xe0 | (cp >> 12));
            buf += char(0x80 | ((cp >> 6) & 0x3f));
            buf += char(0x80 | (cp & 0x3f));
        } else {
            buf += char(0xf0 | (cp >> 18));
            buf += char(0x80 | ((cp >> 12) & 0x3f));
            buf += char(0x80 | ((cp >> 6) & 0x3f));
            buf += char(0x80 | (cp & 0x3f));
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    Value readNumber() {
        const char* const start = m_p;
        bool isFloat = false;
        if (*m_p == '-')
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            fail("invalid number");
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && *m_p == '.') {
            isFloat = true;
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                fail("invalid number");
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            isFloat = true;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                fail("invalid number");
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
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
        errno = 0;
        d = strtod_l(text.c_str(), nullptr, cLocale());
        if (d == HUGE_VAL || d == -HUGE_VAL)
            fail("number out of range");
        return d;
    }

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
};

} // namespace

Value loadsValue(QByteArrayView utf8) {
    return Reader(utf8.data(), utf8.data() + utf8.size()).readDocument();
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
