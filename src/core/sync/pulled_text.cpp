#include "core/sync/pulled_text.h"

#include "core/misc/text.h"
#include "core/oplog/canon.h"
#include "core/oplog/json_scanner.h"
#include "core/oplog/op_parts.h"
#include "core/oplog/type_error.h"
#include "core/oplog/wire.h"
#include "core/sync/projection_rows.h"

#include <QString>

#include <string>
#include <string_view>

namespace synchro {

namespace {

[[noreturn]] void wrongPart(const char* what) {
    throw TypeError(std::string("pulled operation: ") + what);
}

// A text's bytes: borrowed from the operation text, or its escapes decoded.
QByteArray bytesOf(const json::RawText& t) {
    if (!t.escaped)
        return QByteArray::fromRawData(t.bytes.data(), qsizetype(t.bytes.size()));
    std::string decoded;
    json::Scanner::unescapeUtf8(t.bytes, decoded);
    return QByteArray(decoded.data(), qsizetype(decoded.size()));
}

// The value at the cursor as a text, or none after skipping another value.
std::optional<QByteArray> textAt(json::Scanner& s) {
    if (s.valueStart() != '"') {
        s.skipValue(1);
        return std::nullopt;
    }
    return bytesOf(s.scanString());
}

} // namespace

PulledText readPulledText(QByteArrayView utf8) {
    json::Scanner s(utf8.data(), utf8.data() + utf8.size());
    s.begin();
    if (s.valueStart() != '{') {
        s.skipValue(0);
        s.finish();
        throw WireError("malformed operation text: the top level is not a JSON object");
    }

    // A key given twice counts with its last value, as for every reader of operation texts.
    std::optional<QByteArray> opid, gid, origin, kind;
    double ts = 0;
    bool hasTs = false;
    std::string_view tsText;         // a "ts" that is not a number, as written
    std::string_view linekey;        // as written
    std::string_view snapshot;       // as written
    bool tagged[2] = {false, false}; // the last "__t" or "__s" holds a list: a tagged value
    std::string key;
    s.objectEntries(1, [&](const json::RawText& rawKey) {
        std::string_view name = rawKey.bytes;
        if (rawKey.escaped) {
            key.clear();
            json::Scanner::unescapeUtf8(rawKey.bytes, key);
            name = key;
        }
        const OpKey part = opKeyOf(name);
        const char* start = s.cursor();
        switch (part) {
        case OpKey::Opid:
            opid = textAt(s);
            break;
        case OpKey::Gid:
            gid = textAt(s);
            break;
        case OpKey::Origin:
            origin = textAt(s);
            break;
        case OpKey::Kind:
            kind = textAt(s);
            break;
        case OpKey::Ts:
            hasTs = false;
            tsText = {};
            if (json::Scanner::startsNumber(s.valueStart())) {
                const json::Number n = s.readNumber();
                ts = n.isInt ? double(n.integer) : n.real;
                hasTs = true;
            } else if (s.skipValue(1) != json::Kind::Null) {
                tsText = std::string_view(start, std::size_t(s.cursor() - start));
            }
            break;
        case OpKey::Linekey:
            s.skipValue(1);
            linekey = std::string_view(start, std::size_t(s.cursor() - start));
            break;
        case OpKey::Snapshot:
            s.skipValue(1);
            snapshot = std::string_view(start, std::size_t(s.cursor() - start));
            break;
        case OpKey::TupTag:
        case OpKey::FSetTag:
            tagged[part == OpKey::FSetTag] = s.skipValue(1) == json::Kind::List;
            break;
        default: // what storing does not read
            s.skipValue(1);
            break;
        }
    });
    s.finish();
    if (tagged[0] || tagged[1])
        throw WireError("malformed operation text: the top level is not a JSON object");

    if (!tsText.empty())
        throw TypeError(
            QStringLiteral("\"ts\" is not a number: %1")
                .arg(misc::leftText(QString::fromUtf8(tsText.data(), qsizetype(tsText.size())), 200))
                .toStdString());
    if (!hasTs)
        wrongPart("\"ts\" is missing or null");
    if (!gid)
        wrongPart("\"gid\" is missing or not a text");
    if (!origin)
        wrongPart("\"origin\" is missing or not a text");
    if (!kind)
        wrongPart("\"kind\" is missing or not a text");
    const auto valueOf = [](std::string_view json) {
        return json.empty() ? Value() : loadsValue(QByteArrayView(json.data(), qsizetype(json.size())));
    };
    if (*kind == "order.confirm")
        canonContent(valueOf(snapshot));
    // A present line is written into the tables under its key, which names a catalogue product or a
    // custom one.
    if (*kind == "line.set")
        projection::catalogueProductId(canonLinekey(valueOf(linekey)));

    PulledText out;
    out.opid = std::move(opid);
    out.gid = std::move(*gid);
    out.origin = std::move(*origin);
    out.ts = ts;
    return out;
}

} // namespace synchro
