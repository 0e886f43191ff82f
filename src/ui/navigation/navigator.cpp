#include "ui/navigation/navigator.h"

namespace ui {

Navigator::Navigator(QObject* parent)
    : QObject(parent)
    , m_replies(this) {}

QCoro::Task<std::optional<QVariant>> Navigator::push(QString route, QVariantMap args) {
    const int id = m_replies.open();
    emit pushRequested(id, route, args);
    co_return co_await m_replies.wait(id);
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
