#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ui {

// An invisible item that reports once, on the main thread, when the first frame that holds it has
// been shown; an item no longer in a window by then reports nothing. `name` goes into the debug log.
class FirstFrame : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit FirstFrame(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);

signals:
    void nameChanged();
    void shown();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void frameShown();

    QString m_name;
    QMetaObject::Connection m_frame;
    bool m_done = false;
};

} // namespace ui
