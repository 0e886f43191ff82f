#pragma once

#include "core/data_models/row.h"
#include "core/sqlite/sql.h"

// Keys of new rows of the tables whose rows the operation log tracks by global identifier.
namespace db {

enum class TrackedTable { Karta, Poznamka, Objednavka };

// A key above every key of the table and every key ever bound to an identifier of its entity type,
// so that a new row never takes over the identity (and the history) of a deleted one.
qint64 freshKey(Sql& sql, TrackedTable table);

// The row with its key column set to freshKey; for rows of new records (key -1).
data::Row withFreshKey(Sql& sql, TrackedTable table, data::Row row);

} // namespace db
