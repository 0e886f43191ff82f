#pragma once

#include "core/remote/remote_errors.h"
#include "core/remote/xml_rpc_value.h"

#include <QList>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <QUrl>

#include <functional>
#include <variant>

class QSslSocket;

namespace test {

// An XML-RPC server over HTTPS on 127.0.0.1 (the development certificate) that answers each call
// with what the test's handler returns and keeps every call. Lives on the test's thread.
class ScriptedXmlRpcServer : public QObject {
public:
    struct Call {
        QString method;
        remote::XmlRpcList params;
    };
    struct HttpStatus {
        int code = 500;
    };
    using Answer = std::variant<remote::XmlRpcValue, remote::Fault, HttpStatus>;
    using Handler = std::function<Answer(const Call&)>;

    ScriptedXmlRpcServer();

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    QUrl url() const;
    const QList<Call>& calls() const { return m_calls; }
    // The calls of one method, in order.
    QList<Call> callsOf(const QString& method) const;

private:
    void onReadable(QSslSocket* socket);
    QByteArray respond(const QByteArray& body);

    QSslServer m_server;
    Handler m_handler;
    QList<Call> m_calls;
};

} // namespace test
