/*
 * Reads the written forms of epochs, line keys and snapshots straight from a json::Scanner and
 * appends their fingerprint forms, without building Values. Tagged Tups are written {"__t":[...]}
 * and sets {"__s":[...]}; each reader first tries the exact bytes this program writes, falls back
 * to a path that allows whitespace, and answers false on any other shape. LinekeyCache keeps keys
 * it has read, found by their raw text or small catalogue id, so that a repeated key appends its
 * stored form. readSnapshotItems walks a snapshot once and hands each part's form to a visitor:
 * readSnapshotDigest sums them into a ContentDigest, and matchSnapshot checks them off against
 * ContentItems.
 */
#include "core/oplog/written_forms.h"

#include "core/oplog/canon.h"
#include "core/oplog/fingerprint.h"
#include "core/oplog/known_texts.h"
#include "core/oplog/utf8_text.h"

#include <cstring>

namespace synchro::written {

namespace {

using fingerprint::Tag;

// taggedStart when the text is not spelled as this program writes it.
bool taggedStartSpaced(json::Scanner& s, std::string_view tag) {
    if (!s.skip('{'))
        return false;
    s.skipWhitespace();
    if (!s.at('"'))
        return false;
    const json::RawText key = s.scanString();
    // A key written with escapes is refused even when it decodes to the tag.
    if (key.escaped || key.bytes != tag || !s.skip(':') || !s.skip('['))
        return false;
    s.skipWhitespace();
    return true;
}
// Skips {"<tag>":[ and the whitespace after it; false when the text is not that. Inlined, so that the
// written spelling is compared with the tag's bytes as constants.
[[gnu::always_inline]] inline bool taggedStart(json::Scanner& s, std::string_view tag) {
    const char* p = s.cursor();
    // Five bytes around the tag: '{' and '"' before it, then '"', ':' and '['; for "__t" that is 8
    // bytes, with p + 5 the start of the closing three.
    const std::size_t n = tag.size() + 5;
    if (s.available() >= n && p[0] == '{' && p[1] == '"' && std::string_view(p + 2, tag.size()) == tag &&
        std::string_view(p + n - 3, 3) == R"(":[)") {
        s.rewind(p + n);
        s.skipWhitespace();
        return true;
    }
    return taggedStartSpaced(s, tag);
}
bool taggedEnd(json::Scanner& s) {
    return s.skip(']') && s.skip('}');
}

char* putNumber(char* d, const json::Number& n) {
    return n.isInt ? fingerprint::putInteger(d, n.integer) : fingerprint::putNumber(d, n.real);
}

// A text without escapes, a number, a boolean or null, as a cell borrowing the text's bytes.
bool readScalar(json::Scanner& s, Cell& out) {
    s.skipWhitespace();
    switch (s.valueStart()) {
    case '"': {
        const json::RawText t = s.scanString();
        // An unescaped text stays a view of the scanned bytes; an escaped one is decoded into a
        // cell that owns its UTF-8.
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
        // Any other start, such as '[' or '{', is a nested value and not a scalar.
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
    // Numbers: a cell that converts to an integer is fingerprinted as one, otherwise as a double.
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
    // A known text gives the shared QString from knownText; others are decoded with a leading byte
    // order mark kept.
    if (const QString* known = knownText(bytes))
        return *known;
    return textOfUtf8(bytes);
}

// Whether canonLinekey keeps the part of this name a text (null becomes ""), or else makes an empty
// text null; asked of canonLinekey itself once per name and thread.
bool isTextPart(const QString& name) {
    // Each thread keeps its own list, so no lock is needed; lookups are linear over the names seen
    // so far.
    thread_local std::vector<std::pair<QString, bool>> answers;
    for (const auto& [n, text] : answers)
        if (n == name)
            return text;
    // Builds a custom key with one part holding null and reads back that part's value: items[1] is
    // the parts Tup, its items[0] the part, and that part's items[1] the value canonLinekey made
    // of null.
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
    // Null and "" are brought to one spelling for the name, so both give the same cell and the
    // same form.
    if (value.isNull() || value.isEmptyText())
        value = isTextPart(part.first) ? Cell::emptyText() : Cell();
    part.second = std::move(value);
    return true;
}

} // namespace

bool readEpoch(json::Scanner& s, std::string& form, Cell& ts, std::string_view& origin) {
    // Expects {"__t":[number,"origin"]} with an unescaped origin.
    if (!taggedStart(s, "__t") || !json::Scanner::startsNumber(s.valueStart()))
        return false;
    const json::Number n = s.readNumber();
    // Steps over the comma only, leaving the quote for scanString.
    if (s.startsWith(R"(,")")) {
        s.rewind(s.cursor() + 1); // as this program writes it
    } else {
        if (!s.skip(','))
            return false;
        s.skipWhitespace();
        if (!s.at('"'))
            return false;
    }
    const json::RawText text = s.scanString();
    if (text.escaped)
        return false;
    // "]}" closes the Tup when written without spaces; otherwise taggedEnd allows whitespace.
    if (s.startsWith("]}"))
        s.rewind(s.cursor() + 2);
    else if (!taggedEnd(s))
        return false;
    // The Tup's count, the number and an ASCII origin in one growth of the form.
    const std::size_t at = form.size();
    // Sized for the count and the number, plus, for an ASCII origin, its count and two bytes per
    // character that putAsciiText fills; a non-ASCII origin is appended afterwards by
    // appendUtf8Text.
    form.resize(at + fingerprint::kCountSize + fingerprint::kNumberSize +
                (text.ascii ? fingerprint::kCountSize + 2 * text.bytes.size() : 0));
    char* d = fingerprint::putCount(form.data() + at, Tag::Tuple, 2);
    d = putNumber(d, n);
    if (text.ascii)
        fingerprint::putAsciiText(d, text.bytes);
    else
        fingerprint::appendUtf8Text(form, text.bytes);
    ts = n.isInt ? Cell::integer(n.integer) : Cell::real(n.real);
    // origin views the input bytes and is only good while they are.
    origin = text.bytes;
    return true;
}

bool readLinekey(json::Scanner& s, std::string& form, Linekey& key) {
    // Drops the Value that sharedValue cached for the key's previous content, as the key object is
    // reused.
    key.forgetValue();
    if (!taggedStart(s, "__t") || !s.at('"'))
        return false;
    const json::RawText kind = s.scanString();
    if (kind.escaped || !s.skip(','))
        return false;
    // The part of the other kind is emptied: it may view the bytes of a text read before, and the
    // caches copy the whole key.
    if (kind.bytes == "cat") {
        key.custom = false;
        key.parts.clear();
        if (!readScalar(s, key.catalogueId) || !taggedEnd(s))
            return false;
        // Form of a catalogue key: a Tuple count of 2, the text "cat", then the id's scalar form.
        fingerprint::appendCount(form, Tag::Tuple, 2);
        fingerprint::appendUtf8Text(form, "cat");
        appendScalar(form, key.catalogueId);
        return true;
    }
    if (kind.bytes != "ost")
        return false;
    key.custom = true;
    key.parts.clear();
    key.catalogueId = Cell();
    s.skipWhitespace();
    if (!taggedStart(s, "__t"))
        return false;
    // An empty part list, written {"__t":[]}, is allowed.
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
    // '}' closes the part list's Tup, then taggedEnd closes the outer key.
    if (!s.skip('}') || !taggedEnd(s))
        return false;
    // Form: count 2, "ost", the count of parts, then for each part count 2, its name and its
    // canonical value.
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
    if (s.startsWith(R"({"__t":["cat",)"))
        return readCatalogue(s, form);
    std::size_t prefixHash = 0;
    // Only custom keys with at least kPrefix bytes ahead are cached; their first kPrefix bytes are
    // hashed to pick a bucket, and each entry there is checked against its whole text.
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
    // A key shorter than kPrefix is returned uncached; m_key is overwritten by the next read that
    // misses the cache.
    if (!cacheable || text.size() < kPrefix)
        return &m_key;
    // Clearing bounds memory; pointers into the cache returned before then are no longer valid.
    if (m_custom.size() >= 1024)
        m_custom.clear(); // a log of that many custom products gains nothing from keeping them
    // The copy of the key owns the bytes of its texts.
    auto it = m_custom.emplace(prefixHash, Entry{std::string(text), form.substr(formAt), m_key});
    return &it->second.key;
}

namespace {

// The id of a key written {"__t":["cat",id]} with a small id in plain digits; -1 for any other text.
// Sets size to the key's bytes.
int smallCatalogueId(std::string_view rest, std::size_t& size) {
    // rest must begin with the prefix, as read has checked. Up to four digits, no leading zero,
    // then "]}" at once: {"__t":["cat",42]} gives 42 and size 14 + 2 + 2 = 18; 007, 12345 and 4.5
    // give -1.
    constexpr std::string_view prefix = R"({"__t":["cat",)";
    constexpr std::size_t maxDigits = 4;
    std::size_t at = prefix.size();
    int id = 0;
    while (at < rest.size() && at - prefix.size() < maxDigits && rest[at] >= '0' && rest[at] <= '9')
        id = id * 10 + (rest[at++] - '0');
    const std::size_t digits = at - prefix.size();
    if (digits == 0 || (digits > 1 && rest[prefix.size()] == '0') || rest.substr(at, 2) != "]}")
        return -1;
    size = at + 2;
    return id;
}

} // namespace

const Linekey* LinekeyCache::readCatalogue(json::Scanner& s, std::string& form) {
    const char* start = s.cursor();
    const std::string_view rest(start, s.available());
    // Most keys are found by their id, without hashing or comparing their text.
    std::size_t idSize = 0;
    const int id = smallCatalogueId(rest, idSize);
    // A hit needs a filled slot; the rewind skips the whole key by the size smallCatalogueId
    // found.
    if (id >= 0 && std::size_t(id) < m_byId.size() && m_byId[std::size_t(id)]) {
        const Known& known = *m_byId[std::size_t(id)];
        s.rewind(start + idSize);
        form += known.form;
        return &known.key;
    }
    // Other catalogue keys are looked up by their text up to the first '}'.
    const std::size_t close = rest.find('}');
    const std::string_view upToBrace = close == rest.npos ? std::string_view() : rest.substr(0, close + 1);
    if (auto it = m_catalogue.find(upToBrace); it != m_catalogue.end()) {
        s.rewind(start + upToBrace.size());
        form += it->second.form;
        return &it->second.key;
    }
    const std::size_t formAt = form.size();
    if (!readLinekey(s, form, m_key))
        return nullptr;
    const std::string_view text(start, std::size_t(s.cursor() - start));
    if (text != upToBrace)
        return &m_key; // a brace inside a text
    // Small ids go into m_byId, which is never cleared and holds at most 10000 slots since ids
    // have at most four digits; unique_ptr keeps each Known in place when the vector grows.
    if (id >= 0) {
        if (m_byId.size() <= std::size_t(id))
            m_byId.resize(std::size_t(id) + 1);
        m_byId[std::size_t(id)] = std::make_unique<Known>(Known{form.substr(formAt), m_key});
        return &m_byId[std::size_t(id)]->key;
    }
    // Other catalogue texts are bounded at 1024 entries, like the custom keys.
    if (m_catalogue.size() >= 1024)
        m_catalogue.clear();
    auto it = m_catalogue.emplace(std::string(text), Known{form.substr(formAt), m_key}).first;
    return &it->second.key;
}

std::shared_ptr<const Value> Linekey::sharedValue() const {
    // Built once per key content and kept in m_value; readLinekey's forgetValue drops it when the
    // key is reread.
    if (m_value)
        return m_value;
    if (!custom) {
        // tup("cat", id) or tup("ost", Tup of (name, value) pairs), the same shape isTextPart
        // builds for canonLinekey.
        m_value = std::make_shared<const Value>(tup(QStringLiteral("cat"), catalogueId.toValue()));
        return m_value;
    }
    Tup items;
    items.items.reserve(parts.size());
    for (const auto& [name, value] : parts)
        items.items.emplace_back(tup(name, value.toValue()));
    m_value = std::make_shared<const Value>(tup(QStringLiteral("ost"), std::move(items)));
    return m_value;
}

namespace {

enum class ReadEnd { Read, Stopped, NotWritten };

// Reads a snapshot in the form readSnapshotDigest takes, handing the fingerprints of its parts to
// visit: head(form) for the card and the wholesaler, then field(form) for each field pair that
// canonContent keeps (not a null or empty value) and line(form) for each line pair. A visit that
// answers false stops the reading.
template <typename Visit> ReadEnd readSnapshotItems(json::Scanner& s, LinekeyCache& keys, Visit& visit) {
    s.begin();
    // The snapshot is {"__t":[card,wholesaler,{"__s":[fields]},{"__s":[lines]}]}; anything else is
    // NotWritten.
    if (!taggedStart(s, "__t"))
        return ReadEnd::NotWritten;
    std::string form;
    Cell card;
    Cell wholesaler;
    if (!readScalar(s, card) || !s.skip(',') || !readScalar(s, wholesaler) || !s.skip(','))
        return ReadEnd::NotWritten;
    // The head form is the two scalars' forms in order, built before any set is read.
    appendScalar(form, card);
    appendScalar(form, wholesaler);
    if (!visit.head(form))
        return ReadEnd::Stopped;
    // Reads one set; take(form) visits an item that is kept.
    auto readSet = [&s, &form](auto&& readItem, auto&& take) {
        s.skipWhitespace();
        if (!taggedStart(s, "__s"))
            return ReadEnd::NotWritten;
        // An empty set {"__s":[]} reads with no visits.
        if (s.skip(']'))
            return s.skip('}') ? ReadEnd::Read : ReadEnd::NotWritten;
        for (;;) {
            s.skipWhitespace();
            // form is shared by every item and cleared before each, so take sees one item's form.
            form.clear();
            bool keep = true;
            if (!readItem(keep))
                return ReadEnd::NotWritten;
            // An item that is not kept is still parsed, so the scanner moves past it.
            if (keep && !take(form))
                return ReadEnd::Stopped;
            if (s.skip(','))
                continue;
            return s.skip(']') && s.skip('}') ? ReadEnd::Read : ReadEnd::NotWritten;
        }
    };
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
        // The count goes in before the key, since keys.read appends the key's form to form.
        fingerprint::appendCount(form, Tag::Tuple, 2);
        Cell qty;
        if (!keys.read(s, form) || !s.skip(',') || !readScalar(s, qty) || !taggedEnd(s))
            return false;
        appendScalar(form, qty);
        return true;
    };
    const ReadEnd fields = readSet(readField, [&visit](std::string_view f) { return visit.field(f); });
    if (fields != ReadEnd::Read)
        return fields;
    if (!s.skip(','))
        return ReadEnd::NotWritten;
    const ReadEnd lines = readSet(readLine, [&visit](std::string_view f) { return visit.line(f); });
    if (lines != ReadEnd::Read)
        return lines;
    if (!taggedEnd(s))
        return ReadEnd::NotWritten;
    s.skipWhitespace();
    // Bytes other than whitespace after the snapshot make it NotWritten.
    return s.atEnd() ? ReadEnd::Read : ReadEnd::NotWritten;
}

} // namespace

bool readSnapshotDigest(json::Scanner& s, ContentDigest& digest, LinekeyCache& keys) {
    // The head is one hash; fields and lines are sums of item hashes with counts, so their order
    // in the sets does not change the digest.
    struct Sums {
        ContentDigest& digest;
        bool head(std::string_view form) {
            digest.head = std::hash<std::string_view>{}(form);
            return true;
        }
        bool field(std::string_view form) {
            digest.fields += ContentDigest::itemHash(form);
            ++digest.fieldCount;
            return true;
        }
        bool line(std::string_view form) {
            digest.lines += ContentDigest::itemHash(form);
            ++digest.lineCount;
            return true;
        }
    } sums{digest};
    return readSnapshotItems(s, keys, sums) == ReadEnd::Read;
}

SnapshotMatch matchSnapshot(json::Scanner& s, LinekeyCache& keys, ContentItems& items) {
    struct Take {
        ContentItems& items;
        bool head(std::string_view form) const { return items.hasHead(form); }
        bool field(std::string_view form) const { return items.takeField(form); }
        bool line(std::string_view form) const { return items.takeLine(form); }
    } take{items};
    switch (readSnapshotItems(s, keys, take)) {
    case ReadEnd::Read:
        // Every part the snapshot holds was taken; Same also needs allTaken.
        return items.allTaken() ? SnapshotMatch::Same : SnapshotMatch::Different;
    case ReadEnd::Stopped:
        return SnapshotMatch::Different;
    // Unread when the text is not in the written shape, Different as soon as a part was not found.
    case ReadEnd::NotWritten:
        break;
    }
    return SnapshotMatch::Unread;
}

} // namespace synchro::written
