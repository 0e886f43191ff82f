#pragma once

#include "core/misc/logging.h"

namespace engine {

// Synchronisation with the server: pull, push, onboarding, reprojection, bug reports.
TARVIK_LOGGING_CATEGORY(lcEngine, "tarvik.engine")

} // namespace engine
