#pragma once

#include "core/oplog/materialise.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace synchro {

// The live entities of the whole log and the seq of the last operation folded (0 for an empty log).
struct FoldResult {
    EntityMap entities;
    qint64 lastSeq = 0;
};

// Receives the seq of the last operation folded so far, on the main thread.
using FoldProgress = std::function<void(qint64 lastSeq)>;

// Folds and materialises the whole operation log off the main thread: the main thread reads the log
// page by page and hands each page to the fold thread (see FoldThread), one page in flight, then
// takes the materialised entities. When that thread cannot run, the fold runs in place on the main
// thread instead, yielding to the event loop every 2,000 operations and every 2,000 entities while it
// materialises. A text that does not read (WireError), an operation of the wrong shape (TypeError) or
// a database error fails the fold. Called on the main thread; `progress` is called after every page.
// workerStackSize: the fold thread's stack in bytes, 0 for the system's default.
QCoro::Task<FoldResult> foldAndMaterialise(std::shared_ptr<db::Database> database, FoldProgress progress,
                                           unsigned workerStackSize = 0);

} // namespace synchro
