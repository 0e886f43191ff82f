#pragma once

#include "core/oplog/json_scanner.h"
#include "core/oplog/value.h"

#include <vector>

namespace synchro::json {

// Reads values from the text at a scanner's cursor, decoding the tagged Tup and FSet maps: a map with
// "__t" (or else "__s") holding a list is a Tup (an FSet), its other keys ignored. A key given twice
// keeps its first position and its last value.
class ValueReader {
public:
    explicit ValueReader(Scanner& scanner);

    // The value at the cursor; depth as for Scanner::skipValue.
    Value read(int depth);

    // The text of checked raw bytes; texts that recur in operations are shared, not allocated.
    static QString textOf(const RawText& t);

private:
    Value readObject(int depth);
    Value readList(int depth);
    bool readWritten(int depth, Value& out);
    bool readWrittenItems(int depth, std::vector<Value>& items);

    Scanner& m_scanner;
    // Entries and items gather on stacks shared by all nesting levels (and kept by the thread between
    // texts), so each map and list allocates once, exactly.
    std::vector<Map::Entry>& m_entries;
    std::vector<Value>& m_items;
};

} // namespace synchro::json
