#include "core/oplog/op_text_reader.h"

#include "core/oplog/bytes_map.h"
#include "core/oplog/fingerprint.h"
#include "core/oplog/json_reader.h"
#include "core/oplog/json_scanner.h"
#include "core/oplog/known_texts.h"
#include "core/oplog/op_envelope.h"
#include "core/oplog/op_parts.h"
#include "core/oplog/prefetch.h"
#include "core/oplog/utf8_text.h"
#include "core/oplog/written_forms.h"
#include "core/oplog/written_keys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace synchro {

namespace {

// The keys of an operation, as this program writes them, by their position in kEnvelopeKeys.
const json::KeyTable<std::uint8_t>& writtenOpKeys() {
    static const json::KeyTable<std::uint8_t> keys = [] {
        json::KeyTable<std::uint8_t> t;
        for (std::size_t i = 0; i < kEnvelopeKeyCount; ++i)
            t.add(kEnvelopeKeys[i].name, std::uint8_t(i));
        return t;
    }();
    return keys;
}

// A bit for each described key.
static_assert(kEnvelopeKeyCount <= 32);

} // namespace

class OpTextReader::Impl {
public:
    // Reads a text into the parts, which borrow its bytes, and checks them: every error of the text
    // comes from here. previous is the entity of the text read before, whose lists are loaded into
    // the cache meanwhile.
    void read(FoldState& state, QByteArrayView utf8, const Ent* previous) {
        m_parts.clear();
        m_state = &state;
        m_previous = previous;
        m_entity = nullptr;
        json::Scanner scanner(utf8.data(), utf8.data() + utf8.size());
        read(scanner);
        checkParts(m_parts);
        // The gid's slot has had the time of the text to arrive.
        if (m_parts.gidUtf8)
            m_entity = state.prefetchEntity(m_parts.gidHash);
    }
    // Applies the text read last, which fails no more.
    void applyRead(FoldState& state) { applyCheckedParts(state, m_parts); }
    // The entity of the text read last, when it was in the state and has been asked for.
    const Ent* entity() const { return m_entity; }

private:
    // The bytes of a checked text, its escapes decoded into buffer when it has any.
    static std::string_view bytesOf(const json::RawText& t, std::string& buffer) {
        if (!t.escaped)
            return t.bytes;
        buffer.clear();
        json::Scanner::unescapeUtf8(t.bytes, buffer);
        return buffer;
    }

    void read(json::Scanner& s) {
        s.begin();
        if (s.valueStart() != '{') {
            s.skipValue(0);
            s.finish();
            throwNotAnObject();
        }
        m_tags = 0;
        s.objectEntries(
            1,
            [&] {
                const std::uint8_t* index = writtenOpKeys().take(s);
                if (!index)
                    return false;
                s.skipWhitespace();
                readPart(s, *index);
                return true;
            },
            [&](const json::RawText& rawKey) { readPart(s, envelopeIndex(bytesOf(rawKey, m_key))); });
        s.finish();
        if (m_tags)
            throwNotAnObject();
    }

    // The part of the key at index in kEnvelopeKeys; any other index is a key the merge does not know.
    void readPart(json::Scanner& s, std::size_t index) {
        readPartAmong(s, index, std::make_index_sequence<kEnvelopeKeyCount>());
    }
    // The comparisons with each position compile to one jump table, each case reading the part of its
    // key with the key's kind and member pointer as constants.
    template <std::size_t... I>
    void readPartAmong(json::Scanner& s, std::size_t index, std::index_sequence<I...>) {
        if (!((index == I && (readPartOf<I>(s), true)) || ...))
            skipPart(s);
    }
    template <std::size_t I> void readPartOf(json::Scanner& s) {
        constexpr EnvelopeKey key = kEnvelopeKeys[I];
        if constexpr (key.kind == PartKind::Skipped) {
            skipPart(s);
        } else if constexpr (key.kind == PartKind::Tag) {
            constexpr std::uint32_t bit = std::uint32_t(1) << I;
            m_tags = s.skipValue(1) == json::Kind::List ? m_tags | bit : m_tags & ~bit;
        } else if constexpr (key.kind == PartKind::Text) {
            m_parts.*key.text = readKnownText(s, m_texts[I]);
        } else if constexpr (key.kind == PartKind::Gid) {
            readGid(s);
        } else if constexpr (key.kind == PartKind::Origin) {
            m_parts.origin = readOrigin(s);
        } else if constexpr (key.kind == PartKind::Ts) {
            readTs(s);
        } else if constexpr (key.kind == PartKind::Fields) {
            readFields(s);
        } else if constexpr (key.kind == PartKind::Cell) {
            m_parts.*key.cell = readCell(s, 1);
        } else if constexpr (key.kind == PartKind::PresentCell) {
            m_parts.*key.presentCell = readCell(s, 1);
        } else if constexpr (key.kind == PartKind::Linekey) {
            readLinekey(s);
        } else if constexpr (key.kind == PartKind::Epoch) {
            readEpoch(s);
        } else {
            static_assert(key.kind == PartKind::Snapshot);
            readSnapshot(s);
        }
        if constexpr (key.prefetchesPrevious)
            prefetchPrevious();
    }

    // Mostly a text ("opid"): scanned without the walk of nested values.
    static void skipPart(json::Scanner& s) {
        if (s.valueStart() == '"')
            s.scanString();
        else
            s.skipValue(1);
    }

    void readTs(json::Scanner& s) {
        m_parts.ts.reset();
        if (json::Scanner::startsNumber(s.valueStart())) {
            const json::Number n = s.readNumber();
            m_parts.ts = n.isInt ? double(n.integer) : n.real;
        } else {
            s.skipValue(1);
        }
    }

    // The parts of the line key: in the written form as their fingerprints and parts, else as values.
    void readEpoch(json::Scanner& s) {
        m_parts.epoch = Value();
        m_parts.epochForm.clear();
        const char* start = s.cursor();
        std::string_view origin;
        if (written::readEpoch(s, m_parts.epochForm, m_parts.epochTs, origin)) {
            m_parts.epochOrigin = &m_state->origin(origin).text;
            return;
        }
        m_parts.epochForm.clear();
        s.rewind(start);
        m_parts.epoch = json::ValueReader(s).read(1);
    }
    void readLinekey(json::Scanner& s) {
        m_parts.linekey = Value();
        m_parts.linekeyForm.clear();
        const char* start = s.cursor();
        m_parts.writtenLinekey = m_linekeys.read(s, m_parts.linekeyForm);
        if (m_parts.writtenLinekey)
            return;
        m_parts.linekeyForm.clear();
        s.rewind(start);
        m_parts.linekey = json::ValueReader(s).read(1);
    }

    // A snapshot: its text when it is a Tup of four items whose last two are FSets, all in the written
    // form ({"__t": [card, wholesaler, {"__s": [...]}, {"__s": [...]}]}), else its value.
    void readSnapshot(json::Scanner& s) {
        m_parts.snapshot = Value();
        m_parts.snapshotText = {};
        const char* start = s.cursor();
        if (isWrittenSnapshot(s)) {
            m_parts.snapshotText = std::string_view(start, std::size_t(s.cursor() - start));
            return;
        }
        s.rewind(start);
        m_parts.snapshot = json::ValueReader(s).read(1);
    }

    // At a value of depth 1; checks as reading it would.
    static bool isWrittenSnapshot(json::Scanner& s) {
        auto singleKey = [&s](std::string_view tag) {
            if (!s.skip('{'))
                return false;
            s.skipWhitespace();
            if (!s.at('"'))
                return false;
            const json::RawText key = s.scanString();
            if (key.escaped || key.bytes != tag || !s.skip(':'))
                return false;
            s.skipWhitespace();
            return s.at('[');
        };
        // The Tup's map is at depth 2, its list at 3, the items at 3, a set's map at 4 and its list at 5.
        if (!singleKey("__t"))
            return false;
        s.skip('[');
        if (s.skip(']'))
            return false;
        for (int item = 0; item < 4; ++item) {
            if (item > 0 && !s.skip(','))
                return false;
            s.skipWhitespace();
            if (item < 2) {
                s.skipValue(3);
            } else {
                if (!singleKey("__s"))
                    return false;
                s.skipValue(4);
                if (!s.skip('}'))
                    return false;
            }
        }
        return s.skip(']') && s.skip('}');
    }

    // A text that is usually one of the known ones (a kind, an entity type); nullptr for another value.
    const QString* readKnownText(json::Scanner& s, QString& buffer) {
        if (s.valueStart() != '"') {
            s.skipValue(1);
            return nullptr;
        }
        if (const QString* const* known = m_knownTexts.take(s))
            return *known;
        const json::RawText raw = s.scanString();
        const std::string_view bytes = bytesOf(raw, m_text);
        if (const QString* known = knownText(bytes)) {
            if (!raw.escaped)
                m_knownTexts.add(bytes, known);
            return known;
        }
        buffer = textOfUtf8(bytes);
        return &buffer;
    }

    // After a text's longest part, when the entity of the text before has had the time to arrive.
    void prefetchPrevious() {
        if (const Ent* previous = std::exchange(m_previous, nullptr)) {
            prefetchItems(previous->fields);
            prefetchItems(previous->lines);
        }
    }

    void readGid(json::Scanner& s) {
        m_parts.gidUtf8.reset();
        if (s.valueStart() != '"') {
            s.skipValue(1);
            return;
        }
        m_parts.gidUtf8 = bytesOf(s.scanString(), m_gid);
        // The rest of the text is read while the gid's slot comes into the cache.
        m_parts.gidHash = m_state->prefetchUtf8(*m_parts.gidUtf8);
    }

    const QString* readOrigin(json::Scanner& s) {
        if (s.valueStart() != '"') {
            s.skipValue(1);
            return nullptr;
        }
        return &m_state->origin(bytesOf(s.scanString(), m_text)).text;
    }

    // A value as a register holds it; a text without escapes borrows the bytes of the text being read.
    Cell readCell(json::Scanner& s, int depth) {
        switch (s.valueStart()) {
        case '"': {
            const json::RawText t = s.scanString();
            if (!t.escaped)
                return Cell::borrowedText(t.bytes);
            return Cell::text(bytesOf(t, m_text));
        }
        case 't':
        case 'f':
        case 'n':
            switch (s.readLiteral()) {
            case json::Scanner::Literal::True:
                return Cell::boolean(true);
            case json::Scanner::Literal::False:
                return Cell::boolean(false);
            case json::Scanner::Literal::Null:
                break;
            }
            return Cell();
        case '{':
        case '[':
            return Cell::of(json::ValueReader(s).read(depth));
        default: {
            if (!json::Scanner::startsNumber(s.valueStart()))
                s.failUnexpected();
            const json::Number n = s.readNumber();
            return n.isInt ? Cell::integer(n.integer) : Cell::real(n.real);
        }
        }
    }

    // The shared text of a field name; a known one is recognised by its bytes from then on.
    const QString& fieldName(const json::RawText& raw) {
        const std::string_view bytes = bytesOf(raw, m_text);
        if (const QString* known = knownText(bytes)) {
            if (!raw.escaped)
                m_fieldKeys.add(bytes, known);
            return *known;
        }
        auto it = m_names.find(bytes);
        if (it == m_names.end())
            it = m_names.emplace(std::string(bytes), textOfUtf8(bytes)).first;
        return it->second;
    }

    void readFields(json::Scanner& s) {
        m_parts.fields.clear();
        m_parts.fieldsIsMap = false;
        if (s.valueStart() != '{') {
            s.skipValue(1);
            return;
        }
        auto& fields = m_parts.fields;
        bool tagged[2] = {false, false};
        std::uint64_t seen = 0; // a bit for each name taken, by its data: most names are met once
        auto take = [&](const QString& name) {
            Cell value = readCell(s, 2);
            if (name.size() == 3 && (equalsAscii(name, "__t") || equalsAscii(name, "__s"))) {
                const Value* v = value.other();
                tagged[name.at(2) == u's'] = v && v->isList();
            }
            // A name given twice keeps its first position and its last value. Names are shared texts:
            // the same name has the same data.
            const std::uint64_t bit = std::uint64_t(1)
                                      << ((reinterpret_cast<std::uintptr_t>(name.constData()) *
                                           0x9e3779b97f4a7c15ULL) >>
                                          58);
            if (seen & bit) {
                for (auto& field : fields) {
                    if (field.first->constData() == name.constData()) {
                        field.second = std::move(value);
                        return;
                    }
                }
            }
            seen |= bit;
            fields.emplace_back(&name, std::move(value));
        };
        s.objectEntries(
            2,
            [&] {
                const QString* const* name = m_fieldKeys.take(s);
                if (!name)
                    return false;
                s.skipWhitespace();
                take(**name);
                return true;
            },
            [&](const json::RawText& rawName) { take(fieldName(rawName)); });
        m_parts.fieldsIsMap = !(tagged[0] || tagged[1]);
    }

    OpParts m_parts;
    FoldState* m_state = nullptr;    // of the text being read
    const Ent* m_previous = nullptr; // of the text read before
    const Ent* m_entity = nullptr;   // of this text
    std::uint32_t m_tags = 0;        // by position: the last of a Tag key holds a list, making a tagged value
    json::KeyTable<const QString*> m_fieldKeys; // known field names met
    json::KeyTable<const QString*> m_knownTexts{json::KeyTable<const QString*>::Of::Texts}; // kinds, etypes
    std::string m_gid;                  // a gid's decoded escapes
    QString m_texts[kEnvelopeKeyCount]; // by position: a kind or etype that is not a known text
    written::LinekeyCache m_linekeys;
    BytesMap<QString> m_names; // unknown field names
    std::string m_key;         // decoded keys
    std::string m_text;        // decoded texts
};

OpTextReader::OpTextReader()
    : m_impls{std::make_unique<Impl>(), std::make_unique<Impl>()} {}

OpTextReader::~OpTextReader() = default;

void OpTextReader::apply(FoldState& state, QByteArrayView utf8) {
    Impl& reader = *m_impls[0];
    reader.read(state, utf8, nullptr);
    reader.applyRead(state);
}

qsizetype OpTextReader::apply(FoldState& state, const QByteArrayList& texts, qsizetype from,
                              qsizetype count) {
    from = std::clamp<qsizetype>(from, 0, texts.size());
    const qsizetype end = from + std::clamp<qsizetype>(count, 0, texts.size() - from);
    Impl* pending = nullptr; // read, checked and not applied yet
    for (qsizetype i = from; i < end; ++i) {
        if (i + 1 < texts.size())
            prefetchBytes(texts[i + 1].constData(), std::size_t(texts[i + 1].size()));
        Impl& reading = *m_impls[i & 1];
        try {
            reading.read(state, texts[i], pending ? pending->entity() : nullptr);
        } catch (...) {
            if (pending)
                pending->applyRead(state); // the texts before a bad one are applied
            throw;
        }
        if (pending)
            pending->applyRead(state);
        pending = &reading;
    }
    if (pending)
        pending->applyRead(state);
    return end;
}

} // namespace synchro
