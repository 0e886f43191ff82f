#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The month and year picker's rules, for its QML: the arguments are the request's
// {first, last, initial}, months as year × 12 + month.
class MonthYearPickerLogic : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MonthYearPicker)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The year shown first: the initial year within the range's years.
    Q_INVOKABLE int startYear(const QVariantMap& args) const;
    Q_INVOKABLE bool selectable(const QVariantMap& args, int year, int month) const;
    Q_INVOKABLE bool hasYearBefore(const QVariantMap& args, int year) const;
    Q_INVOKABLE bool hasYearAfter(const QVariantMap& args, int year) const;
    Q_INVOKABLE QString monthName(int month) const;
    Q_INVOKABLE int monthIndex(int year, int month) const;
};

} // namespace ui
