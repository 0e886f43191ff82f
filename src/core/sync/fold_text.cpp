/*
 * Applies an operation straight from its JSON text, and only decodes what can change a register.
 * readParts scans the whole text once. It decodes the top-level parts, but field values are only
 * checked and kept as raw spans in a thread-local list that is reused between calls. Any shape it
 * does not handle sets unusual, and applyOpText then hands the text to loadsOp and applyOp
 * instead. For each kept field, writeField first checks the register's stamp, then compares a raw
 * text with the held text without decoding it, and decodes only a winning, changed value.
 */
#include "core/sync/canon.h"
#include "core/sync/fold.h"
#include "core/sync/json_reader.h"

#include <optional>

namespace synchro {

namespace {

using json::JsonReader;

// A field of the operation, checked but not yet decoded: most fields of an edit lose to a newer
// write or repeat the value their register holds, and are never decoded at all.
struct PendingField {
    QString name;
    JsonReader::Skipped value;
};

// The parts of an operation text the merge reads. Anything unusual (a repeated key, a tagged
// value where a map is expected) is left to the general path.
struct TextParts {
    // Each optional holds a decoded top-level value; finding a slot already filled marks the
    // operation unusual.
    std::optional<Value> kind, gid, etype, ts, origin, idTo, karta, velkoobchod, linekey, qty, epoch,
        snapshot;
    bool hasFields = false;
    // Points at the thread-local list, so it is only valid until the next readParts on the same
    // thread.
    std::vector<PendingField>* fields = nullptr;
    bool unusual = false;
};

// Each readParts clears this list, so the fields of one operation must be written before the next
// operation is read on the same thread. Reusing it keeps its capacity between operations.
std::vector<PendingField>& pendingFields() {
    thread_local std::vector<PendingField> fields;
    return fields;
}

// Keys are matched on their raw bytes; an escaped key takes the general path.
std::optional<Value>* slotFor(TextParts& p, std::string_view key) {
    // Branching on length first limits each key to a few comparisons; for example, a 3-byte key is
    // only compared with "gid" and "qty".
    switch (key.size()) {
    case 2:
        return key == "ts" ? &p.ts : nullptr;
    case 3:
        return key == "gid" ? &p.gid : key == "qty" ? &p.qty : nullptr;
    case 4:
        return key == "kind" ? &p.kind : nullptr;
    case 5:
        if (key == "etype")
            return &p.etype;
        if (key == "epoch")
            return &p.epoch;
        if (key == "karta")
            return &p.karta;
        return key == "id_to" ? &p.idTo : nullptr;
    case 6:
        return key == "origin" ? &p.origin : nullptr;
    case 7:
        return key == "linekey" ? &p.linekey : nullptr;
    case 8:
        return key == "snapshot" ? &p.snapshot : nullptr;
    case 11:
        return key == "velkoobchod" ? &p.velkoobchod : nullptr;
    default:
        return nullptr;
    }
}

// A fields map that holds either tag key is treated as unusual, so only the general path reads it.
bool isTag(const QString& key) {
    return equalsAscii(key, "__t") || equalsAscii(key, "__s");
}

void readFields(JsonReader& r, TextParts& p) {
    std::vector<PendingField>& fields = *p.fields;
    if (!r.enterObject())
        return;
    do {
        QString name = r.readKey();
        if (isTag(name))
            p.unusual = true;
        // Each new name is checked against every earlier one, and a repeated field name sends the
        // whole operation to the general path.
        for (const PendingField& f : fields)
            if (sameText(f.name, name))
                p.unusual = true;
        fields.push_back(PendingField{std::move(name), r.skipEntryValue()});
    } while (r.nextEntry());
}

// Reads the whole text (so a malformed one fails before anything changes).
TextParts readParts(JsonReader& r) {
    TextParts p;
    p.fields = &pendingFields();
    p.fields->clear();
    r.begin();
    // A top level that is not an object goes to the general path, which raises the error.
    if (r.peek() != '{') {
        p.unusual = true;
        return p;
    }
    // When enterObject finds no entries, finish checks the rest of the text. The missing gid then
    // raises TypeError in applyOpText.
    if (!r.enterObject()) {
        r.finish();
        return p;
    }
    do {
        const JsonReader::RawText raw = r.readRawKey();
        const std::string_view key = raw.bytes;
        // An escaped key cannot be matched on its raw bytes, so it is left to the general path, as
        // are tag keys.
        if (raw.escaped || key == "__t" || key == "__s") {
            p.unusual = true;
        } else if (std::optional<Value>* slot = slotFor(p, key)) {
            if (*slot)
                p.unusual = true;
            *slot = r.readEntryValue();
        } else if (key == "fields") {
            if (p.hasFields || r.peek() != '{') {
                p.unusual = true;
                r.skipEntryValue();
            } else {
                p.hasFields = true;
                readFields(r, p);
            }
        } else {
            r.skipEntryValue();
        }
    } while (!p.unusual && r.nextEntry());
    if (!p.unusual)
        r.finish();
    return p;
}

// Whether a checked text equals the register's text, compared without decoding it.
bool holdsText(const Lww& reg, const JsonReader::RawText& raw) {
    const QString* held = reg.value().text();
    // An escaped raw text is reported as different, which makes writeField decode it instead.
    if (!held || raw.escaped)
        return false;
    const char16_t* h = reinterpret_cast<const char16_t*>(held->utf16());
    const qsizetype n = held->size();
    // In an ASCII text each byte is one UTF-16 unit, so the lengths must match exactly before the
    // units are compared.
    if (raw.ascii) {
        if (qsizetype(raw.bytes.size()) != n)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (h[i] != char16_t(static_cast<unsigned char>(raw.bytes[std::size_t(i)])))
                return false;
        return true;
    }
    // Valid UTF-8 (checked by the reader), decoded unit by unit.
    qsizetype at = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(raw.bytes.data());
    const auto* const end = p + raw.bytes.size();
    while (p < end) {
        // For example, the bytes E2 82 AC: the lead byte is at least 0xe0, so it keeps 0x2 and
        // reads two more bytes, giving cp 0x20AC. That is then compared with a single unit.
        char32_t cp = *p;
        int more = 0;
        if (cp >= 0xf0) {
            cp &= 0x07;
            more = 3;
        } else if (cp >= 0xe0) {
            cp &= 0x0f;
            more = 2;
        } else if (cp >= 0xc0) {
            cp &= 0x1f;
            more = 1;
        }
        ++p;
        for (; more > 0; --more)
            cp = (cp << 6) | (*p++ & 0x3f);
        // A code point above the BMP must match a surrogate pair. For example, U+1F600 gives
        // 0xF600 after subtraction, and so the units 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            if (at + 2 > n || h[at] != char16_t(0xd800 + ((cp - 0x10000) >> 10)) ||
                h[at + 1] != char16_t(0xdc00 + ((cp - 0x10000) & 0x3ff)))
                return false;
            at += 2;
        } else {
            if (at >= n || h[at] != char16_t(cp))
                return false;
            ++at;
        }
    }
    // Requires the held text to be used up, so a held text that only starts with the raw text does
    // not match.
    return at == n;
}

void writeField(Lww& reg, QStringView etype, const PendingField& f, const QString& origin, double ts) {
    // An unset register accepts any write. For a set one, a write whose stamp is not greater
    // leaves both the value and the stamp alone.
    if (reg.isSet() && !stampGt(ts, origin, reg.ts(), reg.origin()))
        return; // an older write: nothing to decode
    const JsonReader::Skipped& v = f.value;
    // When the winning text equals the held one, writeSame only moves the stamp forward and the
    // value is never decoded.
    if (v.isText && !v.text.bytes.empty() && holdsText(reg, v.text)) {
        reg.writeSame(origin, ts);
        return;
    }
    Value value = JsonReader::decode(v);
    // Only a winning, changed value reaches this point; it is canonicalised for the entity's etype
    // before the write.
    canonFieldInPlace(etype, f.name, value);
    reg.write(std::move(value), origin, ts);
}

Value take(std::optional<Value>& v) {
    return v ? std::move(*v) : Value();
}

[[noreturn]] void typeError(const char* what) {
    throw TypeError(std::string("applyOp: ") + what);
}

} // namespace

void applyOpText(FoldState& state, QByteArrayView text) {
    JsonReader reader(text.data(), text.data() + text.size());
    TextParts p;
    try {
        p = readParts(reader);
    } catch (const WireError&) {
        // Any failed fast read also makes loadsOp read the text, so its error is the one thrown.
        p.unusual = true; // the general reader gives the error of record
    }
    if (p.unusual) {
        applyOp(state, loadsOp(text));
        return;
    }

    if (!p.gid || !p.gid->isText())
        typeError("the operation's \"gid\" is not a text");
    if (!p.origin || !p.origin->isText())
        typeError("the operation's \"origin\" is not a text");
    if (!p.kind || !p.kind->isText())
        typeError("the operation's \"kind\" is not a text");
    double ts = 0;
    if (!p.ts || !p.ts->toDouble(ts))
        typeError("the operation's \"ts\" is not a number");
    const QString& gid = *p.gid->text();
    const QString& origin = *p.origin->text();
    const QString& kind = *p.kind->text();
    const QString* opEtype = p.etype ? p.etype->text() : nullptr;

    Value snapshot;
    if (equalsAscii(kind, "order.confirm"))
        snapshot = canonContent(take(p.snapshot));

    Ent* ent = state.findOrInsert(gid).first;
    if (!ent->etype && opEtype)
        ent->etype = *opEtype;

    ent->deleted.write(kind.endsWith(QLatin1StringView(".delete")), origin, ts);
    if (equalsAscii(kind, "order.new") || equalsAscii(kind, "order.set_to"))
        ent->idTo.write(take(p.idTo), origin, ts);
    if (p.hasFields) {
        std::vector<PendingField>& fields = *p.fields;
        // The reserve is made only for an entity with no fields yet, sized for this operation's
        // fields.
        if (ent->fields.empty())
            ent->fields.reserve(fields.size());
        const QStringView etype = ent->etype ? QStringView(*ent->etype) : QStringView();
        std::size_t position = 0;
        for (const PendingField& f : fields)
            writeField(ent->field(f.name, position++), etype, f, origin, ts);
    }
    if (p.karta)
        ent->karta.write(std::move(*p.karta), origin, ts);
    if (p.velkoobchod)
        ent->velkoobchod.write(std::move(*p.velkoobchod), origin, ts);

    if (equalsAscii(kind, "line.set")) {
        LineReg& line = ent->line(tup(take(p.epoch), canonLinekey(take(p.linekey))));
        line.present.write(true, origin, ts);
        line.qty.write(take(p.qty), origin, ts);
    } else if (equalsAscii(kind, "line.remove")) {
        ent->line(tup(take(p.epoch), canonLinekey(take(p.linekey)))).present.write(false, origin, ts);
    } else if (equalsAscii(kind, "order.confirm")) {
        ent->confirmed.write(std::move(snapshot), origin, ts);
    } else if (equalsAscii(kind, "order.open")) {
        ent->opened.write(true, origin, ts);
    }
}

} // namespace synchro
