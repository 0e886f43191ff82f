#pragma once

#include "core/misc/logging.h"

namespace remote {

// The XML-RPC channel and its errors.
TARVIK_LOGGING_CATEGORY(lcRemote, "tarvik.remote")

} // namespace remote
