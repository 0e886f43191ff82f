/*
 * Formats signed amounts in hundredths of a crown as text in a plain, a short and a rounded,
 * grouped style, and totals such amounts.
 */
#include "core/misc/money.h"

#include <numeric>

namespace misc {

QString fmtCena(qint64 hundredths, const FmtCenaOptions& options) {
    // Both divisions truncate toward zero. -150 gives whole -1 and cents -50, so "-1.50"; -5 gives
    // whole 0, which prints without a sign, hence the added "-".
    const qint64 whole = hundredths / 100;
    const qint64 cents = hundredths % 100;
    QString text = QString::number(whole);
    if (whole == 0 && hundredths < 0)
        text.prepend(QLatin1Char('-'));
    if (cents != 0 && !options.ignoreDec)
        text +=
            QLatin1Char('.') + QStringLiteral("%1").arg(cents < 0 ? -cents : cents, 2, 10, QLatin1Char('0'));
    return text + options.tail;
}

QString fmtCenaShort(qint64 hundredths) {
    return fmtCena(hundredths, {.ignoreDec = true, .tail = QStringLiteral(",-")});
}

QString fmtCenaNice(qint64 hundredths) {
    qint64 crowns = hundredths / 100;
    const qint64 cents = hundredths % 100;
    // Rounds half away from zero: 250 gives 3 crowns, 249 gives 2, and -250 gives -3.
    if (cents >= 50)
        ++crowns;
    else if (cents <= -50)
        --crowns;

    const QString digits = QString::number(crowns);
    QStringList groups;
    // Builds groups of three from the right: "1234567" gives "1", "234", "567".
    for (qsizetype end = digits.size(); end > 0; end -= 3) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        groups.prepend(digits.mid(start, end - start));
    }
    return groups.join(QChar(0x00A0)) + QStringLiteral(" Kč");
}

qint64 sumInts(const QList<qint64>& values) {
    return std::accumulate(values.begin(), values.end(), qint64(0));
}

} // namespace misc
