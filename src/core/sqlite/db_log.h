#pragma once

#include "core/misc/logging.h"

namespace db {

// The database: the file, its upgrades, the business data access, backup and swap.
TARVIK_LOGGING_CATEGORY(lcDb, "tarvik.db")

} // namespace db
