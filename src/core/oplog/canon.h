#pragma once

#include "core/oplog/entity_tables.h"
#include "core/oplog/value.h"

#include <QStringView>

namespace synchro {

struct MaterialisedEntity;

// Whether the entity type keeps this field as a text that is never null.
bool isTextField(QStringView etype, QStringView name);

// A text field turns null into ""; any other field turns "" into null. An absent etype is
// passed as an empty view.
Value canonField(QStringView etype, QStringView name, Value value);
void canonFieldInPlace(QStringView etype, QStringView name, Value& value);
// The same for a field of the given kind.
Value canonValue(FieldKind kind, Value value);

// A custom-product key Tup("ost", Tup(pairs...)) with null texts of "jmeno", "obsah_baleni" and
// "ks_ktn" made "" and "" of the other parts made null; any other key unchanged.
Value canonLinekey(Value key);

// A content snapshot Tup(karta, velkoobchod, FSet(field pairs), FSet(line pairs)) without the
// field pairs whose value is null or "", and with canonical line keys. Any value that is not a
// Tup of four items is returned unchanged; a third or fourth item that is not an FSet throws
// TypeError.
Value canonContent(Value snapshot);

// The content snapshot of a materialised order (or a map of the same shape): its card,
// wholesaler, fields except "obch_zastupce" and "time_navstevy", and lines.
Value contentOf(const MaterialisedEntity& m);

} // namespace synchro
