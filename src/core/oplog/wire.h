#pragma once

#include "core/misc/error.h"
#include "core/oplog/value.h"

#include <QByteArray>
#include <QByteArrayView>

namespace synchro {

// A text that is not a readable operation, or a value that cannot be written as JSON.
class WireError : public misc::Error {
public:
    explicit WireError(const std::string& message)
        : misc::Error(misc::ErrorKind::Protocol, message) {}
};

// The JSON text (UTF-8) of an operation or value: no whitespace, keys in map order, only '"', '\\'
// and control characters escaped, integers as digits, floating-point numbers in shortest
// round-trip form with ".0" for whole values. A NaN or infinite number throws WireError.
QByteArray dumpsOp(const Op& op);
QByteArray dumpsValue(const Value& v);

// Reads an operation from its JSON text (UTF-8). Accepts any standard JSON whose top level is an
// object; throws WireError naming the fault and its byte offset otherwise. A map with "__t" (or else
// "__s") holding a list is a Tup (an FSet), its other keys ignored; a key given twice keeps its first
// position and its last value.
Op loadsOp(QByteArrayView utf8);
inline Op loadsOp(const QByteArray& utf8) {
    return loadsOp(QByteArrayView(utf8));
}
inline Op loadsOp(const char* utf8) {
    return loadsOp(QByteArrayView(utf8));
}
Op loadsOp(const QString& text);
// Reads any JSON value with the same rules as loadsOp.
Value loadsValue(QByteArrayView utf8);

} // namespace synchro
