#pragma once

#include "core/remote/xml_rpc_value.h"

#include <QString>

namespace remote {

// The pair every server call sends first: the user name and the password digest (empty when absent).
// (A class with a constructor rather than an aggregate: GCC 12 destroys an aggregate argument twice
// when it is built inside a co_await expression, as in co_await channel.call(Credentials{u, d}, ...).)
struct Credentials {
    Credentials() = default;
    Credentials(QString username, QString digest)
        : username(std::move(username))
        , digest(std::move(digest)) {}

    QString username;
    QString digest;

    XmlRpcValue toXmlRpc() const { return XmlRpcList{username, digest}; }

    friend bool operator==(const Credentials&, const Credentials&) = default;
};

} // namespace remote
