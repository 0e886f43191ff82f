/*
 * Checks a pulled operation text against what the fold of the log needs, and returns the parts
 * stored with it. readOpHead parses the head, then each required field is checked in turn and the
 * first one missing raises its own TypeError. An order.confirm snapshot and a line.set line key
 * are also run through the canon functions, but their results are thrown away: those calls are
 * made only so that they throw on shapes the fold or the tables cannot hold. Only then are opid,
 * gid, origin and ts moved out of the head.
 */
#include "core/sync/pulled_text.h"

#include "core/misc/text.h"
#include "core/oplog/canon.h"
#include "core/oplog/op_head.h"
#include "core/oplog/type_error.h"
#include "core/oplog/wire.h"
#include "core/sync/projection_rows.h"

#include <QString>

#include <string>
#include <string_view>

namespace synchro {

namespace {

// Prefixes each message so that these faults read apart from those of readOpHead.
[[noreturn]] void wrongPart(const char* what) {
    throw TypeError(std::string("pulled operation: ") + what);
}

} // namespace

PulledText readPulledText(QByteArrayView utf8) {
    OpHead head = readOpHead(utf8);
    // A non-empty tsText means "ts" was present but not a number; it is quoted through
    // misc::leftText with a limit of 200 so that a long value stays readable in the message.
    if (!head.tsText.empty())
        throw TypeError(QStringLiteral("\"ts\" is not a number: %1")
                            .arg(misc::leftText(
                                QString::fromUtf8(head.tsText.data(), qsizetype(head.tsText.size())), 200))
                            .toStdString());
    if (!head.ts)
        wrongPart("\"ts\" is missing or null");
    if (!head.gid)
        wrongPart("\"gid\" is missing or not a text");
    if (!head.origin)
        wrongPart("\"origin\" is missing or not a text");
    if (!head.kind)
        wrongPart("\"kind\" is missing or not a text");
    // An empty view, where the head found no such part, gives a null Value instead of being
    // parsed, so the canon check sees null.
    const auto valueOf = [](std::string_view json) {
        return json.empty() ? Value() : loadsValue(QByteArrayView(json.data(), qsizetype(json.size())));
    };
    if (*head.kind == "order.confirm")
        canonContent(valueOf(head.snapshot));
    // A present line is written into the tables under its key, which names a catalogue product or a
    // custom one.
    if (*head.kind == "line.set")
        projection::catalogueProductId(canonLinekey(valueOf(head.linekey)));

    // The head's optionals are dereferenced only after the checks above, so none of them is empty
    // here.
    PulledText out;
    out.opid = std::move(head.opid);
    out.gid = std::move(*head.gid);
    out.origin = std::move(*head.origin);
    out.ts = *head.ts;
    return out;
}

} // namespace synchro
