#include "core/remote/remote.h"

#include "core/remote/my_xml_rpc.h"

#include <QSysInfo>

namespace remote {

namespace {

// A database backup comes back whole in one reply: room for a database of several hundred MiB in
// base64. Every other answer keeps the common limit.
qint64 replyLimitOf(const QString& method) {
    return method == u"get_db_backup" ? kMaxBackupReplyBytes : kMaxReplyBytes;
}

QUrl& testUrl() {
    static QUrl url;
    return url;
}

} // namespace

QUrl Remote::url() {
    static const QUrl builtIn(QStringLiteral(TARVIK_SERVER_URL));
    return testUrl().isEmpty() ? builtIn : testUrl();
}

void Remote::setUrlForTesting(const QUrl& url) {
    testUrl() = url;
}

QCoro::Task<XmlRpcValue> Remote::call(Credentials credentials, QString method, XmlRpcStruct params,
                                      std::chrono::milliseconds timeLimit) {
    const qint64 limit = replyLimitOf(method);
    return MyXmlRpc::call(url(), std::move(method), XmlRpcList{credentials.toXmlRpc(), std::move(params)},
                          timeLimit, limit);
}

QString Remote::platformInfo() {
    return QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
}

} // namespace remote
