/*
 * Builds a channel from an address and forwards each call to MyXmlRpc::call, with the credentials
 * sent ahead of the parameters and the method's own reply limit.
 */
#include "core/remote/channel.h"

#include "core/remote/my_xml_rpc.h"
#include "core/remote/remote.h"

namespace remote {

Channel::Channel(QUrl url)
    : m_url(std::move(url)) {}

Channel Channel::program() {
    return Channel(QUrl(QStringLiteral(TARVIK_SERVER_URL)));
}

QCoro::Task<XmlRpcValue> Channel::call(Credentials credentials, QString method, XmlRpcStruct params,
                                       std::chrono::milliseconds timeLimit) const {
    // The limit is read before the method name is moved into the call below.
    const qint64 limit = maxReplyBytesOf(method);
    return MyXmlRpc::call(m_url, std::move(method), XmlRpcList{credentials.toXmlRpc(), std::move(params)},
                          timeLimit, limit);
}

} // namespace remote
