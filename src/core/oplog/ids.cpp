/*
 * Mints identifiers as a two-letter prefix followed by 64 random bits from the system generator,
 * written in hexadecimal.
 */
#include "core/oplog/ids.h"

#include <QRandomGenerator>

namespace synchro {

namespace {

QString mintWithPrefix(QLatin1StringView prefix) {
    const quint64 bits = QRandomGenerator::system()->generate64();
    // Width 16 with '0' fill keeps every identifier 18 characters long; for example, bits 0xab
    // with prefix "g_" give "g_00000000000000ab".
    return prefix + QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0'));
}

} // namespace

QString mintGid() {
    return mintWithPrefix(QLatin1StringView("g_"));
}
QString mintDeviceId() {
    return mintWithPrefix(QLatin1StringView("c_"));
}

} // namespace synchro
