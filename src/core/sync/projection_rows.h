#pragma once

#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"

#include <QString>

#include <optional>

// Rows of the user tables as the projection writes them from materialised entities, shared by the
// full rebuild and the delta.
namespace synchro::projection {

// The etypes and the tables their rows go to.
inline const QString kKarta = QStringLiteral("karta");
inline const QString kOrder = QStringLiteral("order");
inline const QString kPozn = QStringLiteral("pozn");
inline const QString kVelkoobchod = QStringLiteral("velkoobchod");

// Statements with the columns in the order of the row builders below.
QString insertVelkoobchodSql(const char* conflictRule); // "REPLACE", "IGNORE" or ""
QString insertKartaSql(const char* conflictRule);
QString insertObjednavkaSql();
QString insertObjedZboziSql();
QString insertVyrobekSql();
QString insertPoznamkaSql();
// Updates of the row with the key of the first value, taking the same values as the inserts.
// Written in place, a parent row keeps its key, so SQLite need not look for rows that refer to it.
QString updateVelkoobchodSql();
QString updateKartaSql();
QString updateObjednavkaSql();

// An operation value as an SQL value: booleans as 0/1, Tup, FSet, maps and lists as JSON text.
data::SqlValue sqlValue(const Value& v);

// The built-in wholesalers: "Vlastní závoz" (0) and "Morvane" (1).
std::optional<qint64> builtInVelkoobchodKey(const QString& name);
db::Params builtInVelkoobchodRow(qint64 key);

// The text a wholesaler's `jmeno` column will hold (a missing name is the empty text); wholesalers
// are merged by it, as the column is unique.
QString velkoobchodName(const MaterialisedEntity& m);

db::Params velkoobchodRow(qint64 key, const MaterialisedEntity& m);
db::Params kartaRow(qint64 key, const MaterialisedEntity& m);
// Without the last column, `time_navstevy` (see orderTime).
db::Params objednavkaRow(qint64 key, data::SqlValue idKarty, data::SqlValue idVelkoobchod,
                         const MaterialisedEntity& m);
data::SqlValue orderTime(const MaterialisedEntity& m);
// Without the last column, `time_zadano` (see poznTime).
db::Params poznamkaRow(qint64 key, data::SqlValue idKarty, const MaterialisedEntity& m);
data::SqlValue poznTime(const MaterialisedEntity& m);

// An order is written only with a catalogue and a card.
bool orderHasRow(const MaterialisedEntity& m);

// The gid a reference register holds, when it holds a text.
std::optional<QString> refGid(const Value& ref);

// A line key: Tup("cat", id) gives the catalogue product id; Tup("ost", pairs) is a custom product.
// Any other key throws TypeError.
std::optional<qint64> catalogueProductId(const Value& lineKey);
// The `vyrobek` row of a custom product: key, cislo_vyrobku, jmeno, obsah_baleni, ks_ktn, cena.
db::Params customProductRow(qint64 key, const Value& lineKey);

// Hashes values consistently with deepEq, for line keys.
struct ValueHash {
    std::size_t operator()(const Value& v) const { return hashOf(v); }
};

// SQLite's report of a violated uniqueness constraint.
bool isUniqueViolation(const std::exception& e);

// Runs `write` (an insert or update) with `row` + time, adding 0.001 s to the time after every
// uniqueness violation, at most 1,000 attempts; then throws std::runtime_error "coalesce guard
// exhausted for <table> <key>". Returns the number of rows written.
int insertGuarded(db::Statement& write, db::Params row, data::SqlValue time, const QString& table);

} // namespace synchro::projection
