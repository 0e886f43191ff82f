#pragma once

#include "core/remote/credentials.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <vector>

namespace test {

// The stand-in server that the CTest fixture "devserver" runs for this test binary.
struct Devserver {
    static QUrl url(const QString& host = QStringLiteral("127.0.0.1"));
    // Points Remote at the fixture's server for the life of the object.
    struct UseForRemote {
        UseForRemote();
        ~UseForRemote();
    };
    // Every complete line of the server's call log, parsed.
    static std::vector<nlohmann::json> calls();
    static remote::Credentials login(const QString& user, const QString& password);
};

} // namespace test
