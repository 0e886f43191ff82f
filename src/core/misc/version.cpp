/*
 * Compares version texts by turning each into a list of numbers, one per dot-separated part, and
 * comparing the two lists position by position.
 */
#include "core/misc/version.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace misc {

namespace {

QList<qint64> versionParts(QStringView text) {
    // Only the text before the first space counts: "1.2 beta" is read as "1.2".
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space >= 0)
        text = text.left(space);
    QList<qint64> parts;
    // Every part gives one number: "2a.5" gives 2 and 5, and an empty or digit-free part, as in
    // "1..3", gives 0.
    for (QStringView part : text.split(QLatin1Char('.'))) {
        qint64 value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                continue;
            const int digit = c.unicode() - '0';
            // Saturates instead of overflowing on absurdly long digit runs.
            value = value > (std::numeric_limits<qint64>::max() - digit) / 10
                        ? std::numeric_limits<qint64>::max()
                        : value * 10 + digit;
        }
        parts.append(value);
    }
    return parts;
}

} // namespace

int cmpVersion(QStringView a, QStringView b) {
    const QList<qint64> pa = versionParts(a);
    const QList<qint64> pb = versionParts(b);
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The shorter list is padded with 0, so "1" equals "1.0".
        const qint64 x = i < pa.size() ? pa[i] : 0;
        const qint64 y = i < pb.size() ? pb[i] : 0;
        if (x != y) {
            // Both are non-negative, so the difference cannot overflow; it is clamped to int.
            const qint64 diff = x - y;
            // The sign gives the order, and the value is the difference of the first unequal
            // parts: "1.10" against "1.9" gives 1.
            return int(
                std::clamp<qint64>(diff, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        }
    }
    return 0;
}

} // namespace misc
