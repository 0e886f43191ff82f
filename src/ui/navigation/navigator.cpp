/*
 * Turns page requests into signals for the QML page host and settles them through a ReplyBook.
 * push opens a tracked id, emits pushRequested and waits until closed() answers that id. open uses
 * an untracked id, so its answer is dropped.
 */
#include "ui/navigation/navigator.h"

#include <QQmlEngine>

namespace ui {

Navigator::Navigator(QObject* parent)
    : QObject(parent)
    , m_replies(this) {}

QCoro::Task<std::optional<QVariant>> Navigator::push(QString route, QVariantMap args) {
    // The id is opened before the emit. A host that calls closed() during the emit still finds it,
    // and the wait then finishes without suspending.
    const int id = m_replies.open();
    emit pushRequested(id, route, args);
    co_return co_await m_replies.wait(id);
}

Navigator* Navigator::of(QObject* object) {
    QQmlEngine* engine = object ? qmlEngine(object) : nullptr;
    return engine ? engine->singletonInstance<Navigator*>(qmlTypeId("Tarvik.Navigation", 1, 0, "Navigator"))
                  : nullptr;
}

void Navigator::pop() {
    emit popRequested();
}

void Navigator::open(const QString& route, const QVariantMap& args) {
    emit pushRequested(m_replies.untracked(), route, args);
}

void Navigator::closed(int id, const QVariant& result, bool hasResult) {
    m_replies.answer(id, hasResult ? std::optional<QVariant>(result) : std::nullopt);
}

} // namespace ui
