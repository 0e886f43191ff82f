/*
 * Small text helpers: reading a whole decimal integer, padding, making spaces unbreakable, cutting
 * text without splitting a surrogate pair, and stripping diacritics from Latin letters.
 */
#include "core/misc/text.h"

namespace misc {

std::optional<qint64> parseInt(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // toLongLong reports failure for text that is not a decimal number or lies outside the qint64
    // range, and the failure becomes nothing.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> parseInt(const std::optional<QString>& text) {
    return text ? parseInt(*text) : std::nullopt;
}

QString padLeft(const QString& text) {
    return text.rightJustified(2, QLatin1Char('0'));
}

QString noBreak(QString text) {
    return text.replace(QLatin1Char(' '), QChar(0x00A0));
}

QString leftText(const QString& text, qsizetype maxUnits) {
    if (maxUnits <= 0)
        return QString();
    if (text.size() <= maxUnits)
        return text;
    // For "ab", an emoji, then "c" with maxUnits 3, the cut would fall between the emoji's two
    // units, so only "ab" is kept.
    if (text.at(maxUnits - 1).isHighSurrogate() && text.at(maxUnits).isLowSurrogate())
        --maxUnits;
    return text.left(maxUnits);
}

QString removeDiacritics(const QString& text) {
    // Composed first, so that a letter followed by combining marks is treated as one letter.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    for (const QChar c : composed) {
        // Letters of other scripts, and Latin letters with no canonical decomposition such as "ø",
        // stay whole. "č" decomposes to "c" and a non-spacing caron, and the caron is dropped.
        if (c.script() != QChar::Script_Latin || c.decompositionTag() != QChar::Canonical) {
            out.append(c);
            continue;
        }
        for (const QChar part : QString(c).normalized(QString::NormalizationForm_D))
            if (part.category() != QChar::Mark_NonSpacing)
                out.append(part);
    }
    return out;
}

} // namespace misc
