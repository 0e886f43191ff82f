#include "core/remote/remote.h"

#include "core/remote/my_xml_rpc.h"

#include <QSysInfo>

namespace remote {

namespace {

QUrl& testUrl() {
    static QUrl url;
    return url;
}

} // namespace

qint64 maxReplyBytesOf(QStringView method) {
    return method == u"get_db_backup" ? kMaxBackupReplyBytes : kMaxReplyBytes;
}

QUrl Remote::url() {
    static const QUrl builtIn(QStringLiteral(TARVIK_SERVER_URL));
    return testUrl().isEmpty() ? builtIn : testUrl();
}

void Remote::setUrlForTesting(const QUrl& url) {
    testUrl() = url;
}

QCoro::Task<XmlRpcValue> Remote::call(Credentials credentials, QString method, XmlRpcStruct params,
                                      std::chrono::milliseconds timeLimit) {
    const qint64 limit = maxReplyBytesOf(method);
    return MyXmlRpc::call(url(), std::move(method), XmlRpcList{credentials.toXmlRpc(), std::move(params)},
                          timeLimit, limit);
}

QString Remote::platformInfo() {
    return QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
}

} // namespace remote
