#pragma once

#include "core/misc/logging.h"

namespace data {

// Records read from rows.
TARVIK_LOGGING_CATEGORY(lcData, "tarvik.data")

} // namespace data
