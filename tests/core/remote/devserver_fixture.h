#pragma once

#include "core/remote/channel.h"
#include "core/remote/credentials.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <vector>

namespace test {

// The stand-in server that the CTest fixture "devserver" runs for this test binary.
struct Devserver {
    // Waits for the program's TLS settings first: built once per program and counted against the
    // first call's limit, they take seconds in a sanitized build under load.
    static QUrl url(const QString& host = QStringLiteral("127.0.0.1"));
    static remote::Channel channel() { return remote::Channel(url()); }
    // Every complete line of the server's call log, parsed.
    static std::vector<nlohmann::json> calls();
    static remote::Credentials login(const QString& user, const QString& password);
};

} // namespace test
