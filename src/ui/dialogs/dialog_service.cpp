/*
 * Routes dialog requests to QML. ask opens a reply slot, emits requested with its id, and waits
 * until answer or dismiss fills that slot. Progress dialogs take ids from their own counter and
 * are only signalled open and closed.
 */
#include "ui/dialogs/dialog_service.h"

#include <QQmlEngine>

namespace ui {

DialogService::DialogService(QObject* parent)
    : QObject(parent)
    , m_replies(this) {}

QCoro::Task<std::optional<QVariant>> DialogService::ask(DialogRequest request) {
    // The slot is opened before the signal, so the id already exists whenever the host answers.
    const int id = m_replies.open();
    emit requested(id, request.kind, request.args);
    co_return co_await m_replies.wait(id);
}

int DialogService::openProgress(const QString& text) {
    const int id = m_nextProgress++;
    emit progressOpened(id, text);
    return id;
}

void DialogService::closeProgress(int id) {
    emit progressClosed(id);
}

void DialogService::answer(int id, const QVariant& value) {
    m_replies.answer(id, value);
}

void DialogService::dismiss(int id) {
    // A dismissal is stored as an empty reply, which ask returns as nothing.
    m_replies.answer(id, std::nullopt);
}

DialogService* DialogService::of(QObject* object) {
    QQmlEngine* engine = object ? qmlEngine(object) : nullptr;
    return engine
               ? engine->singletonInstance<DialogService*>(qmlTypeId("Tarvik.Dialogs", 1, 0, "DialogService"))
               : nullptr;
}

} // namespace ui
