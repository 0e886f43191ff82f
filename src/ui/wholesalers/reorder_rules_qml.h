#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The reorderable list's rules for QML (vos_rules.h).
class ReorderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE int dropRow(int taken, double offset, double pitch, int count) const;
    Q_INVOKABLE int shiftOf(int row, int taken, int dropped) const;
};

} // namespace ui
