#include "core/remote/channel.h"

#include "core/remote/my_xml_rpc.h"
#include "core/remote/remote.h"

namespace remote {

Channel::Channel()
    : m_url(Remote::url()) {}

Channel::Channel(QUrl url)
    : m_url(std::move(url)) {}

QCoro::Task<XmlRpcValue> Channel::call(Credentials credentials, QString method, XmlRpcStruct params,
                                       std::chrono::milliseconds timeLimit) const {
    return MyXmlRpc::call(m_url, std::move(method), XmlRpcList{credentials.toXmlRpc(), std::move(params)},
                          timeLimit);
}

} // namespace remote
