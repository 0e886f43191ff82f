#pragma once

#include <QCoroTask>

namespace engine {

// Sends the error journal of earlier runs as one bug report and empties it up to the last row sent;
// true when that happened. A failed upload keeps the journal; one that was not a connection failure
// is journaled itself. Database errors propagate.
QCoro::Task<bool> handleBugreport();

} // namespace engine
