#include "core/oplog/written_forms.h"

#include "core/oplog/canon.h"
#include "core/oplog/fingerprint.h"
#include "core/oplog/known_texts.h"
#include "core/oplog/utf8_text.h"

#include <cstring>

namespace synchro::written {

namespace {

using fingerprint::Tag;

// Skips {"<tag>":[ and the whitespace after it; false when the text is not that.
bool taggedStart(json::Scanner& s, std::string_view tag) {
    if (!s.skip('{'))
        return false;
    s.skipWhitespace();
    if (!s.at('"'))
        return false;
    const json::RawText key = s.scanString();
    if (key.escaped || key.bytes != tag || !s.skip(':') || !s.skip('['))
        return false;
    s.skipWhitespace();
    return true;
}
bool taggedEnd(json::Scanner& s) {
    return s.skip(']') && s.skip('}');
}

void appendNumber(std::string& form, const json::Number& n) {
    if (n.isInt)
        fingerprint::appendInteger(form, n.integer);
    else
        fingerprint::appendNumber(form, n.real);
}

// A text without escapes, a number, a boolean or null, as a cell borrowing the text's bytes.
bool readScalar(json::Scanner& s, Cell& out) {
    s.skipWhitespace();
    switch (s.valueStart()) {
    case '"': {
        const json::RawText t = s.scanString();
        if (!t.escaped) {
            out = Cell::borrowedText(t.bytes);
            return true;
        }
        std::string decoded;
        json::Scanner::unescapeUtf8(t.bytes, decoded);
        out = Cell::text(decoded);
        return true;
    }
    case 't':
    case 'f':
    case 'n':
        switch (s.readLiteral()) {
        case json::Scanner::Literal::True:
            out = Cell::boolean(true);
            break;
        case json::Scanner::Literal::False:
            out = Cell::boolean(false);
            break;
        case json::Scanner::Literal::Null:
            out = Cell();
            break;
        }
        return true;
    default: {
        if (!json::Scanner::startsNumber(s.valueStart()))
            return false;
        const json::Number n = s.readNumber();
        out = n.isInt ? Cell::integer(n.integer) : Cell::real(n.real);
        return true;
    }
    }
}

void appendScalar(std::string& form, const Cell& c) {
    switch (c.kind()) {
    case Cell::Kind::Null:
        form += char(Tag::Null);
        return;
    case Cell::Kind::Bool:
        form += char(c.isTrue() ? Tag::True : Tag::False);
        return;
    case Cell::Kind::Text:
        fingerprint::appendUtf8Text(form, c.utf8());
        return;
    default: {
        qint64 i = 0;
        double d = 0;
        if (c.toInteger(i))
            fingerprint::appendInteger(form, i);
        else if (c.toDouble(d))
            fingerprint::appendNumber(form, d);
    }
    }
}

QString textOf(std::string_view bytes) {
    if (const QString* known = knownText(bytes))
        return *known;
    return textOfUtf8(bytes);
}

// Whether canonLinekey keeps the part of this name a text (null becomes ""), or else makes an empty
// text null; asked of canonLinekey itself once per name and thread.
bool isTextPart(const QString& name) {
    thread_local std::vector<std::pair<QString, bool>> answers;
    for (const auto& [n, text] : answers)
        if (n == name)
            return text;
    const Value probe = canonLinekey(tup(QStringLiteral("ost"), tup(tup(name, nullptr))));
    const bool text = probe.tup()->items[1].tup()->items[0].tup()->items[1].isText();
    answers.emplace_back(name, text);
    return text;
}

// {"__t":["name",value]} with a text name, made canonical as canonLinekey does.
bool readPart(json::Scanner& s, std::pair<QString, Cell>& part) {
    if (!taggedStart(s, "__t") || !s.at('"'))
        return false;
    const json::RawText name = s.scanString();
    if (name.escaped || !s.skip(','))
        return false;
    Cell value;
    if (!readScalar(s, value) || !taggedEnd(s))
        return false;
    part.first = textOf(name.bytes);
    if (value.isNull() || value.isEmptyText())
        value = isTextPart(part.first) ? Cell::emptyText() : Cell();
    part.second = std::move(value);
    return true;
}

} // namespace

bool readEpoch(json::Scanner& s, std::string& form, Cell& ts, std::string_view& origin) {
    if (!taggedStart(s, "__t") || !json::Scanner::startsNumber(s.valueStart()))
        return false;
    const json::Number n = s.readNumber();
    if (!s.skip(','))
        return false;
    s.skipWhitespace();
    if (!s.at('"'))
        return false;
    const json::RawText text = s.scanString();
    if (text.escaped || !taggedEnd(s))
        return false;
    fingerprint::appendCount(form, Tag::Tuple, 2);
    appendNumber(form, n);
    fingerprint::appendUtf8Text(form, text.bytes);
    ts = n.isInt ? Cell::integer(n.integer) : Cell::real(n.real);
    origin = text.bytes;
    return true;
}

bool readLinekey(json::Scanner& s, std::string& form, Linekey& key) {
    key.forgetValue();
    if (!taggedStart(s, "__t") || !s.at('"'))
        return false;
    const json::RawText kind = s.scanString();
    if (kind.escaped || !s.skip(','))
        return false;
    if (kind.bytes == "cat") {
        key.custom = false;
        if (!readScalar(s, key.catalogueId) || !taggedEnd(s))
            return false;
        fingerprint::appendCount(form, Tag::Tuple, 2);
        fingerprint::appendUtf8Text(form, "cat");
        appendScalar(form, key.catalogueId);
        return true;
    }
    if (kind.bytes != "ost")
        return false;
    key.custom = true;
    key.parts.clear();
    s.skipWhitespace();
    if (!taggedStart(s, "__t"))
        return false;
    if (!s.skip(']')) {
        for (;;) {
            s.skipWhitespace();
            if (!readPart(s, key.parts.emplace_back()))
                return false;
            if (s.skip(','))
                continue;
            if (!s.skip(']'))
                return false;
            break;
        }
    }
    if (!s.skip('}') || !taggedEnd(s))
        return false;
    fingerprint::appendCount(form, Tag::Tuple, 2);
    fingerprint::appendUtf8Text(form, "ost");
    fingerprint::appendCount(form, Tag::Tuple, key.parts.size());
    for (const auto& [name, value] : key.parts) {
        fingerprint::appendCount(form, Tag::Tuple, 2);
        fingerprint::appendText(form, name);
        appendScalar(form, value);
    }
    return true;
}

const Linekey* LinekeyCache::read(json::Scanner& s, std::string& form) {
    const char* start = s.cursor();
    std::size_t prefixHash = 0;
    const bool cacheable = s.startsWith(R"({"__t":["ost",)") && s.available() >= kPrefix;
    if (cacheable) {
        prefixHash = std::hash<std::string_view>{}(std::string_view(start, kPrefix));
        for (auto [it, end] = m_custom.equal_range(prefixHash); it != end; ++it) {
            if (s.startsWith(it->second.text)) {
                s.rewind(start + it->second.text.size());
                form += it->second.form;
                return &it->second.key;
            }
        }
    }
    const std::size_t formAt = form.size();
    if (!readLinekey(s, form, m_key))
        return nullptr;
    const std::string_view text(start, std::size_t(s.cursor() - start));
    if (!cacheable || text.size() < kPrefix)
        return &m_key;
    if (m_custom.size() >= 1024)
        m_custom.clear(); // a log of that many custom products gains nothing from keeping them
    // The copy of the key owns the bytes of its texts.
    auto it = m_custom.emplace(prefixHash, Entry{std::string(text), form.substr(formAt), m_key});
    return &it->second.key;
}

Value Linekey::toValue() const {
    if (!m_value.isNull())
        return m_value;
    if (!custom) {
        m_value = tup(QStringLiteral("cat"), catalogueId.toValue());
        return m_value;
    }
    Tup items;
    items.items.reserve(parts.size());
    for (const auto& [name, value] : parts)
        items.items.emplace_back(tup(name, value.toValue()));
    m_value = tup(QStringLiteral("ost"), std::move(items));
    return m_value;
}

bool readSnapshotDigest(json::Scanner& s, ContentDigest& digest, LinekeyCache& keys, ContentItems* items,
                        const ContentItems* other) {
    s.begin();
    if (!taggedStart(s, "__t"))
        return false;
    std::string form;
    Cell card;
    Cell wholesaler;
    if (!readScalar(s, card) || !s.skip(',') || !readScalar(s, wholesaler) || !s.skip(','))
        return false;
    appendScalar(form, card);
    appendScalar(form, wholesaler);
    digest.head = std::hash<std::string>{}(form);
    if (other && !other->hasHead(form)) {
        // Unequal heads of equal hash would leave the rest to decide: count an item no snapshot has.
        digest.fieldCount = std::size_t(-1);
        return true;
    }
    if (items)
        items->setHead(form);
    // add: where the set's items go in items.
    auto readSet = [&s, &form, items](std::uint64_t& sum, std::size_t& count, auto add, auto&& readItem) {
        s.skipWhitespace();
        if (!taggedStart(s, "__s"))
            return false;
        if (s.skip(']'))
            return s.skip('}');
        for (;;) {
            s.skipWhitespace();
            form.clear();
            bool keep = true;
            if (!readItem(keep))
                return false;
            if (keep) {
                sum += ContentDigest::itemHash(form);
                ++count;
                if (items)
                    (items->*add)(form);
            }
            if (s.skip(','))
                continue;
            return s.skip(']') && s.skip('}');
        }
    };
    // A field pair with a null or empty value is left out, as canonContent does.
    auto readField = [&s, &form](bool& keep) {
        if (!taggedStart(s, "__t") || !s.at('"'))
            return false;
        const json::RawText name = s.scanString();
        Cell value;
        if (name.escaped || !s.skip(',') || !readScalar(s, value) || !taggedEnd(s))
            return false;
        keep = !value.isNull() && !value.isEmptyText();
        fingerprint::appendCount(form, Tag::Tuple, 2);
        fingerprint::appendUtf8Text(form, name.bytes);
        appendScalar(form, value);
        return true;
    };
    auto readLine = [&s, &form, &keys](bool&) {
        if (!taggedStart(s, "__t"))
            return false;
        fingerprint::appendCount(form, Tag::Tuple, 2);
        Cell qty;
        if (!keys.read(s, form) || !s.skip(',') || !readScalar(s, qty) || !taggedEnd(s))
            return false;
        appendScalar(form, qty);
        return true;
    };
    if (!readSet(digest.fields, digest.fieldCount, &ContentItems::addField, readField) || !s.skip(',') ||
        !readSet(digest.lines, digest.lineCount, &ContentItems::addLine, readLine) || !taggedEnd(s))
        return false;
    s.skipWhitespace();
    return s.atEnd();
}

} // namespace synchro::written
