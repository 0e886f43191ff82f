#pragma once

#include <QByteArray>
#include <QList>
#include <QSslServer>
#include <QString>
#include <QUrl>

namespace test {

// A one-trick HTTPS server on 127.0.0.1 for the failure cases of the client: it answers every
// request with the same raw HTTP response, or never answers. Lives on the test's thread.
class CannedHttpsServer : public QObject {
public:
    enum class Certificate { Localhost, WrongHost, UnknownAuthority };

    explicit CannedHttpsServer(Certificate certificate = Certificate::Localhost);

    void respondWith(QByteArray rawResponse) { m_response = std::move(rawResponse); }
    void neverRespond() { m_response.clear(); }

    QUrl url() const;
    // Every complete request received (head and body), in order.
    const QList<QByteArray>& requests() const { return m_requests; }

    // A complete HTTP response with the given status line, headers and body.
    static QByteArray httpResponse(const QByteArray& statusLine, const QByteArray& body,
                                   const QByteArray& contentType = "text/xml");
    static QByteArray xmlRpcOk(const QByteArray& body, const QByteArray& contentType = "text/xml");

private:
    void onReadable(QSslSocket* socket);

    QSslServer m_server;
    QByteArray m_response;
    QList<QByteArray> m_requests;
};

} // namespace test
