/*
 * A local XML-RPC server for tests: it accepts TLS connections on a free loopback port, gathers
 * each request's bytes until the body named by Content-Length has arrived, and answers once per
 * connection. The body is decoded into a Call and appended to m_calls, and the handler's Answer is
 * then turned into an HTTP reply: a value, a fault, a bare status or a reply cut short. When no
 * handler is set, every call is answered with true, and any exception raised while answering
 * becomes a 500 status. Each connection is closed after its single answer.
 */
#include "scripted_xml_rpc_server.h"

#include "core/remote/my_xml_rpc.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace test {

namespace {

// TARVIK_TEST_CERTS_DIR comes from the build; a missing file throws, so the constructor fails
// before it listens.
QByteArray readCertFile(const QString& name) {
    QFile f(QStringLiteral(TARVIK_TEST_CERTS_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing test certificate " + name.toStdString());
    return f.readAll();
}

ScriptedXmlRpcServer::Call parseCall(const QByteArray& body) {
    remote::XmlRpcCall call = remote::decodeCall(body);
    ScriptedXmlRpcServer::Call out;
    out.method = std::move(call.methodName);
    out.params = std::move(call.params);
    return out;
}

// Exactly one of value or fault is used: a value goes out as params/param/value, and a fault as a
// struct holding faultCode and faultString.
QByteArray responseBody(const remote::XmlRpcValue* value, const remote::Fault* fault) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("methodResponse"));
    if (value) {
        w.writeStartElement(QStringLiteral("params"));
        w.writeStartElement(QStringLiteral("param"));
        w.writeStartElement(QStringLiteral("value"));
        remote::MyXmlRpc::encode(w, *value);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    } else {
        w.writeStartElement(QStringLiteral("fault"));
        w.writeStartElement(QStringLiteral("value"));
        remote::XmlRpcStruct s;
        s.insert(QStringLiteral("faultCode"), qint64(fault->code()));
        s.insert(QStringLiteral("faultString"), fault->text());
        remote::MyXmlRpc::encode(w, s);
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Connection: close matches the disconnect that follows every answer, so a client never reuses the
// socket.
QByteArray http(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

ScriptedXmlRpcServer::ScriptedXmlRpcServer() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(readCertFile(QStringLiteral("localhost.pem"))));
    config.setPrivateKey(QSslKey(readCertFile(QStringLiteral("localhost-key.pem")), QSsl::Ec));
    // VerifyNone only stops the server from asking for a client certificate; the client still
    // checks the server's certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(config);
    // QSslServer reports a connection once its handshake is done, and the loop drains every socket
    // that is ready at that moment.
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* pending = m_server.nextPendingConnection()) {
            // QSslServer hands out QSslSocket objects, which is why the downcast holds; parenting
            // the socket to this server ties its lifetime to the server.
            auto* socket = static_cast<QSslSocket*>(pending);
            socket->setParent(this);
            QObject::connect(socket, &QIODevice::readyRead, this, [this, socket] { onReadable(socket); });
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            // Reads straight away, because bytes may have arrived before the readyRead connection
            // above existed.
            onReadable(socket);
        }
    });
    // Port 0 makes the system choose a free port; url() reads that port back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot listen on 127.0.0.1");
}

QUrl ScriptedXmlRpcServer::url() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
}

QList<ScriptedXmlRpcServer::Call> ScriptedXmlRpcServer::callsOf(const QString& method) const {
    QList<Call> out;
    for (const Call& call : m_calls)
        if (call.method == method)
            out.append(call);
    return out;
}

void ScriptedXmlRpcServer::onReadable(QSslSocket* socket) {
    // Partial reads pile up in a dynamic property on the socket, so a request split over several
    // readyRead signals is put back together.
    const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // The answered flag stops a second reply if further bytes arrive after the first answer.
    if (headEnd < 0 || socket->property("answered").toBool())
        return;
    qsizetype length = 0;
    for (const QByteArray& line : buffer.left(headEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // A body starts 4 bytes after the header end; with headEnd 100 and length 120 the buffer needs
    // 224 bytes before the server answers.
    if (buffer.size() < headEnd + 4 + length)
        return;
    socket->setProperty("answered", true);
    socket->write(respond(buffer.mid(headEnd + 4, length)));
    socket->disconnectFromHost();
}

QByteArray ScriptedXmlRpcServer::respond(const QByteArray& body) {
    try {
        // A body that cannot be decoded throws before the append, so it never shows up in calls()
        // and is answered with 500.
        m_calls.append(parseCall(body));
        const Answer answer = m_handler ? m_handler(m_calls.back()) : Answer(remote::XmlRpcValue(true));
        if (std::holds_alternative<CutReply>(answer))
            return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 400\r\n\r\n<?xml version";
        if (const auto* status = std::get_if<HttpStatus>(&answer))
            return http(QByteArray::number(status->code) + " Scripted", QByteArray());
        if (const auto* fault = std::get_if<remote::Fault>(&answer))
            return http("200 OK", responseBody(nullptr, fault));
        return http("200 OK", responseBody(&std::get<remote::XmlRpcValue>(answer), nullptr));
    } catch (const std::exception& e) {
        // The exception text, cut to 60 bytes, becomes the reason phrase of the status line.
        return http("500 " + QByteArray(e.what()).left(60), QByteArray());
    }
}

} // namespace test
