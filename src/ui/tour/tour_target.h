#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace ui {

class TourScope;

// Makes a control a target of guided tours: it wears `key` in its scope while it is on screen.
// Declared inside the control (or given it as `item`); the bubble text is the home screen's text of
// the key unless `text` is set.
class TourTarget : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(double marginX READ marginX WRITE setMarginX NOTIFY marginXChanged)
    Q_PROPERTY(double marginY READ marginY WRITE setMarginY NOTIFY marginYChanged)
    Q_PROPERTY(QString scope READ scopeName WRITE setScopeName NOTIFY scopeChanged)

public:
    enum Shape { RoundedRect, Circle, Stadium };
    Q_ENUM(Shape)

    explicit TourTarget(QObject* parent = nullptr);
    ~TourTarget() override;

    QString key() const { return m_key; }
    void setKey(const QString& key);
    QString text() const;
    void setText(const QString& text);
    QQuickItem* item() const;
    void setItem(QQuickItem* item);
    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    double marginX() const { return m_marginX; }
    void setMarginX(double margin);
    double marginY() const { return m_marginY; }
    void setMarginY(double margin);
    QString scopeName() const { return m_scopeName; }
    void setScopeName(const QString& name);

    // The control is on screen: it exists, is visible and stands in a window.
    bool onScreen() const;
    // The highlight around the control, in window coordinates, margins included.
    QRectF highlight() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void keyChanged();
    void textChanged();
    void itemChanged();
    void shapeChanged();
    void marginXChanged();
    void marginYChanged();
    void scopeChanged();

private:
    void attach();
    void detach();

    QString m_key;
    QString m_text;
    QPointer<QQuickItem> m_item;
    Shape m_shape = RoundedRect;
    double m_marginX = 0;
    double m_marginY = 0;
    QString m_scopeName = QStringLiteral("root");
    QPointer<TourScope> m_scope;
    bool m_complete = false;
};

} // namespace ui
