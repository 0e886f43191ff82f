#include "core/sync/fold_worker.h"

#include <QCoreApplication>

#include "core/oplog/type_error.h"
#include "core/oplog/wire.h"
#include "core/sqlite/database.h"
#include "core/sync/progress.h"
#include "core/sync/sync_store.h"

#include <QByteArrayList>
#include <QDebug>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <coroutine>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <variant>

namespace synchro {

namespace {

QMutex hookMutex;
FoldWorkerTestHook installedHook;

FoldWorkerTestHook currentHook() {
    QMutexLocker lock(&hookMutex);
    return installedHook;
}

class FoldWorker;

// Messages from the worker to the main thread.
struct WorkerEnded {};
struct WorkerAddress {
    FoldWorker* worker = nullptr;
};
using WorkerMessage = std::variant<WorkerEnded, WorkerAddress, bool, EntityMap, QString>;

// What the main thread receives its messages into. Shared with the queued deliveries, so a delivery
// that runs after the port is gone finds it closed.
struct PortState {
    std::deque<WorkerMessage> queue;
    bool closed = false;
    std::coroutine_handle<> waiter;

    void wake() {
        if (std::coroutine_handle<> h = std::exchange(waiter, nullptr))
            h.resume(); // last: the resumed coroutine may end and release the port
    }
};

// Posts messages to a port from any thread; they arrive on the port's thread in order.
class PortSender {
public:
    PortSender(std::shared_ptr<PortState> state, QObject* context)
        : m_state(std::move(state))
        , m_context(context) {}

    void send(WorkerMessage message) const {
        auto box = std::make_shared<WorkerMessage>(std::move(message));
        QMetaObject::invokeMethod(
            m_context,
            [state = m_state, box] {
                if (state->closed)
                    return;
                state->queue.push_back(std::move(*box));
                state->wake();
            },
            Qt::QueuedConnection);
    }
    void close() const {
        QMetaObject::invokeMethod(
            m_context,
            [state = m_state] {
                state->closed = true;
                state->wake();
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<PortState> m_state;
    QObject* m_context;
};

// The main thread's receiving end. Deliveries run on the application object, which outlives every
// port; a delivery that arrives after the port is gone finds it closed.
class ReplyPort {
public:
    ReplyPort()
        : m_state(std::make_shared<PortState>()) {}
    ~ReplyPort() { m_state->closed = true; }
    ReplyPort(const ReplyPort&) = delete;
    ReplyPort& operator=(const ReplyPort&) = delete;

    PortSender sender() const { return PortSender(m_state, QCoreApplication::instance()); }
    QObject* context() const { return QCoreApplication::instance(); }

    // Awaits the next message; none when the port has closed.
    struct Next {
        PortState* state;
        bool await_ready() const { return !state->queue.empty() || state->closed; }
        void await_suspend(std::coroutine_handle<> h) const { state->waiter = h; }
        std::optional<WorkerMessage> await_resume() const {
            if (state->queue.empty())
                return std::nullopt;
            WorkerMessage message = std::move(state->queue.front());
            state->queue.pop_front();
            return message;
        }
    };
    Next next() const { return Next{m_state.get()}; }

private:
    std::shared_ptr<PortState> m_state;
};

// The worker's side: lives on the worker thread, folds the pages it is sent.
class FoldWorker : public QObject {
public:
    FoldWorker(PortSender reply, FoldWorkerTestHook hook)
        : m_reply(std::move(reply))
        , m_hook(std::move(hook)) {}

    void start() {
        if (m_hook.onWorkerStart)
            m_hook.onWorkerStart();
        if (m_hook.fault == FoldWorkerFault::WrongFirstMessage)
            m_reply.send(true);
        else
            m_reply.send(WorkerAddress{this});
    }

    // A page of operation texts, or none at the end of the input.
    void receive(const std::optional<QByteArrayList>& page) {
        if (m_failed)
            return;
        try {
            if (!page) {
                finish();
                return;
            }
            if (m_pages++ == 0 && faultOnFirstPage())
                return;
            for (const QByteArray& text : *page) {
                if (QThread::currentThread()->isInterruptionRequested())
                    return;
                applyOp(m_state, loadsOp(text));
            }
            m_reply.send(true);
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        } catch (...) {
            fail(QStringLiteral("unknown error"));
        }
    }

private:
    bool faultOnFirstPage() {
        switch (m_hook.fault) {
        case FoldWorkerFault::DiesOnFirstPage:
            QThread::currentThread()->quit();
            return true;
        case FoldWorkerFault::ClosesPort:
            m_reply.close();
            return true;
        default:
            return false;
        }
    }

    void finish() {
        if (m_hook.fault == FoldWorkerFault::WrongLastMessage) {
            m_reply.send(true);
            return;
        }
        EntityMap entities = materialiseStoreNow(std::move(m_state));
        m_reply.send(std::move(entities));
        m_state = FoldState(); // what is left of the registers goes after the answer
    }

    void fail(const QString& error) {
        m_failed = true;
        m_state = FoldState();
        m_reply.send(QStringLiteral("err: ") + error);
    }

    PortSender m_reply;
    FoldWorkerTestHook m_hook;
    FoldState m_state;
    int m_pages = 0;
    bool m_failed = false;
};

// Starts the worker thread and ends it, at once, when it goes out of scope.
class WorkerThread {
public:
    explicit WorkerThread(const ReplyPort& port) {
        const FoldWorkerTestHook hook = currentHook();
        if (hook.fault == FoldWorkerFault::CannotStart)
            throw std::runtime_error("fold worker: cannot start the thread");
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("tarvik_fold_worker"));
        m_worker = std::make_unique<FoldWorker>(port.sender(), hook);
        m_worker->moveToThread(m_thread.get());
        FoldWorker* worker = m_worker.get();
        QObject::connect(m_thread.get(), &QThread::started, worker, [worker] { worker->start(); });
        const PortSender exit = port.sender();
        QObject::connect(m_thread.get(), &QThread::finished, port.context(),
                         [exit] { exit.send(WorkerEnded{}); });
        m_thread->start();
        if (!m_thread->isRunning() && !m_thread->isFinished())
            throw std::runtime_error("fold worker: the thread did not start");
    }
    ~WorkerThread() {
        m_thread->requestInterruption();
        m_thread->quit();
        m_thread->wait();
        m_worker.reset(); // its thread has ended: nothing runs on it any more
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    static void send(FoldWorker* worker, std::optional<QByteArrayList> page) {
        QMetaObject::invokeMethod(
            worker, [worker, page = std::move(page)] { worker->receive(page); }, Qt::QueuedConnection);
    }

private:
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<FoldWorker> m_worker;
};

// One page of the log as SyncStore::oplogPage reads it, the texts kept in the UTF-8 they are stored in.
struct TextPage {
    QByteArrayList texts;
    bool last = true;
    qint64 lastSeq = 0;
};

TextPage readPage(db::Sql& sql, qint64 afterSeq) {
    TextPage page;
    page.lastSeq = afterSeq;
    db::Statement select = sql.prepare(
        QStringLiteral(
            "SELECT seq, CAST(op_json AS BLOB) FROM sync_oplog WHERE seq > ? ORDER BY seq LIMIT %1")
            .arg(SyncStore::kPageSize));
    select.bind(1, afterSeq);
    while (select.step()) {
        page.lastSeq = std::get<qint64>(select.column(0));
        const data::SqlValue text = select.column(1);
        page.texts << (std::holds_alternative<QByteArray>(text) ? std::get<QByteArray>(text) : QByteArray());
    }
    page.last = page.texts.size() < SyncStore::kPageSize;
    return page;
}

// A message, or the failure it stands for.
WorkerMessage checked(std::optional<WorkerMessage> message) {
    if (!message)
        throw std::runtime_error("fold worker: port closed");
    if (std::holds_alternative<WorkerEnded>(*message))
        throw std::runtime_error("fold worker: died");
    if (const QString* text = std::get_if<QString>(&*message);
        text && text->startsWith(QLatin1String("err:")))
        throw std::runtime_error(("fold worker: " + *text).toStdString());
    return std::move(*message);
}

} // namespace

void setFoldWorkerTestHook(FoldWorkerTestHook hook) {
    QMutexLocker lock(&hookMutex);
    installedHook = std::move(hook);
}

QCoro::Task<FoldResult> _offIsolate(std::shared_ptr<db::Database> database, FoldProgress progress) {
    ReplyPort port;
    WorkerThread thread(port);

    std::optional<WorkerMessage> received = co_await port.next();
    WorkerMessage first = checked(std::move(received));
    const WorkerAddress* address = std::get_if<WorkerAddress>(&first);
    if (!address)
        throw TypeError("fold worker: the first message is not the worker's address");
    FoldWorker* worker = address->worker;

    // The next page is read while the worker folds the one it was sent: one page in flight, one ready.
    qint64 afterSeq = 0;
    auto readFirst = [](db::Sql& sql) { return readPage(sql, 0); };
    TextPage page = co_await database->run(std::move(readFirst));
    while (!page.texts.isEmpty()) {
        WorkerThread::send(worker, std::move(page.texts));
        afterSeq = page.lastSeq;
        const bool last = page.last;
        if (!last) {
            auto readNext = [afterSeq](db::Sql& sql) { return readPage(sql, afterSeq); };
            page = co_await database->run(std::move(readNext));
        }
        received = co_await port.next();
        checked(std::move(received));
        if (progress)
            progress(afterSeq);
        if (last)
            break;
    }

    WorkerThread::send(worker, std::nullopt);
    received = co_await port.next();
    WorkerMessage last = checked(std::move(received));
    EntityMap* entities = std::get_if<EntityMap>(&last);
    if (!entities)
        throw TypeError("fold worker: the last message is not the materialised entities");
    FoldResult result;
    result.entities = std::move(*entities);
    result.lastSeq = afterSeq;
    co_return result;
}

QCoro::Task<FoldResult> foldAndMaterialise(std::shared_ptr<db::Database> database, FoldProgress progress) {
    QString failure;
    try {
        QCoro::Task<FoldResult> onWorker = _offIsolate(database, progress);
        co_return co_await std::move(onWorker);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    qDebug().noquote() << QStringLiteral(
                              "sync.fold: off-thread fold failed (%1) — falling back to the in-place fold")
                              .arg(failure);

    const ThreadRelay relay;
    auto foldInPlace = [relay, progress](db::Sql& sql) {
        FoldedLog folded = SyncStore(sql).foldedStoreBatched([&relay, &progress](qint64 lastSeq) {
            if (progress)
                relay.post([progress, lastSeq] { progress(lastSeq); });
        });
        auto result = std::make_shared<FoldResult>();
        result->entities = materialiseStoreNow(std::move(folded.state));
        result->lastSeq = folded.lastSeq;
        return result;
    };
    std::shared_ptr<FoldResult> result = co_await database->run(std::move(foldInPlace));
    co_return std::move(*result);
}

} // namespace synchro
