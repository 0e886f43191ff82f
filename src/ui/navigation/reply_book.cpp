/*
 * Records the first answer for an open id and, when a coroutine already waits, resumes it later
 * from the event loop, but only if the owner still exists.
 */
#include "ui/navigation/reply_book.h"

#include <QCoreApplication>

namespace ui {

bool ReplyBook::answer(int id, Answer value) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end() || it->second.done)
        return false;
    it->second.value = std::move(value);
    it->second.done = true;
    // No waiter means the answer came before the coroutine suspended; await_ready then sees done
    // and the coroutine goes on without suspending.
    if (const std::coroutine_handle<> waiter = it->second.waiter) {
        it->second.waiter = {};
        QPointer<QObject> owner = m_owner;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, waiter] {
                if (owner)
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }
    return true;
}

} // namespace ui
