#include "core/oplog/json_reader.h"

#include "core/oplog/known_texts.h"
#include "core/oplog/op_envelope.h"
#include "core/oplog/utf8_text.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace synchro {

namespace json {

namespace {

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

// A key given twice keeps its first position and its last value, as JSON readers commonly do.
void dropDuplicateKeys(Map& m) {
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
Value untag(std::vector<Map::Entry>::iterator first, std::vector<Map::Entry>::iterator last) {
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

} // namespace

ValueReader::ValueReader(Scanner& scanner)
    : m_scanner(scanner)
    , m_entries(scratchEntries())
    , m_items(scratchItems()) {}

Value ValueReader::read(int depth) {
    switch (m_scanner.valueStart()) {
    case '{': {
        const char* start = m_scanner.cursor();
        Value written;
        if (readWritten(depth, written))
            return written;
        m_scanner.rewind(start);
        return readObject(depth + 1);
    }
    case '[':
        return readList(depth + 1);
    case '"':
        return textOf(m_scanner.scanString());
    case 't':
    case 'f':
    case 'n':
        switch (m_scanner.readLiteral()) {
        case Scanner::Literal::True:
            return true;
        case Scanner::Literal::False:
            return false;
        case Scanner::Literal::Null:
            return nullptr;
        }
        return nullptr;
    default: {
        if (!Scanner::startsNumber(m_scanner.valueStart()))
            m_scanner.failUnexpected();
        const Number n = m_scanner.readNumber();
        if (n.isInt)
            return n.integer;
        return n.real;
    }
    }
}

// The value at the cursor when it is in the form this program writes nested values in: Tup and FSet
// values as {"__t": [...]} and {"__s": [...]}, lists, texts, numbers, booleans and null. False for
// anything else (a map), the cursor then somewhere inside the value. It reads what it reads as read
// would, so it fails where read would, with the same error.
bool ValueReader::readWritten(int depth, Value& out) {
    Scanner& s = m_scanner;
    switch (s.valueStart()) {
    case '{': {
        if (depth + 2 > kMaxDepth || !s.skip('{'))
            return false;
        s.skipWhitespace();
        if (!s.at('"'))
            return false;
        const RawText key = s.scanString();
        if (key.escaped || (key.bytes != "__t" && key.bytes != "__s") || !s.skip(':'))
            return false;
        s.skipWhitespace();
        std::vector<Value> items;
        if (!s.at('[') || !readWrittenItems(depth + 2, items) || !s.skip('}'))
            return false;
        if (key.bytes[2] == 't')
            out = Tup(std::move(items));
        else
            out = FSet(std::move(items));
        return true;
    }
    case '[': {
        std::vector<Value> items;
        if (depth + 1 > kMaxDepth || !readWrittenItems(depth + 1, items))
            return false;
        out = List(std::move(items));
        return true;
    }
    case '"':
        out = textOf(s.scanString());
        return true;
    case 't':
    case 'f':
    case 'n':
        switch (s.readLiteral()) {
        case Scanner::Literal::True:
            out = true;
            break;
        case Scanner::Literal::False:
            out = false;
            break;
        case Scanner::Literal::Null:
            out = nullptr;
            break;
        }
        return true;
    default: {
        if (!Scanner::startsNumber(s.valueStart()))
            return false;
        const Number n = s.readNumber();
        if (n.isInt)
            out = n.integer;
        else
            out = n.real;
        return true;
    }
    }
}

// At '[': the items of a list of the given depth, each in the written form.
bool ValueReader::readWrittenItems(int depth, std::vector<Value>& items) {
    Scanner& s = m_scanner;
    s.skip('[');
    if (s.skip(']'))
        return true;
    items.reserve(4);
    for (;;) {
        s.skipWhitespace();
        Value item;
        if (!readWritten(depth, item))
            return false;
        items.push_back(std::move(item));
        if (s.skip(','))
            continue;
        return s.skip(']');
    }
}

Value ValueReader::readObject(int depth) {
    const std::size_t base = m_entries.size();
    // The form this program writes, {"__t": [...]} or {"__s": [...]}, needs no map: the first entry
    // waits here until a second one comes.
    std::optional<Map::Entry> first;
    int count = 0;
    try {
        m_scanner.objectEntries(depth, [this, depth, &first, &count](const RawText& key) {
            QString name = textOf(key);
            Value value = read(depth);
            if (count++ == 0) {
                first.emplace(std::move(name), std::move(value));
                return;
            }
            if (first) {
                m_entries.push_back(std::move(*first));
                first.reset();
            }
            m_entries.emplace_back(std::move(name), std::move(value));
        });
    } catch (...) {
        m_entries.resize(base); // leaves nothing of a failed text for the next one
        throw;
    }
    if (first) {
        if (List* items = first->second.list(); items && first->first.size() == 3) {
            if (equalsAscii(first->first, "__t"))
                return Tup(std::move(*items));
            if (equalsAscii(first->first, "__s"))
                return FSet(std::move(*items));
        }
        Map m;
        m.entries().push_back(std::move(*first));
        return m;
    }
    if (m_entries.size() == base)
        return Map();
    const auto begin = m_entries.begin() + std::ptrdiff_t(base);
    Value tagged = untag(begin, m_entries.end());
    if (!tagged.isNull()) {
        m_entries.erase(begin, m_entries.end());
        return tagged;
    }
    Map m;
    m.entries().assign(std::make_move_iterator(begin), std::make_move_iterator(m_entries.end()));
    m_entries.erase(begin, m_entries.end());
    dropDuplicateKeys(m);
    return m;
}

Value ValueReader::readList(int depth) {
    const std::size_t base = m_items.size();
    try {
        m_scanner.listItems(depth, [this, depth] { m_items.push_back(read(depth)); });
    } catch (...) {
        m_items.resize(base);
        throw;
    }
    const auto first = m_items.begin() + std::ptrdiff_t(base);
    List items(std::make_move_iterator(first), std::make_move_iterator(m_items.end()));
    m_items.erase(first, m_items.end());
    return items;
}

QString ValueReader::textOf(const RawText& t) {
    if (t.escaped)
        return Scanner::unescape(t.bytes);
    if (t.ascii) {
        if (const QString* known = knownText(t.bytes))
            return *known;
        if (RecentDeviceIds::looksLikeDeviceId(t.bytes))
            return recentDeviceIds().get(t.bytes);
        return QString::fromLatin1(t.bytes.data(), qsizetype(t.bytes.size()));
    }
    return textOfUtf8(t.bytes);
}

} // namespace json

Value loadsValue(QByteArrayView utf8) {
    json::Scanner scanner(utf8.data(), utf8.data() + utf8.size());
    scanner.begin();
    Value v = json::ValueReader(scanner).read(0);
    scanner.finish();
    return v;
}

Op loadsOp(QByteArrayView utf8) {
    Value v = loadsValue(utf8);
    if (Map* m = v.map())
        return std::move(*m);
    throwNotAnObject();
}

void throwNotAnObject() {
    throw WireError("malformed operation text: the top level is not a JSON object");
}

Op loadsOp(const QString& text) {
    return loadsOp(QByteArrayView(text.toUtf8()));
}

} // namespace synchro
