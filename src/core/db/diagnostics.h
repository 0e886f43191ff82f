#pragma once

#include "core/sqlite/sql.h"

namespace db {

// The small reads that describe an installation in a bug report.

// The file's schema version (PRAGMA user_version).
int schemaVersion(Sql& sql);
// The newest commission key, 0 without any.
qint64 lastOdmenaId(Sql& sql);

} // namespace db
