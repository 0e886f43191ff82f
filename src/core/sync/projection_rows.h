#pragma once

#include "core/oplog/entity_tables.h"
#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"

#include <QString>
#include <QStringList>

#include <optional>

// Rows and statements of the user tables as the projection writes them from materialised entities,
// all taken from the entity descriptions (core/oplog/entity_tables.h).
namespace synchro::projection {

enum class Conflict { Abort, Replace, Ignore };

// The columns of a projected row, in this order: the key, the references, an order's catalogue
// and state, the fields, and the guard's time last (see insertGuarded).
QStringList rowColumns(const EntityTable& table);
// The statements are made once per table.
const QString& insertSql(const EntityTable& table, Conflict rule = Conflict::Abort);
// Updates the row whose key is the first value with the other values, in the order of insertSql.
// Written in place, a parent row keeps its key, so SQLite need not look for rows that refer to it.
const QString& updateSql(const EntityTable& table);
const QString& deleteSql(const EntityTable& table); // the row with the key bound first
const QString& existsSql(const EntityTable& table); // one row, 1, when a row has the key bound first

// An operation value as an SQL value: booleans as 0/1, Tup, FSet, maps and lists as JSON text.
data::SqlValue sqlValue(const Value& v);

// The value of `field`'s column in the entity's row.
data::SqlValue columnValue(const EntityField& field, const MaterialisedEntity& m);

// The reference register that `ref` names: the card or the wholesaler.
const Value& referenceOf(const MaterialisedEntity& m, const EntityRef& ref);
Value& referenceOf(MaterialisedEntity& m, const EntityRef& ref);
// The gid a reference register holds, when it holds a text.
std::optional<QString> refGid(const Value& ref);

// The row of rowColumns(table) for the entity under `key`; `refKeys` holds the local keys of the
// table's references in their order (NULL for none).
db::Params projectedRow(const EntityTable& table, qint64 key, const std::vector<data::SqlValue>& refKeys,
                        const MaterialisedEntity& m);

// An order is written only with a catalogue and a card.
bool orderHasRow(const MaterialisedEntity& m);

// The built-in wholesalers: "Vlastní závoz" (0) and "Morvane" (1).
std::optional<qint64> builtInVelkoobchodKey(const QString& name);
MaterialisedEntity builtInVelkoobchod(qint64 key);

// The text a wholesaler's name column will hold (a missing name is the empty text); wholesalers are
// merged by it, as the column is unique.
QString velkoobchodName(const MaterialisedEntity& m);

// A line key: Tup("cat", id) gives the catalogue product id; Tup("ost", parts) is a custom product.
// Any other key throws TypeError.
std::optional<qint64> catalogueProductId(const Value& lineKey);
// A custom product's row: its key, then the columns of its parts.
db::Params customProductRow(qint64 key, const Value& lineKey);
const QString& insertProductSql();
// The key of a stored custom product with the parts bound in order (NULL equal to NULL).
const QString& findProductSql();
// A goods line: product key, order key, quantity.
const QString& insertLineSql();

// Hashes values consistently with deepEq, for line keys.
struct ValueHash {
    std::size_t operator()(const Value& v) const { return hashOf(v); }
};

// SQLite's report of a violated uniqueness constraint.
bool isUniqueViolation(const std::exception& e);

// Runs `write` (an insert or update) with `row`, whose last value is the guard's time, adding 0.001 s
// to the time after every uniqueness violation, at most 1,000 attempts; then throws
// std::runtime_error "coalesce guard exhausted for <table> <key>". Returns the number of rows written.
int insertGuarded(db::Statement& write, db::Params row, const QString& table);

} // namespace synchro::projection
