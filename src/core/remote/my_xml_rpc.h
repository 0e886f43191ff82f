#pragma once

#include "core/remote/remote_errors.h"
#include "core/remote/xml_rpc_value.h"
#include "core/remote/xml_tree.h"

#include <QCoroFwd>
#include <QString>
#include <QUrl>

#include <chrono>
#include <variant>

class QXmlStreamWriter;

namespace remote {

using XmlRpcResponse = std::variant<XmlRpcValue, Fault>;

// One XML-RPC call over HTTPS, and the value mapping between program values and XML-RPC elements.
class MyXmlRpc {
public:
    // Posts the call and awaits the answer. Throws Fault for a fault answer, ConnectionError (or its
    // TimeoutError / HttpStatusError subclasses) for transport failures, XmlRpcError for a reply that
    // cannot be decoded or a parameter that cannot be encoded. Main thread only.
    static QCoro::Task<XmlRpcValue> call(QUrl url, QString methodName, XmlRpcList params,
                                         std::chrono::milliseconds timeLimit);

    // The serialised methodCall document: declaration, no whitespace between elements.
    static QByteArray convertMethodCall(const QString& methodName, const XmlRpcList& params);

    // Writes the element of the first codec that accepts the value; throws XmlRpcError
    // "No encoder to encode the value" when none does.
    static void encode(QXmlStreamWriter& writer, const XmlRpcValue& value);

    // Decodes the content of a "value" element (an element, a text node, or nullptr for nothing)
    // with the first codec that accepts it; throws XmlRpcError "No decoder to decode the value".
    static XmlRpcValue decode(const XmlNode* content);

    // The first child element of a "value" element; when it has none, its first child node.
    static const XmlNode* getValueContent(const XmlNode& valueElement);

    static XmlRpcResponse decodeResponse(const XmlDocument& document);

    // Parses a reply body (UTF-8, at most 64 MiB) and decodes it; throws XmlRpcError when it is not
    // an XML-RPC methodResponse.
    static XmlRpcResponse decodeResponseBody(const QByteArray& body);
};

} // namespace remote
