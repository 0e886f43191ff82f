/*
 * Reads the head of an operation text in one pass. It collects opid, gid, origin and kind as
 * texts, and ts as a number or as its written text. Linekey and snapshot are kept as their written
 * JSON, and every other value is skipped. A top level that is not an object throws through
 * throwNotAnObject, and so does a "__t" or "__s" key holding a list.
 */
#include "core/oplog/op_head.h"

#include "core/oplog/json_scanner.h"
#include "core/oplog/op_envelope.h"

#include <string>

namespace synchro {

namespace {

// A text's bytes: borrowed from the operation text, or its escapes decoded.
QByteArray bytesOf(const json::RawText& t) {
    // fromRawData does not copy, so this result points into the operation text and must not
    // outlive it.
    if (!t.escaped)
        return QByteArray::fromRawData(t.bytes.data(), qsizetype(t.bytes.size()));
    // Escaped text is decoded into an owned copy.
    std::string decoded;
    json::Scanner::unescapeUtf8(t.bytes, decoded);
    return QByteArray(decoded.data(), qsizetype(decoded.size()));
}

// The value at the cursor as a text, or none after skipping another value.
std::optional<QByteArray> textAt(json::Scanner& s) {
    // Skipping keeps the scanner in step with the entries. A repeated key whose value is not a
    // text resets the field to none.
    if (s.valueStart() != '"') {
        s.skipValue(1);
        return std::nullopt;
    }
    return bytesOf(s.scanString());
}

} // namespace

OpHead readOpHead(QByteArrayView utf8) {
    json::Scanner s(utf8.data(), utf8.data() + utf8.size());
    s.begin();
    if (s.valueStart() != '{') {
        s.skipValue(0);
        s.finish();
        throwNotAnObject();
    }
    OpHead head;
    // Index 0 is "__t" and index 1 is "__s". A later non-list value for the same tag clears it.
    bool tagged[2] = {false, false}; // the last "__t" or "__s" holds a list: a tagged value
    std::string key;
    s.objectEntries(1, [&](const json::RawText& rawKey) {
        std::string_view name = rawKey.bytes;
        // The decoded key goes into a reused buffer so it can be matched against the table.
        if (rawKey.escaped) {
            key.clear();
            json::Scanner::unescapeUtf8(rawKey.bytes, key);
            name = key;
        }
        const OpKey part = opKeyOf(name);
        // Recorded before the value is read, so written() yields the raw bytes of the value just
        // skipped, as a view into utf8.
        const char* start = s.cursor();
        const auto written = [&] { return std::string_view(start, std::size_t(s.cursor() - start)); };
        switch (part) {
        case OpKey::Opid:
            head.opid = textAt(s);
            break;
        case OpKey::Gid:
            head.gid = textAt(s);
            break;
        case OpKey::Origin:
            head.origin = textAt(s);
            break;
        case OpKey::Kind:
            head.kind = textAt(s);
            break;
        case OpKey::Ts:
            // Both are cleared so a repeated "ts" leaves only the last one's outcome. A null
            // leaves both empty.
            head.ts.reset();
            head.tsText = {};
            if (json::Scanner::startsNumber(s.valueStart())) {
                const json::Number n = s.readNumber();
                head.ts = n.isInt ? double(n.integer) : n.real;
            } else if (s.skipValue(1) != json::Kind::Null) {
                head.tsText = written();
            }
            break;
        case OpKey::Linekey:
            s.skipValue(1);
            head.linekey = written();
            break;
        case OpKey::Snapshot:
            s.skipValue(1);
            head.snapshot = written();
            break;
        case OpKey::TupTag:
        case OpKey::FSetTag:
            tagged[part == OpKey::FSetTag] = s.skipValue(1) == json::Kind::List;
            break;
        default:
            s.skipValue(1);
            break;
        }
    });
    s.finish();
    // Checked only after the whole object, so a tag counts wherever it stands among the keys.
    if (tagged[0] || tagged[1])
        throwNotAnObject();
    return head;
}

} // namespace synchro
