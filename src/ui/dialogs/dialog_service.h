#pragma once

#include "ui/dialogs/dialogs.h"
#include "ui/navigation/reply_book.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The program's dialogs: every request is handed to the QML dialog host (DialogHost.qml) as a
// signal with its id, and the host answers by that id when the dialog closes.
class DialogService : public QObject, public Dialogs {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DialogService(QObject* parent = nullptr);

    // The DialogService of the engine that shows `object`, nullptr outside an engine.
    static DialogService* of(QObject* object);

    QCoro::Task<std::optional<QVariant>> ask(DialogRequest request) override;
    int openProgress(const QString& text) override;
    void closeProgress(int id) override;

    // Called by the dialog host: the dialog `id` closed with a value, or without one.
    Q_INVOKABLE void answer(int id, const QVariant& value);
    Q_INVOKABLE void dismiss(int id);

signals:
    void requested(int id, const QString& kind, const QVariantMap& args);
    void progressOpened(int id, const QString& text);
    void progressClosed(int id);

private:
    ReplyBook m_replies;
    int m_nextProgress = 1;
};

} // namespace ui
