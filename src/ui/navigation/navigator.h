#pragma once

#include "ui/navigation/pages.h"
#include "ui/navigation/reply_book.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The program's pages: every push is handed to the QML page host (PageHost.qml) as a signal with
// its id; the host reports by that id when the page has been closed.
class Navigator : public QObject, public Pages {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Navigator(QObject* parent = nullptr);

    // The Navigator of the engine that shows `object`, nullptr outside an engine.
    static Navigator* of(QObject* object);

    QCoro::Task<std::optional<QVariant>> push(QString route, QVariantMap args = {}) override;
    void pop() override;

    // Opens a page for QML, which does not wait for it.
    Q_INVOKABLE void open(const QString& route, const QVariantMap& args = {});

    // Called by the page host: page `id` closed, handing back `result` when `hasResult` is set.
    Q_INVOKABLE void closed(int id, const QVariant& result, bool hasResult);

signals:
    void pushRequested(int id, const QString& route, const QVariantMap& args);
    void popRequested();

private:
    ReplyBook m_replies;
};

} // namespace ui
