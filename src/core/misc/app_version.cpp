/*
 * Returns TARVIK_VERSION up to its first "+", or the whole string when it has none.
 */
#include "core/misc/app_version.h"

namespace misc {

QString appVersion() {
    const QString full = QStringLiteral(TARVIK_VERSION);
    return full.section(QLatin1Char('+'), 0, 0);
}

} // namespace misc
