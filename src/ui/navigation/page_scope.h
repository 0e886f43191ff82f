#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The life of one open page: closed as soon as the page leaves the page stack, which may be a
// while before its items are destroyed. Every page (TarvikPage.qml) holds one as `pageScope`.
class PageScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool closed READ closed NOTIFY closedChanged)

public:
    using QObject::QObject;
    bool closed() const { return m_closed; }
    Q_INVOKABLE void close();

signals:
    void closedChanged();

private:
    bool m_closed = false;
};

// The scope of the page that holds a QML object: the `pageScope` of the nearest enclosing page,
// found through the visual parents and the object parents; nullptr outside any page.
PageScope* pageScopeOf(QObject* object);

// Taken by a coroutine of a QML-facing object before it waits: after the wait, alive() tells
// whether the object still exists and its page (if it had one) is still open. A coroutine publishes
// nothing once alive() is false.
class PageGuard {
public:
    explicit PageGuard(QObject* owner);
    bool alive() const;

private:
    QPointer<QObject> m_owner;
    QPointer<PageScope> m_scope;
    bool m_inPage;
};

} // namespace ui
