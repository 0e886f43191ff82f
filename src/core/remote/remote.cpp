/*
 * Chooses each method's reply limit, larger only for get_db_backup, and builds the platform text
 * from the system's product type and version.
 */
#include "core/remote/remote.h"

#include "core/remote/my_xml_rpc.h"

#include <QSysInfo>

namespace remote {

qint64 maxReplyBytesOf(QStringView method) {
    return method == u"get_db_backup" ? kMaxBackupReplyBytes : kMaxReplyBytes;
}

QString Remote::platformInfo() {
    return QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
}

} // namespace remote
