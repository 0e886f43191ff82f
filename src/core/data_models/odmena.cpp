/*
 * Picks the version of the commission table that applies to a month and computes the commission of
 * one sum. Versions are scanned newest first and the first that starts no later than the month
 * wins, so a new version must go at the front of the list.
 */
#include "core/data_models/odmena.h"

#include <algorithm>
#include <cmath>

const QList<OdmenaVersion>& odmenaVersions() {
    static const QList<OdmenaVersion> versions = {
        {11, 2, 2026},
        ODMENA_DEFAULT,
    };
    return versions;
}

OdmenaVersion odmenaVersionEntryFor(int year, int month) {
    // Months become one count: October 2026 is 24322, below 24323 for the November 2026 entry, so
    // the default applies.
    const int wanted = year * 12 + month;
    for (const OdmenaVersion& entry : odmenaVersions())
        if (entry.year * 12 + entry.month <= wanted)
            return entry;
    return ODMENA_DEFAULT;
}

OdmenaRow calcOdmena(const MarzeSlevaMorvane& key, qint64 sum, int version) {
    const double m = double(key.marze());
    const double s = double(key.sleva());
    const double v = double(sum);
    const double g = std::min(s, 100.0);
    double d = 0;
    if (s == 0) {
        d = (m * v) / 100;
    } else if (s > 0) {
        // With marze 20 and sleva 10, a sum of 10000 yields 1500 for the firm (20 − 10/2) and 1667
        // otherwise (20 − 10/3, rounded).
        d = v * (m - g / (key.isFirm() ? 2 : 3)) / 100;
    } else {
        // A surcharge: the commission is taken from the sum before the surcharge.
        const double base = (v * 100) / (100 - g);
        d = base * (version >= 2 ? m - g : m - g / 2) / 100;
    }
    return OdmenaRow{
        .marze = key.marze(),
        .sleva = key.sleva(),
        .isFirm = key.isFirm(),
        .sum = sum,
        .odmena = qint64(std::llround(d)),
    };
}

QString marzovnikLabel(const OdmenaVersion& version) {
    if (version == ODMENA_DEFAULT)
        return QString();
    return QStringLiteral("Maržovník platný od 1.%1.%2").arg(version.month).arg(version.year);
}
