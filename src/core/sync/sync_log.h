#pragma once

#include "core/misc/logging.h"

namespace synchro {

// The operation log in the database: store, recording, projection.
TARVIK_LOGGING_CATEGORY(lcSync, "tarvik.sync")

} // namespace synchro
