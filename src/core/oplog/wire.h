#pragma once

#include "core/misc/error.h"
#include "core/oplog/value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json_fwd.hpp>

namespace synchro {

// A text that is not a readable operation, or a value that cannot be written as JSON.
class WireError : public misc::Error {
public:
    explicit WireError(const std::string& message)
        : misc::Error(misc::ErrorKind::Protocol, message) {}
};

// Tup -> {"__t": [items]}, FSet -> {"__s": [items sorted by their JSON text]}, maps and lists
// item by item; everything else unchanged.
nlohmann::ordered_json encodeValue(const Value& v);
// The inverse of encodeValue; a map with "__t" (or else "__s") holding a list becomes a Tup
// (an FSet), its other keys ignored. Never fails.
Value decodeValue(const nlohmann::ordered_json& j);

// The JSON text (UTF-8) of an operation or value: no whitespace, keys in map order, only '"', '\\'
// and control characters escaped, integers as digits, floating-point numbers in shortest
// round-trip form with ".0" for whole values. A NaN or infinite number throws WireError.
QByteArray dumpsOp(const Op& op);
QByteArray dumpsValue(const Value& v);

// Reads an operation from its JSON text (UTF-8). Accepts any standard JSON whose top level is an
// object; throws WireError naming the fault and its byte offset otherwise.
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
