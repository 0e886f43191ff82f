#pragma once

#include "core/sync/progress.h"

#include <QCoroTask>

// The synchronisation engine: static operations on the program's database (DB).
class SyncEngine {
public:
    // Brings the tables up to the operation log: the delta when it is safe, else the full rebuild;
    // then refreshes the card search table and empties the data layer's caches. Errors of either
    // projection are passed on (the search table and caches stay as they were then).
    static QCoro::Task<void> reproject(synchro::Progress progress);
    // The tables lag the operation log.
    static QCoro::Task<bool> needsReproject();
};
