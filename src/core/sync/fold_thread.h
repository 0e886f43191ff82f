#pragma once

#include "core/oplog/materialise.h"

#include <QByteArrayList>
#include <QFuture>

#include <memory>
#include <stdexcept>

class QThread;

namespace synchro {

// The fold thread cannot run: it could not be started, or it ended without answering.
class FoldThreadUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The thread "tarvik_fold_worker", which folds pages of operation texts and materialises what it has
// folded. Requests reach it through a hand-off that holds one at a time; each answers through its
// future, which finishes when the work is done or holds the exception that ended it (WireError for a
// text that does not read, TypeError for an operation of the wrong shape). The fold state never
// leaves the thread.
class FoldThread {
public:
    // Starts the thread with a stack of stackSize bytes (0: the system's default); throws
    // FoldThreadUnavailable when the system refuses it.
    explicit FoldThread(unsigned stackSize = 0);
    // Ends the thread, waiting for it only while it is idle (a few milliseconds at most): a request
    // the thread has taken is still done and answered, requests not taken are dropped, and what the
    // thread still holds is freed there. A thread still busy is deleted on this thread once it has ended, or
    // waited for and deleted when the application ends, whichever comes first.
    ~FoldThread();
    FoldThread(const FoldThread&) = delete;
    FoldThread& operator=(const FoldThread&) = delete;

    // Folds one page. The caller waits for each answer before the next request.
    QFuture<void> fold(QByteArrayList texts);
    // Materialises everything folded, once, after the last page.
    QFuture<EntityMap> materialise();

private:
    class Handoff;
    std::shared_ptr<Handoff> m_handoff; // shared with the thread, which may outlive this object
    std::unique_ptr<QThread> m_thread;
};

} // namespace synchro
