// MyXmlRpc::call over real HTTPS on loopback against servers that misbehave.
#include "core/remote/channel.h"
#include "core/remote/my_xml_rpc.h"
#include "core/remote/remote.h"
#include "core/remote/tls_configuration.h"

#include "canned_https_server.h"
#include "support/coro.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace remote;
using namespace std::chrono_literals;
using test::CannedHttpsServer;

namespace {

// The message Remote::err2Msg gives for each failure the tests below count as offline: HTTP status
// errors, certificate and connection failures, and a timeout. Broken replies get a different text.
const QString offline = QStringLiteral("Nepodařilo se navázat spojení se serverem. Zkontrolujte připojení k "
                                       "internetu a zkuste to znovu za několik minut.");

// Runs the coroutine to its end with test::run and hands back whatever it threw, or a null pointer
// when it returned a value, so each test can check the exception's type and texts afterwards.
std::exception_ptr failureOf(QCoro::Task<XmlRpcValue> task) {
    try {
        test::run(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Rethrowing lets the catch clause test the exception's type, so an exception of a class derived
// from E also counts as E.
template <typename E> bool is(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Sends a ping shaped like the program's own: the credentials first, then a struct with the
// program's version. The limit is ten seconds unless a test passes a shorter one.
QCoro::Task<XmlRpcValue> ping(const QUrl& url, std::chrono::milliseconds limit = 10s) {
    return MyXmlRpc::call(url, QStringLiteral("ping"),
                          {Credentials{"jan", "abcd"}.toXmlRpc(), XmlRpcStruct{{"Tarvik2Version", "2.0.0"}}},
                          limit);
}

class MyXmlRpcCall : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        // The skip message states that these tests need a build made with TARVIK_DEV_CA, so any
        // other build skips every test here.
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        // Built once per program and counted against the first call's limit: reading the system's
        // authorities takes seconds in a sanitized build under load, which the time limits of
        // these tests are not about.
        tlsConfiguration().waitForFinished();
    }
};

} // namespace

// The reply is a single boolean true. The one request the server got is checked as raw bytes: a
// POST to the root path, a UTF-8 XML content type, and a body ending in exactly what
// convertMethodCall writes.
TEST_F(MyXmlRpcCall, PostsTheMethodCallAsUtf8Xml) {
    CannedHttpsServer server;
    server.respondWith(CannedHttpsServer::xmlRpcOk(
        "<?xml "
        "version='1.0'?><methodResponse><params><param><value><boolean>1</boolean></value></param></params>"
        "</methodResponse>"));
    EXPECT_EQ(test::run(MyXmlRpc::call(server.url(), QStringLiteral("ping"), {XmlRpcStruct{{"jméno", "Čáp"}}},
                                       10s)),
              XmlRpcValue(true));
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray request = server.requests().front();
    EXPECT_TRUE(request.startsWith("POST / HTTP/1.1\r\n")) << request.constData();
    // Lowercasing the whole request makes the header check ignore case. The line breaks on both
    // sides make it match a whole header line, not part of another header.
    EXPECT_TRUE(request.toLower().contains("\r\ncontent-type: text/xml; charset=utf-8\r\n"));
    EXPECT_TRUE(request.endsWith(
        MyXmlRpc::convertMethodCall(QStringLiteral("ping"), {XmlRpcStruct{{"jméno", "Čáp"}}})));
    // The Czech name and text must appear as raw UTF-8 bytes, not as numeric character references.
    EXPECT_TRUE(request.contains("<name>jméno</name><value><string>Čáp</string>"));
}

TEST_F(MyXmlRpcCall, CzechReplyDecodesWithOrWithoutDeclaredCharset) {
    const QByteArray czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    const QByteArray body = "<?xml version='1.0'?><methodResponse><params><param><value><string>" + czech +
                            "</string></value></param></params></methodResponse>";
    // Each content type gets a fresh server. The reply has to decode to the same UTF-8 text
    // whether or not the header names a charset.
    for (const QByteArray& contentType : {QByteArray("text/xml"), QByteArray("text/xml; charset=utf-8")}) {
        CannedHttpsServer server;
        server.respondWith(CannedHttpsServer::xmlRpcOk(body, contentType));
        EXPECT_EQ(test::run(ping(server.url())), XmlRpcValue(QString::fromUtf8(czech)))
            << contentType.constData();
    }
}

TEST_F(MyXmlRpcCall, FaultAnswerIsRaisedAsFault) {
    CannedHttpsServer server;
    // The fault arrives with status 200. It must come out as a Fault, and err2Msg must put its
    // code, 1002, into the user's message instead of the offline text.
    server.respondWith(CannedHttpsServer::xmlRpcOk("<methodResponse><fault><value><struct><member><name>"
                                                   "faultCode</name><value><int>1002</int></value></member>"
                                                   "<member><name>faultString</name><value><string>Něco "
                                                   "jiného</string></value></member></struct></value>"
                                                   "</fault></methodResponse>"));
    const std::exception_ptr e = failureOf(ping(server.url()));
    ASSERT_TRUE(is<Fault>(e));
    EXPECT_EQ(Remote::err2Msg(e),
              QStringLiteral("Chyba <1002> při komunikaci se serverem. Opakujte později."));
}

TEST_F(MyXmlRpcCall, OtherStatusesFailAsHttpErrorsThatCountAsOffline) {
    // Each case pairs a status line with the text errorText must give. The 301 carries a Location
    // header, yet it must fail like the others instead of being followed.
    const struct {
        QByteArray statusLine;
        int status;
        const char* message;
    } cases[] = {
        {"500 Internal Server Error", 500, "HTTP 500 Internal Server Error"},
        {"503 Service Unavailable", 503, "HTTP 503 Service Unavailable"},
        {"301 Moved Permanently\r\nLocation: https://127.0.0.1:1/", 301, "HTTP 301 Moved Permanently"},
    };
    for (const auto& c : cases) {
        CannedHttpsServer server;
        // The HTML body would not parse as XML-RPC, yet the expected error is the status, so the
        // status is judged before the body.
        server.respondWith(CannedHttpsServer::httpResponse(c.statusLine, "<html>nope</html>", "text/html"));
        const std::exception_ptr e = failureOf(ping(server.url()));
        // ASSERT ends the test at the first case of the wrong type, before its texts are compared.
        ASSERT_TRUE(is<HttpStatusError>(e)) << errorText(e).toStdString();
        EXPECT_EQ(errorText(e).toStdString(), c.message);
        EXPECT_EQ(Remote::err2Msg(e), offline);
    }
}

TEST_F(MyXmlRpcCall, CertificateOfUnknownAuthorityOrOtherHostIsAConnectionFailure) {
    for (const auto certificate :
         {CannedHttpsServer::Certificate::UnknownAuthority, CannedHttpsServer::Certificate::WrongHost}) {
        // Either certificate makes the handshake fail, so the reply queued below must never be
        // sent.
        CannedHttpsServer server(certificate);
        server.respondWith(
            CannedHttpsServer::xmlRpcOk("<methodResponse><params><param><value>x</value></param>"
                                        "</params></methodResponse>"));
        const std::exception_ptr e = failureOf(ping(server.url()));
        ASSERT_TRUE(is<ConnectionError>(e)) << errorText(e).toStdString();
        // A failed handshake must not be reported as an HTTP status.
        EXPECT_FALSE(is<HttpStatusError>(e));
        EXPECT_EQ(Remote::err2Msg(e), offline);
        EXPECT_TRUE(server.requests().isEmpty()) << "no request may pass an unverified connection";
    }
}

TEST_F(MyXmlRpcCall, ServerThatNeverAnswersHitsTheTimeLimit) {
    CannedHttpsServer server;
    server.neverRespond();
    QElapsedTimer clock;
    clock.start();
    // Long enough for the handshake with the server on this thread under load, so that the call
    // is shown waiting for an answer that never comes.
    const std::exception_ptr e = failureOf(ping(server.url(), 1s));
    EXPECT_TRUE(is<TimeoutError>(e)) << errorText(e).toStdString();
    // At least 950 ms allows for timer granularity around the 1 s limit. Staying below 5000 ms
    // shows that the call's own limit ended the wait.
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_LT(clock.elapsed(), 5000);
    // One recorded request shows the time ran out while the call waited for the answer, not while
    // it was connecting.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(Remote::err2Msg(e), offline);
}

TEST_F(MyXmlRpcCall, NoConnectionIsAConnectionFailure) {
    // The server is destroyed at the end of the block, so its URL names a port that was open a
    // moment ago and is now closed.
    QUrl closedPort;
    {
        CannedHttpsServer server;
        closedPort = server.url();
    }
    const std::exception_ptr e = failureOf(ping(closedPort));
    EXPECT_TRUE(is<ConnectionError>(e)) << errorText(e).toStdString();
}

TEST_F(MyXmlRpcCall, BrokenRepliesAreInternalErrors) {
    // A Content-Length of 70,000,000 bytes exceeds 64 MiB (67,108,864 bytes), so the call must
    // fail from the header alone with a message naming the URL. The body is only a stray "<m".
    const QByteArray oversized =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 70000000\r\n\r\n<m";
    const struct {
        QByteArray raw;
        const char* messageStart;
    } cases[] = {
        {CannedHttpsServer::xmlRpcOk("<html>Bad gateway</html>"), "The reply holds no <methodResponse>"},
        {CannedHttpsServer::xmlRpcOk("not xml at all"), "The reply is not well-formed XML"},
        {oversized, "The reply of https://127.0.0.1:"},
    };
    for (const auto& c : cases) {
        CannedHttpsServer server;
        server.respondWith(c.raw);
        const std::exception_ptr e = failureOf(ping(server.url()));
        ASSERT_TRUE(is<XmlRpcError>(e)) << errorText(e).toStdString();
        EXPECT_TRUE(errorText(e).startsWith(QLatin1String(c.messageStart))) << errorText(e).toStdString();
        // Broken replies are not counted as offline: the user's message begins with the general
        // error text instead.
        EXPECT_TRUE(Remote::err2Msg(e).startsWith(QStringLiteral("Došlo k chybě. ")));
    }
}

// A database backup comes back in one reply larger than the other methods may answer.
TEST_F(MyXmlRpcCall, ADatabaseBackupMayBeLargerThanOtherReplies) {
    // The 52,428,800 bytes become 69,905,068 base64 characters, which is above 64 MiB (67,108,864)
    // even before the line breaks are added.
    QByteArray database(50 * 1024 * 1024, Qt::Uninitialized); // over 64 MiB as base64
    for (qsizetype i = 0; i < database.size(); ++i)
        database[i] = char((i * 2654435761u) >> 13);
    const QByteArray plain = database.toBase64();
    QByteArray base64; // in lines, as servers write it
    // One line break per 76 characters, plus one for a short last line.
    base64.reserve(plain.size() + plain.size() / 76 + 1);
    for (qsizetype at = 0; at < plain.size(); at += 76)
        base64 += plain.mid(at, 76) + '\n';
    CannedHttpsServer server;
    server.respondWith(
        CannedHttpsServer::xmlRpcOk("<?xml version='1.0'?><methodResponse><params><param><value><base64>\n" +
                                    base64 + "</base64></value></param></params></methodResponse>"));
    const Channel channel(server.url());
    const Credentials petra{"petra", "abcd"};
    const XmlRpcStruct request{{"DBIVersion", 3}, {"Tarvik2Version", "2.0.0"}};

    // Both calls get the same reply and differ only in the method name, so Channel::call must
    // allow get_db_backup a larger reply than ping.
    const XmlRpcValue backup = test::run(channel.call(petra, QStringLiteral("get_db_backup"), request, 60s));
    EXPECT_TRUE(backup.asBase64().bytes() == database);

    const std::exception_ptr refused = failureOf(channel.call(petra, QStringLiteral("ping"), request, 60s));
    EXPECT_TRUE(is<XmlRpcError>(refused));
    EXPECT_TRUE(errorText(refused).contains(QStringLiteral("is larger than 64 MiB")))
        << errorText(refused).toStdString();

    // Announced above the backup's own limit: refused before the body is read.
    server.respondWith("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 600000000\r\n\r\n<m");
    const std::exception_ptr tooLarge =
        failureOf(channel.call(petra, QStringLiteral("get_db_backup"), request, 60s));
    EXPECT_TRUE(errorText(tooLarge).contains(QStringLiteral("is larger than 512 MiB")))
        << errorText(tooLarge).toStdString();
}

TEST_F(MyXmlRpcCall, UnencodableParameterFailsBeforeAnyRequest) {
    CannedHttpsServer server;
    // 2^33 = 8,589,934,592 does not fit the 32-bit <int>. The call must fail while it builds the
    // request, so the server records nothing.
    const std::exception_ptr e =
        failureOf(MyXmlRpc::call(server.url(), QStringLiteral("x"), {XmlRpcValue(qint64(1) << 33)}, 10s));
    EXPECT_TRUE(is<XmlRpcError>(e));
    EXPECT_TRUE(server.requests().isEmpty());
}
