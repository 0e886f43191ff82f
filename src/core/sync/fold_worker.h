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
// page by page and hands each page to the worker thread "tarvik_fold_worker", one page in flight,
// which answers with the materialised entities. When anything goes wrong with the worker, the fold
// runs again on the database thread instead; errors of that fold are passed on. Called on the main
// thread; `progress` is called after every page.
QCoro::Task<FoldResult> foldAndMaterialise(std::shared_ptr<db::Database> database, FoldProgress progress);

// The main thread's side of the worker protocol; throws on any failure of the worker.
QCoro::Task<FoldResult> _offIsolate(std::shared_ptr<db::Database> database, FoldProgress progress);

// Faults the worker can be made to show, for tests.
enum class FoldWorkerFault {
    None,
    CannotStart,       // starting the worker fails
    DiesOnFirstPage,   // the worker ends without answering the first page
    ClosesPort,        // the reply port closes when the first page arrives
    WrongFirstMessage, // the worker's first message is not its address
    WrongLastMessage,  // the worker answers the end of input with something other than the entities
};

struct FoldWorkerTestHook {
    FoldWorkerFault fault = FoldWorkerFault::None;
    // Called on the worker thread when it starts.
    std::function<void()> onWorkerStart;
};

// Installs a hook for the workers started from now on; a default hook removes it.
void setFoldWorkerTestHook(FoldWorkerTestHook hook);

} // namespace synchro
