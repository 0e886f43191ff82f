#pragma once

#include "core/remote/remote_errors.h"
#include "core/remote/xml_rpc_value.h"

#include <QByteArray>

#include <variant>

namespace remote {

using XmlRpcResponse = std::variant<XmlRpcValue, Fault>;

struct ReplyLimits {
    qsizetype maxBytes = qsizetype(64) * 1024 * 1024;
    // "value" elements nested inside each other
    int maxValueDepth = 64;
    // any elements nested inside each other; XML-RPC needs at most three per value level
    int maxElementDepth = 64 * 3 + 8;
};

// Decodes a methodResponse body in one pass over its bytes, read as UTF-8 whatever the document
// declares, without building a tree: time in proportion to the size, memory a small multiple of it.
// Throws XmlRpcError for a body above the limits, malformed XML, a document type declaration, a
// value no codec accepts (an <int> beyond 32 bits, a non-finite <double>, invalid <base64> among
// them) and a response holding both <params> and <fault>.
XmlRpcResponse decodeReply(const QByteArray& body, const ReplyLimits& limits = {});

struct XmlRpcCall {
    QString methodName;
    XmlRpcList params;
};

// Decodes a methodCall body with the same rules (the stand-ins of the server in tests use it).
XmlRpcCall decodeCall(const QByteArray& body, const ReplyLimits& limits = {});

} // namespace remote
