/*
 * Exposes the value_dialogs helpers to QML through the ValueDialogLogic singleton. Each method
 * forwards to the free function of the same name and only reshapes its result: ranges become {lo,
 * hi, stepSize} maps, quick-button lists become QVariantLists, and toLimitFits reduces
 * toLimitPicked to a yes or no.
 */
#include "ui/dialogs/value_dialogs_qml.h"

#include "ui/dialogs/value_dialogs.h"

namespace ui {

namespace {

// The QML slider takes a step size rather than a count, so the span is divided by the divisions in
// floating point. For example, slevaRange -20..50 with 71 divisions gives a step of 70/71.
QVariantMap rangeMap(const SliderRange& range) {
    return {{QStringLiteral("lo"), range.lo},
            {QStringLiteral("hi"), range.hi},
            {QStringLiteral("stepSize"), double(range.hi - range.lo) / double(range.divisions)}};
}

QVariantList variants(const QList<qint64>& values) {
    QVariantList list;
    // Each value is wrapped as a 64-bit integer variant for QML.
    for (const qint64 v : values)
        list.append(v);
    return list;
}

} // namespace

QString ValueDialogLogic::slevaTitle(qint64 sleva) const {
    return ui::slevaTitle(sleva);
}

QStringList ValueDialogLogic::slevaLines(qint64 cena, qint64 sleva) const {
    return ui::slevaLines(cena, sleva);
}

QVariantMap ValueDialogLogic::slevaRange(qint64 sleva, qint64 minSleva, qint64 maxSleva) const {
    return rangeMap(ui::slevaRange(sleva, minSleva, maxSleva));
}

qint64 ValueDialogLogic::slevaFromSlider(double position, qint64 minSleva, qint64 maxSleva) const {
    return ui::slevaFromSlider(position, minSleva, maxSleva);
}

QVariantList ValueDialogLogic::slevaQuick(qint64 maxSleva) const {
    return variants(ui::slevaQuick(maxSleva));
}

QString ValueDialogLogic::minSlevaStateLine(qint64 minSleva) const {
    return ui::minSlevaStateLine(minSleva);
}

QVariantMap ValueDialogLogic::minSlevaRange(qint64 minSleva) const {
    return rangeMap(ui::minSlevaRange(minSleva));
}

qint64 ValueDialogLogic::minSlevaFromSlider(double position) const {
    return ui::minSlevaFromSlider(position);
}

QVariantList ValueDialogLogic::minSlevaQuick() const {
    return variants(ui::minSlevaQuick());
}

QString ValueDialogLogic::marzeTitle(qint64 marze) const {
    return ui::marzeTitle(marze);
}

QVariantMap ValueDialogLogic::marzeRange(qint64 max) const {
    return rangeMap(ui::marzeRange(max));
}

qint64 ValueDialogLogic::marzeFromSlider(double position, qint64 max) const {
    return ui::marzeFromSlider(position, max);
}

QVariantList ValueDialogLogic::marzeQuick(qint64 max) const {
    return variants(ui::marzeQuick(max));
}

QString ValueDialogLogic::toLimitDescription(const QString& jmeno) const {
    return ui::toLimitDescription(jmeno);
}

QString ValueDialogLogic::toLimitLiveLine(const QString& text) const {
    return ui::toLimitLiveLine(text);
}

// False for a negative or too-large number, and true for empty or non-numeric text, which
// toLimitPicked maps to 0.
bool ValueDialogLogic::toLimitFits(const QString& text) const {
    return ui::toLimitPicked(text).has_value();
}

} // namespace ui
