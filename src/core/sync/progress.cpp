/*
 * Implements ThreadRelay, which runs functions on the thread that created it. A function runs
 * directly when the caller is already there, otherwise as a queued call on a context object living
 * on that thread. Exceptions from the functions are logged and dropped. Also gives the
 * projection's progress label.
 */
#include "core/sync/progress.h"

#include "core/sync/sync_log.h"

#include <QObject>
#include <QThread>

#include <exception>

namespace synchro {

namespace {

void runGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qCDebug(lcSync).noquote() << QStringLiteral("progress: report failed: ") +
                                         QString::fromUtf8(e.what());
    } catch (...) {
        qCDebug(lcSync).noquote() << QStringLiteral("progress: report failed");
    }
}

} // namespace

ThreadRelay::ThreadRelay()
    // The context may be released on another thread; deleteLater hands its deletion back to its own.
    : m_context(new QObject, [](QObject* context) { context->deleteLater(); }) {}

void ThreadRelay::post(std::function<void()> fn) const {
    if (!fn)
        return;
    // Same thread: run now, so a report made on the relay's thread is not delayed behind the event
    // loop.
    if (QThread::currentThread() == m_context->thread()) {
        runGuarded(fn);
        return;
    }
    QMetaObject::invokeMethod(
        m_context.get(), [fn = std::move(fn)] { runGuarded(fn); }, Qt::QueuedConnection);
}

QString projectionLabel() {
    return QStringLiteral("Sestavuji data");
}

} // namespace synchro
