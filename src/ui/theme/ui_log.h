#pragma once

#include "core/misc/logging.h"

namespace ui {

// The screens and the C++ behind them, the start-up; every feature of the screens links the theme.
TARVIK_LOGGING_CATEGORY(lcUi, "tarvik.ui")

} // namespace ui
