#include "core/sync/fold_thread.h"

#include "core/oplog/op_text_reader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QPromise>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <optional>
#include <utility>

namespace synchro {

namespace {

// What lives on the thread: the registers and the reader of the texts.
struct Folding {
    FoldState state;
    OpTextReader reader;
};

using Job = std::function<void(Folding&)>;

constexpr int kIdleEndMs = 20;

// Fold threads left to end on their own, each deleted once it has ended. Those still running when the
// application goes are waited for then: no thread outlives the application, and none is left
// undeleted. Used on the main thread only.
QList<QThread*>& endingThreads() {
    static QList<QThread*> threads;
    return threads;
}

void deleteEnded(QThread* thread) {
    if (endingThreads().removeOne(thread))
        delete thread; // waits for the last steps of the thread's end, if any
}

void waitForEndingThreads() {
    const QList<QThread*> threads = std::exchange(endingThreads(), {});
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
}

// Hands over a thread that is still busy; it is deleted when it ends or when the application goes.
void leaveToEnd(QThread* thread, QObject* application) {
    static const bool reaping = [] {
        qAddPostRoutine(waitForEndingThreads);
        return true;
    }();
    Q_UNUSED(reaping);
    endingThreads().append(thread);
    // Delivered with the application object as context, like every delivery to the main thread. The
    // thread may end between the connection and the check below, so both can ask for the deletion;
    // the list makes the second ask a no-op.
    QObject::connect(thread, &QThread::finished, application, [thread] { deleteEnded(thread); });
    if (thread->isFinished())
        deleteEnded(thread); // ended before the connection: its signal came and went
}

} // namespace

// One job at a time from the main thread to the worker: put waits while a job is waiting to be taken.
class FoldThread::Handoff {
public:
    void put(Job job) {
        QMutexLocker lock(&m_mutex);
        while (m_job && !m_closed)
            m_taken.wait(&m_mutex);
        if (m_closed)
            return;
        m_job = std::move(job);
        m_ready.wakeOne();
    }

    // The next job; none once the hand-off is closed.
    std::optional<Job> take() {
        QMutexLocker lock(&m_mutex);
        while (!m_job && !m_closed)
            m_ready.wait(&m_mutex);
        if (m_closed)
            return std::nullopt;
        std::optional<Job> job = std::exchange(m_job, std::nullopt);
        m_taken.wakeOne();
        return job;
    }

    // Ends the hand-off; a job not taken yet is dropped, its future cancelled.
    void close() {
        std::optional<Job> dropped;
        {
            QMutexLocker lock(&m_mutex);
            m_closed = true;
            dropped = std::exchange(m_job, std::nullopt);
            m_ready.wakeAll();
            m_taken.wakeAll();
        }
    }

private:
    QMutex m_mutex;
    QWaitCondition m_ready;
    QWaitCondition m_taken;
    std::optional<Job> m_job;
    bool m_closed = false;
};

FoldThread::FoldThread(unsigned stackSize)
    : m_handoff(std::make_shared<Handoff>()) {
    std::shared_ptr<Handoff> handoff = m_handoff;
    m_thread.reset(QThread::create([handoff] {
        Folding folding;
        while (std::optional<Job> job = handoff->take())
            (*job)(folding);
    }));
    m_thread->setObjectName(QStringLiteral("tarvik_fold_worker"));
    if (stackSize > 0)
        m_thread->setStackSize(stackSize);
    m_thread->start();
    if (!m_thread->isRunning())
        throw FoldThreadUnavailable("fold worker: cannot start the thread");
}

FoldThread::~FoldThread() {
    m_handoff->close();
    QObject* application = QCoreApplication::instance();
    if (!application) {
        m_thread->wait();
        return;
    }
    // An idle thread ends at once and goes with this object; one still inside a page or a
    // materialisation is left to end on its own.
    if (m_thread->wait(QDeadlineTimer(kIdleEndMs)))
        return;
    leaveToEnd(m_thread.release(), application);
}

QFuture<void> FoldThread::fold(QByteArrayList texts) {
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    m_handoff->put([promise, texts = std::move(texts)](Folding& folding) {
        try {
            folding.reader.apply(folding.state, texts);
        } catch (...) {
            folding.state = FoldState(); // nothing more is folded after a failure
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

QFuture<EntityMap> FoldThread::materialise() {
    auto promise = std::make_shared<QPromise<EntityMap>>();
    QFuture<EntityMap> future = promise->future();
    promise->start();
    m_handoff->put([promise](Folding& folding) {
        try {
            promise->addResult(materialiseStoreNow(std::move(folding.state)));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
        folding.state = FoldState(); // what is left of the registers goes after the answer
    });
    return future;
}

} // namespace synchro
