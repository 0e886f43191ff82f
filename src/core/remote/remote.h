#pragma once

#include "core/remote/credentials.h"
#include "core/remote/remote_errors.h"
#include "core/remote/xml_rpc_value.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>

namespace remote {

// The server channel: the built-in address, the call every server method goes through, the Czech
// message of a failed call and the platform text of diagnostics.
class Remote {
public:
    using MessageOverrides = QHash<int, QString>;

    // The server address fixed at build time (TARVIK_SERVER_URL), unless a test replaced it.
    static QUrl url();
    // Test-only: points the channel at another address; an empty URL restores the built-in one.
    static void setUrlForTesting(const QUrl& url);

    // MyXmlRpc::call(url(), method, [credentials, params], timeLimit); failures as MyXmlRpc::call.
    static QCoro::Task<XmlRpcValue> call(Credentials credentials, QString method, XmlRpcStruct params,
                                         std::chrono::milliseconds timeLimit = std::chrono::seconds(15));

    // The Czech message the user sees for a failure, chosen by its kind (misc::ErrorKind): offline,
    // a server fault by its code (a code that is a key of overrides shows that text), anything else
    // "Došlo k chybě. " and the error's text. Logs the error first.
    static QString err2Msg(const std::exception& error, const MessageOverrides& overrides = {});
    static QString err2Msg(const std::exception_ptr& error, const MessageOverrides& overrides = {});

    // True for failures of the kind "offline": connection, TLS, time limit, HTTP status.
    static bool isConnectionFailure(const std::exception& error);

    // The operating system's name and version, e.g. "windows 10" or "debian 12".
    static QString platformInfo();
};

} // namespace remote
