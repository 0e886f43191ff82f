#pragma once

#include <QSslConfiguration>

namespace remote {

// The TLS settings of every server call: the peer's certificate and host name are always verified
// against the system's authorities, and, in builds that define TARVIK_DEV_CA_FILE, also against the
// stand-in server's development authority.
QSslConfiguration tlsConfiguration();

} // namespace remote
