#pragma once

#include <QList>
#include <QString>

namespace misc {

struct FmtCenaOptions {
    bool ignoreDec = false; // leave out the hundredths even when they are not zero
    QString tail = QStringLiteral(u"\u00A0Kč");
};

// Hundredths of a crown as "123.45 Kč": whole crowns (toward zero), then ".hh" unless the value is a
// whole number of crowns or ignoreDec is set, then the tail. Values from -99 to -1 keep their "-".
QString fmtCena(qint64 hundredths, const FmtCenaOptions& options = {});

// Whole crowns followed by ",-", e.g. "123,-".
QString fmtCenaShort(qint64 hundredths);

// Crowns rounded half away from zero, in groups of three joined by no-break spaces, then " Kč".
QString fmtCenaNice(qint64 hundredths);

qint64 sumInts(const QList<qint64>& values);

} // namespace misc
