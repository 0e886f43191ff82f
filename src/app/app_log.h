#pragma once

#include "core/misc/logging.h"

namespace app {

// The holder, its synchronisation cycle, onboarding and version checks, the root error handler.
TARVIK_LOGGING_CATEGORY(lcApp, "tarvik.app")

} // namespace app
