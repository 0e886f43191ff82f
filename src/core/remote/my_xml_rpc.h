#pragma once

#include "core/remote/remote_errors.h"
#include "core/remote/xml_rpc_reader.h"
#include "core/remote/xml_rpc_value.h"

#include <QCoroFwd>
#include <QString>
#include <QUrl>

#include <chrono>

class QXmlStreamWriter;

namespace remote {

// Replies above this size are refused, unless the call allows more.
inline constexpr qint64 kMaxReplyBytes = qint64(64) * 1024 * 1024;

// One XML-RPC call over HTTPS, and the value mapping between program values and XML-RPC elements.
class MyXmlRpc {
public:
    // Posts the call and awaits the answer. Throws Fault for a fault answer, ConnectionError (or its
    // TimeoutError / HttpStatusError subclasses) for transport failures, XmlRpcError for a reply that
    // cannot be decoded, is larger than maxReplyBytes, or a parameter that cannot be encoded. Main
    // thread only.
    static QCoro::Task<XmlRpcValue> call(QUrl url, QString methodName, XmlRpcList params,
                                         std::chrono::milliseconds timeLimit,
                                         qint64 maxReplyBytes = kMaxReplyBytes);

    // The serialised methodCall document: declaration, no whitespace between elements. Throws
    // XmlRpcError rather than write a body that is not the values given (a text XML cannot carry).
    static QByteArray convertMethodCall(const QString& methodName, const XmlRpcList& params);

    // Writes the element of the first codec that accepts the value; throws XmlRpcError
    // "No encoder to encode the value" when none does.
    static void encode(QXmlStreamWriter& writer, const XmlRpcValue& value);

    // Decodes a reply body (UTF-8, at most maxBytes) into its value or fault; throws XmlRpcError when
    // it is not an XML-RPC methodResponse (see decodeReply).
    static XmlRpcResponse decodeResponseBody(const QByteArray& body, qsizetype maxBytes = kMaxReplyBytes);
};

} // namespace remote
