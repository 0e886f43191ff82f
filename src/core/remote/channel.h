#pragma once

#include "core/remote/credentials.h"
#include "core/remote/xml_rpc_value.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>

namespace remote {

// The server channel an owner calls through: an address, given at construction, and the call every
// server method goes through. A plain value; copies call the same server.
class Channel {
public:
    explicit Channel(QUrl url);
    // The program's server: the address fixed at build time (TARVIK_SERVER_URL).
    static Channel program();

    const QUrl& url() const { return m_url; }

    // MyXmlRpc::call(url, method, [credentials, params], timeLimit) with the method's reply limit
    // (maxReplyBytesOf); its failures unchanged.
    // Main thread only.
    QCoro::Task<XmlRpcValue> call(Credentials credentials, QString method, XmlRpcStruct params,
                                  std::chrono::milliseconds timeLimit = std::chrono::seconds(15)) const;

private:
    QUrl m_url;
};

} // namespace remote
