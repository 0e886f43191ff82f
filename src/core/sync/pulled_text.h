#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace synchro {

// What storing a pulled operation text and checking it for conflicts read of it, as UTF-8.
struct PulledText {
    std::optional<QByteArray> opid; // none when "opid" is missing or not a text
    QByteArray gid;
    QByteArray origin;
    double ts = 0;
};

// Reads a pulled operation text as the ingest takes it: throws WireError when it is not a readable
// operation (the same faults, with the same messages, as loadsOp), TypeError when "ts" is present but
// not a number, and TypeError for what the fold of the log cannot take: "ts" missing or null, "gid",
// "origin" or "kind" missing or not a text, a confirmation whose snapshot is not of the shape
// canonContent needs; and a line.set whose line key names neither a catalogue product nor a custom
// one, which the tables cannot hold. The texts of the result may point into utf8, which must outlive
// it.
PulledText readPulledText(QByteArrayView utf8);

} // namespace synchro
