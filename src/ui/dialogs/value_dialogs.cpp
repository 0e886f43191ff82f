/*
 * Stateless helpers behind the value dialogs: titles and text lines, slider ranges, the mapping of
 * slider positions back to whole values, quick-pick buttons, and the parsing of the number and
 * limit fields. ValueDialogLogic forwards to them for QML, and the request functions use the
 * parsers. Slider positions arrive as doubles and are rounded by roundSlider before any clamping.
 */
#include "ui/dialogs/value_dialogs.h"

#include "app/to_limit.h"
#include "core/misc/money.h"
#include "ui/controls/misc_widgets.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Keeps the order and drops values above max: max 8 turns {0, 5, 10, 20} into {0, 5}, and a
// negative max leaves an empty list.
QList<qint64> notAbove(QList<qint64> values, qint64 max) {
    values.removeIf([max](qint64 v) { return v > max; });
    return values;
}

} // namespace

qint64 roundSlider(double position) {
    return std::llround(position);
}

QString slevaTitle(qint64 sleva) {
    return QStringLiteral("Sleva %1%").arg(sleva);
}

QStringList slevaLines(qint64 cena, qint64 sleva) {
    const qint64 after = cenaPoSleve(cena, sleva);
    // The discount line is the price minus the price after discount, so the first line always
    // equals the sum of the other two, whatever rounding cenaPoSleve does.
    return {QStringLiteral("Cena: ") + misc::fmtCena(cena),
            QStringLiteral("Sleva: ") + misc::fmtCena(cena - after),
            QStringLiteral(u"Cena po slevě: ") + misc::fmtCena(after)};
}

SliderRange slevaRange(qint64 sleva, qint64 minSleva, qint64 maxSleva) {
    const qint64 lo = std::min(minSleva, sleva);
    const qint64 hi = std::max(maxSleva, sleva);
    // Example: sleva 10, minSleva -20, maxSleva 50 gives lo -20, hi 50 and 71 divisions.
    return {lo, hi, hi - lo + 1};
}

qint64 slevaFromSlider(double position, qint64 minSleva, qint64 maxSleva) {
    // The lower bound is applied last, so if minSleva exceeds maxSleva the result is minSleva.
    return std::max(std::min(roundSlider(position), maxSleva), minSleva);
}

QList<qint64> slevaQuick(qint64 maxSleva) {
    return notAbove({0, 5, 10, 20}, maxSleva);
}

QString minSlevaStateLine(qint64 minSleva) {
    if (minSleva == 0)
        return QStringLiteral(u"Limit záporné slevy: 0%\nZdražení není povoleno.");
    return QStringLiteral(u"Limit záporné slevy: %1%\nMax zdražení: %2%").arg(minSleva).arg(-minSleva);
}

SliderRange minSlevaRange(qint64 minSleva) {
    const qint64 lo = std::min<qint64>(-50, minSleva);
    const qint64 hi = std::max<qint64>(minSleva, 0);
    // lo is at most -50 and hi at least 0: minSleva -10 gives -50..0 with 50 divisions, and -70
    // gives -70..0 with 70 divisions.
    return {lo, hi, std::max<qint64>(hi - lo, 1)};
}

qint64 minSlevaFromSlider(double position) {
    // Unlike the other sliders, the position is not clamped here.
    return roundSlider(position);
}

QList<qint64> minSlevaQuick() {
    return {-20, -10, 0};
}

QString marzeTitle(qint64 marze) {
    return QStringLiteral("Marze %1%").arg(marze);
}

SliderRange marzeRange(qint64 max) {
    // The division count stays 101 whatever max is.
    return {0, max, 101};
}

qint64 marzeFromSlider(double position, qint64 max) {
    // A negative max is treated as 0; with max 30, position 42.6 rounds to 43 and is cut to 30.
    return std::clamp<qint64>(roundSlider(position), 0, std::max<qint64>(max, 0));
}

QList<qint64> marzeQuick(qint64 max) {
    return notAbove({0, 19, 25}, max);
}

std::optional<qint64> parseEditNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> toLimitPicked(const QString& text) {
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // The conversion failed: a text of digits only must have overflowed 64 bits and gives nothing,
    // while any other text, such as "12a", switches the limit off as 0.
    if (!ok)
        return text.contains(QRegularExpression(QStringLiteral("^[0-9]+$"))) ? std::nullopt
                                                                             : std::optional<qint64>(0);
    // Checked in whole crowns; a negative number such as "-5" also gives nothing.
    if (value < 0 || value > app::kMaxTOLimitKc)
        return std::nullopt;
    return value;
}

QString toLimitLiveLine(const QString& text) {
    const std::optional<qint64> picked = toLimitPicked(text);
    if (!picked)
        return QStringLiteral(u"Limit je příliš velký.");
    if (*picked == 0)
        return QStringLiteral(u"Limit vypnutý.");
    // Crowns are turned back into hundredths for formatting: "1500" is shown as 150000 hundredths.
    return QStringLiteral(u"Limit: %1 za rok.").arg(misc::fmtCenaNice(*picked * 100));
}

QString toLimitDescription(const QString& jmeno) {
    return QStringLiteral(u"Roční limit ceny objednávek s %1. Sčítají se objednávky všech karet se závozem "
                          u"v daném roce (ceny po slevě); při psaní objednávky se pak pod položkou TO "
                          u"ukazuje, kolik do limitu zbývá.")
        .arg(jmeno);
}

int clampCount(qint64 value, int min, int max) {
    // The clamp is done in 64 bits before narrowing, so 5000000000 becomes max instead of
    // wrapping.
    return int(std::clamp<qint64>(value, min, max));
}

} // namespace ui
