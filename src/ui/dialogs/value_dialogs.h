#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

// What a value dialog's slider runs over: from lo to hi in `divisions` steps.
struct SliderRange {
    qint64 lo;
    qint64 hi;
    qint64 divisions;
    friend bool operator==(const SliderRange&, const SliderRange&) = default;
};

// A slider position as a whole number, halves away from zero.
qint64 roundSlider(double position);

// Discount of an order.
QString slevaTitle(qint64 sleva);
// "Cena: …", "Sleva: …", "Cena po slevě: …" of a price before discount (hundredths) and a discount.
QStringList slevaLines(qint64 cena, qint64 sleva);
// From the smaller of minSleva and sleva to the larger of maxSleva and sleva, one division per
// whole percent and one more, so that a discount outside the limits can still be shown.
SliderRange slevaRange(qint64 sleva, qint64 minSleva, qint64 maxSleva);
// The discount a slider position sets: rounded, then not above maxSleva, then not below minSleva.
qint64 slevaFromSlider(double position, qint64 minSleva, qint64 maxSleva);
// The quick buttons 0, 5, 10, 20 that are not above maxSleva.
QList<qint64> slevaQuick(qint64 maxSleva);

// The lowest allowed discount (the largest surcharge).
QString minSlevaStateLine(qint64 minSleva);
SliderRange minSlevaRange(qint64 minSleva);
qint64 minSlevaFromSlider(double position);
QList<qint64> minSlevaQuick();

// A wholesaler's margin.
QString marzeTitle(qint64 marze);
SliderRange marzeRange(qint64 max);
qint64 marzeFromSlider(double position, qint64 max);
QList<qint64> marzeQuick(qint64 max);

// The text of the number dialog as a whole number; nothing when it is empty, is not a decimal
// integer or does not fit 64 bits.
std::optional<qint64> parseEditNumber(const QString& text);
// The text of the limit dialog in whole crowns: 0 when it is empty, nothing when the limit would not
// fit in hundredths.
std::optional<qint64> toLimitPicked(const QString& text);
// The limit dialog's live line under its field.
QString toLimitLiveLine(const QString& text);
// The limit dialog's explanation of a catalogue's limit.
QString toLimitDescription(const QString& jmeno);

// A count clamped into [min, max] in 64 bits, then narrowed.
int clampCount(qint64 value, int min, int max);

} // namespace ui
