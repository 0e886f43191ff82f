#pragma once

#include <QFuture>
#include <QSslConfiguration>

namespace remote {

// The TLS settings of every server call: the peer's certificate and host name are always verified
// against the system's authorities, and, in builds that define TARVIK_DEV_CA_FILE, also against the
// stand-in server's development authority. Built once, on a worker thread: reading the system's
// authorities for the development one takes long enough to stall the window and to eat up a call's
// time limit before the call has started.
QFuture<QSslConfiguration> tlsConfiguration();

} // namespace remote
