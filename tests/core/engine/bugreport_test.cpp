// The bug-report upload against a canned HTTPS server, over a fresh program database.
#include "core/db/db.h"
#include "core/engine/bugreport.h"
#include "core/misc/app_version.h"
#include "core/remote/my_xml_rpc.h"
#include "core/remote/remote.h"

#include "canned_https_server.h"
#include "core/db/db_fixture.h"
#include "support/coro.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace remote;
using namespace std::chrono_literals;
using test::CannedHttpsServer;

namespace {

// An XML-RPC reply holding boolean true; the fixture's server sends it to every request.
const QByteArray accepted = CannedHttpsServer::xmlRpcOk(
    "<?xml version='1.0'?><methodResponse><params><param><value><boolean>1</boolean></value></param></params>"
    "</methodResponse>");

// The parameters of a methodCall as the server receives them.
XmlRpcList callParams(const QByteArray& request) {
    // Skips the HTTP headers: the body starts after the first "\r\n\r\n", so 4 is added to that
    // position.
    return decodeCall(request.mid(request.indexOf("\r\n\r\n") + 4)).params;
}

QStringList journal() {
    QStringList out;
    for (const db::JournalRow& row : test::run(DB::getBugJournalRows()))
        out << row.msg.section(QLatin1Char('\n'), 1);
    return out;
}

// Writes both options in one database job.
void storeLogin(const QString& user, const QString& digest) {
    test::run(DB::run([&](db::Sql& sql) {
        db::setOptions(sql, {{QStringLiteral("Username"), user}, {QStringLiteral("PassSha512"), digest}});
    }));
}

class HandleBugreport : public test::DbTest {
protected:
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        // GTEST_SKIP returns from SetUp before the database or the server is prepared.
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        DbTest::SetUp();
        server.respondWith(accepted);
    }
    void advance(std::chrono::seconds s) {
        // Moves the clock that every upload built by this fixture reads.
        clock.advance(s);
    }

    // An upload of the program's database to `url`, by the test's clock.
    bool handleBugreport(const QUrl& url) {
        // A new upload object is built for each call, so nothing carries over between calls except
        // the database and the clock.
        engine::BugreportUpload upload(DB::currentDatabase(), Channel(url), clock);
        return test::run(upload.handleBugreport());
    }
    bool handleBugreport() {
        return handleBugreport(server.url());
    }

    CannedHttpsServer server;
};

} // namespace

TEST_F(HandleBugreport, SendsTheJournalOnceWithinTheLeaseAndKeepsRowsWrittenMeanwhile) {
    test::run(DB::pushIntoJournal(QStringLiteral("první chyba")));
    test::run(DB::pushIntoJournal(QStringLiteral("druhá chyba\nřádek dvě")));
    storeLogin(QStringLiteral("jan"), DB::hashPassword(QStringLiteral("heslo")));
    const std::vector<db::JournalRow> rows = test::run(DB::getBugJournalRows());

    engine::BugreportUpload upload(DB::currentDatabase(), Channel(server.url()), clock);
    auto uploading = upload.handleBugreport();
    auto meanwhile = DB::pushIntoJournal(QStringLiteral("mezitím")); // queued behind the upload's first read
    // The upload finishes first. The queued write follows it, so its row is not among those sent
    // or deleted.
    EXPECT_TRUE(test::run(std::move(uploading)));
    test::run(std::move(meanwhile));

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].contains("<methodName>send_bugreport</methodName>"));
    const XmlRpcList params = callParams(server.requests()[0]);
    EXPECT_EQ(params[0], Credentials({"jan", DB::hashPassword("heslo")}).toXmlRpc());
    // The report body is the journal messages joined by a blank line.
    EXPECT_EQ(params[1].asStruct().at(u"BugReport").asString(),
              rows[0].msg + QStringLiteral("\n\n") + rows[1].msg);
    // The upload deleted only the rows it sent.
    EXPECT_EQ(journal(), QStringList{QStringLiteral("mezitím")});

    test::LogCapture log;
    // A second call right away is refused: it returns false, sends nothing and logs the skip.
    EXPECT_FALSE(handleBugreport());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(
        log.lines().contains(QStringLiteral("handleBugreport: upload already started recently, skipping")));

    // After 60 seconds on the clock the refusal no longer applies, and the leftover row is sent.
    advance(60s);
    EXPECT_TRUE(handleBugreport());
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(
        callParams(server.requests()[1])[1].asStruct().at(u"BugReport").asString().endsWith("\nmezitím"));
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(HandleBugreport, ClientVersionsDescribeTheInstallationWithoutTheDigest) {
    const QString digest = DB::hashPassword(QStringLiteral("heslo"));
    const struct {
        std::optional<QString> user;
        std::optional<QString> digest;
        std::optional<QString> tosCheckTime;
        Credentials sentAs;
        QString password;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, {"No-Username", ""}, "empty"},
        {"jan", digest, "1714557000.5", {"jan", digest}, "nonempty=" + digest.left(8) + "..."},
        {"eva", "abc", "0", {"eva", "abc"}, "nonempty=abc..."},
    };
    for (const auto& c : cases) {
        test::run(DB::run([&](db::Sql& sql) {
            sql.execute(QStringLiteral(
                "DELETE FROM options WHERE nazev IN ('Username', 'PassSha512', 'TOSCheckTime')"));
            // Deletes the three options first and then sets only the ones present, so no case sees
            // the previous case's login.
            for (const auto& [key, value] : {std::pair{"Username", c.user}, std::pair{"PassSha512", c.digest},
                                             std::pair{"TOSCheckTime", c.tosCheckTime}})
                if (value)
                    db::setOption(sql, QString::fromLatin1(key), *value);
        }));
        test::run(DB::pushIntoJournal(QStringLiteral("chyba")));
        const qsizetype before = server.requests().size();
        test::LogCapture log;
        EXPECT_TRUE(handleBugreport());
        ASSERT_EQ(server.requests().size(), before + 1);
        const XmlRpcList params = callParams(server.requests().back());
        EXPECT_EQ(params[0], c.sentAs.toXmlRpc());
        const XmlRpcStruct expected{{"NewAppVersion", misc::appVersion()},
                                    {"Platform", Remote::platformInfo()},
                                    {"DBversion", "7"},
                                    {"LastTOId", "0"},
                                    {"LastOdmenaId", "1"},
                                    {"TOSCheckTime", c.tosCheckTime.value_or("never")},
                                    {"Username", c.sentAs.username},
                                    {"Password", c.password}};
        EXPECT_EQ(params[1].asStruct().at(u"ClientVersions"), XmlRpcValue(expected));
        // The full digest must never reach the log, even though the log shows the call's
        // parameters.
        EXPECT_FALSE(log.joined().contains(digest));
        EXPECT_TRUE(
            log.joined().contains(QStringLiteral("handleBugreport: {'ClientVersions': {'NewAppVersion'")));
        EXPECT_TRUE(log.joined().contains(QStringLiteral("'BugReport': '2024-05-01T")));
        EXPECT_TRUE(log.joined().contains(QStringLiteral(".000\n   > chyba'}")));
        // 61 seconds takes each case past the refusal window of the one before.
        advance(61s);
    }
}

TEST_F(HandleBugreport, FailedUploadKeepsTheJournalAndJournalsAllButConnectionFailures) {
    const struct {
        QByteArray response; // empty: no server at all
        QString journaled;   // the row added, or empty for none
    } cases[] = {
        {QByteArray(), QString()},
        {CannedHttpsServer::httpResponse("503 Service Unavailable", ""), QString()},
        {CannedHttpsServer::xmlRpcOk(
             "<methodResponse><fault><value><struct><member><name>faultCode</name><value>"
             "<int>1</int></value></member><member><name>faultString</name><value>Ne"
             "</value></member></struct></value></fault></methodResponse>"),
         "Error while submitting journal.\nServer požadavek zamítl. Opakujte později.\nFault 1: Ne"},
        {CannedHttpsServer::xmlRpcOk("<html/>"),
         "Error while submitting journal.\nDošlo k chybě. The reply holds no <methodResponse> element\n"
         "The reply holds no <methodResponse> element"},
    };
    test::run(DB::pushIntoJournal(QStringLiteral("stará chyba")));
    for (const auto& c : cases) {
        std::optional<CannedHttpsServer> failing;
        QUrl url;
        if (c.response.isEmpty()) {
            url = CannedHttpsServer().url();
        } else {
            failing.emplace();
            failing->respondWith(c.response);
            url = failing->url();
        }
        // The old row is kept in every case. A fault or an unreadable reply adds one error row;
        // otherwise the "offline" line is logged.
        const QStringList before = journal();
        test::LogCapture log;
        EXPECT_FALSE(handleBugreport(url));
        QStringList expected = before;
        if (!c.journaled.isEmpty())
            expected << c.journaled;
        EXPECT_EQ(journal(), expected);
        EXPECT_EQ(
            log.joined().contains(QStringLiteral("handleBugreport: offline, keeping journal for later: ")),
            c.journaled.isEmpty());
        advance(61s);
    }
}

// An empty journal sends nothing, and the upload-start option is never written.
TEST_F(HandleBugreport, EmptyJournalSendsNothing) {
    EXPECT_FALSE(handleBugreport());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(test::run(DB::getOption(QStringLiteral("BugreportUploadStarted"))), std::nullopt);
}

TEST_F(HandleBugreport, SendsAndEmptiesTheJournalOfItsOwnDatabase) {
    test::run(DB::pushIntoJournal(QStringLiteral("chyba zařízení")));
    const std::shared_ptr<db::Database> own = DB::currentDatabase();
    // Another database becomes current, while the upload below keeps the one it was given.
    DB::useDatabase(DB::openAt(dir.filePath(QStringLiteral("other.db"))));
    test::run(DB::pushIntoJournal(QStringLiteral("jiná databáze")));

    engine::BugreportUpload upload(own, Channel(server.url()), clock);
    EXPECT_TRUE(test::run(upload.handleBugreport()));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(callParams(server.requests()[0])[1]
                    .asStruct()
                    .at(u"BugReport")
                    .asString()
                    .endsWith(QStringLiteral("\nchyba zařízení")));
    // Only the database the upload was given lost its rows; the current one keeps its own.
    EXPECT_EQ(journal(), QStringList{QStringLiteral("jiná databáze")});
    // Switches back so that `journal()` reads the database the upload emptied.
    DB::useDatabase(own);
    EXPECT_TRUE(journal().isEmpty());
}
