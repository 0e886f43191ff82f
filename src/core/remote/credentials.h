#pragma once

#include "core/remote/xml_rpc_value.h"

#include <QString>

namespace remote {

// The pair every server call sends first: the user name and the password digest (empty when absent).
struct Credentials {
    QString username;
    QString digest;

    XmlRpcValue toXmlRpc() const { return XmlRpcList{username, digest}; }

    friend bool operator==(const Credentials&, const Credentials&) = default;
};

} // namespace remote
