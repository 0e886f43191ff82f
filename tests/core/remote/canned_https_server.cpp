/*
 * Implements the canned HTTPS server. The constructor loads the certificate and EC key named by
 * the Certificate value from the test certificate directory, listens on a free loopback port and
 * hooks a reader onto each accepted socket. onReadable gathers each socket's bytes until a whole
 * request (head plus Content-Length body) is in, records it once, then writes the set response and
 * disconnects, or stays silent. httpResponse builds a full response with Connection: close for
 * respondWith.
 */
#include "canned_https_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include <stdexcept>

namespace test {

namespace {

// Throws when the file is absent, so a missing certificate fails the test at construction.
QByteArray readCertFile(const QString& name) {
    QFile f(QStringLiteral(TARVIK_TEST_CERTS_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing test certificate " + name.toStdString());
    return f.readAll();
}

QString baseName(CannedHttpsServer::Certificate certificate) {
    switch (certificate) {
    case CannedHttpsServer::Certificate::Localhost:
        return QStringLiteral("localhost");
    case CannedHttpsServer::Certificate::WrongHost:
        return QStringLiteral("wrong-host");
    case CannedHttpsServer::Certificate::UnknownAuthority:
        return QStringLiteral("untrusted-localhost");
    }
    return QString();
}

} // namespace

CannedHttpsServer::CannedHttpsServer(Certificate certificate) {
    const QString name = baseName(certificate);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(readCertFile(name + QStringLiteral(".pem"))));
    config.setPrivateKey(QSslKey(readCertFile(name + QStringLiteral("-key.pem")), QSsl::Ec));
    // The server does not ask the client for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(config);
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* pending = m_server.nextPendingConnection()) {
            // QSslServer hands out QSslSocket objects, which makes the downcast valid.
            auto* socket = static_cast<QSslSocket*>(pending);
            // Parenting each socket to the server ends the sockets together with it.
            socket->setParent(this);
            QObject::connect(socket, &QIODevice::readyRead, this, [this, socket] { onReadable(socket); });
            // Reads whatever arrived before readyRead was connected.
            onReadable(socket);
        }
    });
    // Port 0 lets the system choose a free port, which url() then reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot listen on 127.0.0.1");
}

QUrl CannedHttpsServer::url() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
}

void CannedHttpsServer::onReadable(QSslSocket* socket) {
    // Partial bytes are kept in the socket's "buffer" property across readyRead calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    qsizetype length = 0;
    for (const QByteArray& line : buffer.left(headEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // The request is complete only when the body is in: with the head ending at 100 and length 20,
    // 124 bytes are needed. "answered" stops a second record.
    if (buffer.size() < headEnd + 4 + length || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    m_requests.append(buffer);
    // With no response set, the request is still recorded but the connection stays open, so the
    // client must time out.
    if (m_response.isEmpty())
        return;
    socket->write(m_response);
    socket->disconnectFromHost();
}

QByteArray CannedHttpsServer::httpResponse(const QByteArray& statusLine, const QByteArray& body,
                                           const QByteArray& contentType) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray CannedHttpsServer::xmlRpcOk(const QByteArray& body, const QByteArray& contentType) {
    return httpResponse("200 OK", body, contentType);
}

} // namespace test
