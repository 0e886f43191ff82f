#pragma once

#include "ui/dialogs/dialogs.h"

#include <QCoroTask>
#include <QDate>
#include <optional>

namespace ui {

// The date picker: a Czech month grid from Monday, offering the days from `first` to `last`, opened
// on `initial` (kept within them). Ends with the picked day, or nothing when it was cancelled.
QCoro::Task<std::optional<QDate>> dialogDate(Dialogs& dialogs, QDate first, QDate last, QDate initial);

} // namespace ui
