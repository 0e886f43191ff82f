#include "app/timers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <coroutine>

namespace app {

namespace {

class QtTimer final : public Timers::Timer {
public:
    QtTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn)
        : m_timer(new QTimer) {
        m_timer->setSingleShot(!repeat);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this, fn = std::move(fn)] {
            m_firing = true;
            const std::shared_ptr<bool> gone = m_gone;
            fn();
            if (!*gone)
                m_firing = false;
        });
        m_timer->start(interval);
    }
    ~QtTimer() override {
        *m_gone = true;
        m_timer->stop();
        // A timer cancelled by its own callback is still emitting: it goes once the emission ended.
        if (m_firing)
            m_timer->deleteLater();
        else
            delete m_timer;
    }
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

private:
    QTimer* m_timer;
    bool m_firing = false;
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
};

class QtTimers final : public Timers {
public:
    std::unique_ptr<Timer> singleShot(std::chrono::milliseconds after, std::function<void()> fn) override {
        return std::make_unique<QtTimer>(after, false, std::move(fn));
    }
    std::unique_ptr<Timer> periodic(std::chrono::milliseconds every, std::function<void()> fn) override {
        return std::make_unique<QtTimer>(every, true, std::move(fn));
    }
};

// Suspends the awaiting coroutine until a one-shot timer fires. The timer lives in the awaiting
// coroutine's frame, so a coroutine destroyed while it waits takes its timer with it; the awaiter
// itself holds only references.
class Sleep {
public:
    Sleep(Timers& timers, std::chrono::milliseconds after, std::unique_ptr<Timers::Timer>& timer)
        : m_timers(timers)
        , m_after(after)
        , m_timer(timer) {}
    bool await_ready() const noexcept { return m_after.count() <= 0; }
    void await_suspend(std::coroutine_handle<> waiter) {
        // Resumed from the event loop, not inside the timer's own callback.
        m_timer = m_timers.singleShot(m_after, [waiter] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() const noexcept {}

private:
    Timers& m_timers;
    std::chrono::milliseconds m_after;
    std::unique_ptr<Timers::Timer>& m_timer;
};

} // namespace

std::shared_ptr<Timers> Timers::qt() {
    return std::make_shared<QtTimers>();
}

QCoro::Task<void> sleepFor(std::shared_ptr<Timers> timers, std::chrono::milliseconds after) {
    std::unique_ptr<Timers::Timer> timer;
    Sleep sleep(*timers, after, timer);
    co_await sleep;
}

} // namespace app
