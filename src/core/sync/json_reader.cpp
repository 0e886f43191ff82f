/*
 * Parses UTF-8 JSON text into Values and operations through JsonReader, backed by per-thread
 * scratch buffers and one process-wide C numeric locale. loadsOp accepts only a top-level object;
 * any other top level throws WireError.
 */
#include "core/sync/json_reader.h"

namespace synchro {

namespace json {

const KnownTexts kKnownTexts;

RecentDeviceIds& recentDeviceIds() {
    // thread_local, so each thread that reads JSON gets its own instance and nothing is shared
    // between threads.
    thread_local RecentDeviceIds ids;
    return ids;
}

std::vector<Map::Entry>& scratchEntries() {
    thread_local std::vector<Map::Entry> entries;
    return entries;
}

std::vector<Value>& scratchItems() {
    thread_local std::vector<Value> items;
    return items;
}

// Made once per process on the first call and kept for the rest of its life.
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return loc;
}

} // namespace json

Value loadsValue(QByteArrayView utf8) {
    return json::JsonReader(utf8.data(), utf8.data() + utf8.size()).readDocument();
}

Op loadsOp(QByteArrayView utf8) {
    Value v = loadsValue(utf8);
    if (Map* m = v.map())
        return std::move(*m);
    throw WireError("malformed operation text: the top level is not a JSON object");
}

Op loadsOp(const QString& text) {
    return loadsOp(QByteArrayView(text.toUtf8()));
}

} // namespace synchro
