#pragma once

#include "core/oplog/value.h"

#include <nlohmann/json.hpp>

// The operation wire form through the library JSON reader and writer, as a reference for tests of
// the program's own reader and writer.
namespace reference {

// Tup -> {"__t": [items]}, FSet -> {"__s": [items sorted by their JSON text]}, maps and lists item by
// item; everything else unchanged.
nlohmann::ordered_json encodeValue(const synchro::Value& v);
// The inverse of encodeValue; a map with "__t" (or else "__s") holding a list becomes a Tup (an
// FSet), its other keys ignored. Never fails.
synchro::Value decodeValue(const nlohmann::ordered_json& j);

} // namespace reference
