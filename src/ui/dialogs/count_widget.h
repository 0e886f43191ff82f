#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

class Dialogs;

// The behaviour of the quantity stepper CountWidget.qml: which buttons work, the steps, and the
// number dialog behind the count.
class CountLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY stateChanged)
    Q_PROPERTY(int min READ min WRITE setMin NOTIFY stateChanged)
    Q_PROPERTY(int max READ max WRITE setMax NOTIFY stateChanged)
    // False when nobody takes the changes: every button is disabled.
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY stateChanged)
    Q_PROPERTY(bool plusEnabled READ plusEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool minusEnabled READ minusEnabled NOTIFY stateChanged)

public:
    explicit CountLogic(QObject* parent = nullptr);

    int value() const { return m_value; }
    int min() const { return m_min; }
    int max() const { return m_max; }
    bool editable() const { return m_editable; }
    void setValue(int value);
    void setMin(int min);
    void setMax(int max);
    void setEditable(bool editable);
    bool plusEnabled() const { return m_editable && m_value < m_max; }
    bool minusEnabled() const { return m_editable && m_value > m_min; }

    Q_INVOKABLE void plus();
    Q_INVOKABLE void minus();
    // Opens the number dialog "Upravit Počet"; a number it gives is clamped to [min, max] and reported,
    // also when it equals the current count.
    Q_INVOKABLE void edit();

    // The dialogs to ask through; the engine's DialogService when none is set.
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

signals:
    void stateChanged();
    // A new count chosen by the user.
    void changed(int count);

private:
    template <typename T> void set(T& field, T value);
    Dialogs* dialogs() const;

    int m_value = 0;
    int m_min = 0;
    int m_max = 9999;
    bool m_editable = true;
    Dialogs* m_dialogs = nullptr;
};

} // namespace ui
