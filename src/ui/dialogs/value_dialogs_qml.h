#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The texts, slider ranges and value rules of the value dialogs, for their QML.
// A range is a map {lo, hi, stepSize}: the slider's step that gives its number of divisions.
class ValueDialogLogic : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ValueDialogs)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString slevaTitle(qint64 sleva) const;
    Q_INVOKABLE QStringList slevaLines(qint64 cena, qint64 sleva) const;
    Q_INVOKABLE QVariantMap slevaRange(qint64 sleva, qint64 minSleva, qint64 maxSleva) const;
    Q_INVOKABLE qint64 slevaFromSlider(double position, qint64 minSleva, qint64 maxSleva) const;
    Q_INVOKABLE QVariantList slevaQuick(qint64 maxSleva) const;

    Q_INVOKABLE QString minSlevaStateLine(qint64 minSleva) const;
    Q_INVOKABLE QVariantMap minSlevaRange(qint64 minSleva) const;
    Q_INVOKABLE qint64 minSlevaFromSlider(double position) const;
    Q_INVOKABLE QVariantList minSlevaQuick() const;

    Q_INVOKABLE QString marzeTitle(qint64 marze) const;
    Q_INVOKABLE QVariantMap marzeRange(qint64 max) const;
    Q_INVOKABLE qint64 marzeFromSlider(double position, qint64 max) const;
    Q_INVOKABLE QVariantList marzeQuick(qint64 max) const;

    Q_INVOKABLE QString toLimitDescription(const QString& jmeno) const;
    Q_INVOKABLE QString toLimitLiveLine(const QString& text) const;
    // The text is a limit that fits in hundredths (an empty one switches the limit off).
    Q_INVOKABLE bool toLimitFits(const QString& text) const;
};

} // namespace ui
