#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string_view>

namespace synchro {

// The parts of an operation text that name and place it, read without decoding the rest: its
// identifiers and stamp as UTF-8, and the parts a store checks as written. A key given twice counts
// with its last value, as for every reader of operation texts. The texts may point into the text read.
struct OpHead {
    // Each none when missing or not a text.
    std::optional<QByteArray> opid;
    std::optional<QByteArray> gid;
    std::optional<QByteArray> origin;
    std::optional<QByteArray> kind;
    std::optional<double> ts; // none when missing, null or not a number
    std::string_view tsText;  // a "ts" that is neither a number nor null, as written
    std::string_view linekey; // as written; empty when missing
    std::string_view snapshot;
};

// Throws WireError when the text is not a readable operation: the same faults, with the same
// messages, as loadsOp.
OpHead readOpHead(QByteArrayView utf8);

} // namespace synchro
