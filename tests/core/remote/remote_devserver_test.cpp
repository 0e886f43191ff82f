// Every server method through Remote over real HTTPS against the stand-in server (CTest fixture).
#include "core/remote/my_xml_rpc.h"
#include "core/remote/remote.h"

#include "devserver_fixture.h"
#include "support/coro.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

using namespace remote;
using namespace std::chrono_literals;
using test::Devserver;

namespace {

// Client version sent as Tarvik2Version with each call in these tests.
const QString version = QStringLiteral("2.0.0");

// Runs one XML-RPC call through the fixture's channel with a 120 second limit and blocks on the
// coroutine via test::run, so a server fault or transport error comes out of here as a thrown
// exception.
XmlRpcValue call(const Credentials& who, const QString& method, XmlRpcStruct params) {
    return test::run(Devserver::channel().call(who, method, std::move(params), 120s));
}

// Turns a call's outcome into something the fault table can inspect: the exception the call threw,
// captured with current_exception, or a null pointer when the call returned normally.
std::exception_ptr failureOf(const Credentials& who, const QString& method, XmlRpcStruct params) {
    try {
        call(who, method, std::move(params));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Each pulled operation arrives as a JSON text string; this parses each one and collects its kind
// field in list order, so a test can compare the sequence of kinds. A string that is not JSON, or
// has no kind, makes parse or at throw.
std::vector<std::string> kindsOf(const XmlRpcList& ops) {
    std::vector<std::string> kinds;
    for (const XmlRpcValue& op : ops)
        kinds.push_back(nlohmann::json::parse(op.asString().toStdString()).at("kind"));
    return kinds;
}

// A small client database file made by SQL: one wholesaler, one card, one confirmed order.
QByteArray clientDatabase(const QString& path) {
    // The returned bytes are later compared byte for byte with the backup the server hands back.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The objed_zbozi row names product 12, which is the id the uploaded log later shows inside
    // the line.set operation's linekey.
    const char* sql =
        "CREATE TABLE karta (id_karty INTEGER PRIMARY KEY, jmeno TEXT, ico TEXT, tel1 TEXT, tel2 TEXT, tel3 "
        "TEXT,"
        " fak_adr TEXT, dod_adr TEXT, vedouci TEXT, poznamka TEXT, time_upraveno REAL, flags INTEGER);"
        "CREATE TABLE velkoobchod (id_velkoobchod INTEGER PRIMARY KEY, jmeno TEXT UNIQUE, priorita INTEGER,"
        " enabled INTEGER, mail TEXT, marze INTEGER, output_flags INTEGER, tyden INTEGER);"
        "CREATE TABLE objednavka (id_objed INTEGER PRIMARY KEY, id_karty INTEGER, id_to INTEGER,"
        " id_velkoobchod INTEGER, time_navstevy REAL, date_zavozu TEXT, obch_zastupce TEXT, poznamka TEXT,"
        " stav INTEGER, sleva INTEGER, cena INTEGER);"
        "CREATE TABLE poznamka (id_pozn INTEGER PRIMARY KEY, id_karty INTEGER, poznamka TEXT, time_zadano "
        "REAL,"
        " date_final STRING, stav INTEGER);"
        "CREATE TABLE objed_zbozi (id_vyrobku INTEGER, id_objed INTEGER, mnozstvi INTEGER);"
        "CREATE TABLE vyrobek (id_vyrobku INTEGER PRIMARY KEY, cislo_vyrobku INTEGER, jmeno TEXT,"
        " obsah_baleni TEXT, ks_ktn TEXT, cena INTEGER);"
        "INSERT INTO velkoobchod VALUES (1, 'Morvane', 1, 1, '', 25, 1, 0);"
        "INSERT INTO karta VALUES (1, 'Potraviny Na Rynku', '', '', '', '', '', '', '', '', 1700000000.0, 1);"
        "INSERT INTO objednavka VALUES (1, 1, 2, 1, 1700000100.0, '2024-01-10', 'Jan', '', 1, 0, 5980);"
        "INSERT INTO objed_zbozi VALUES (12, 1, 2);";
    // sqlite3_exec runs every statement in the one string in order; on failure the SQLite message
    // is attached to the expectation.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The handle is closed before the file is read back, so the bytes read are those of the
    // finished database.
    sqlite3_close(db);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Every test object builds demo by logging in as demo/demo when the object is constructed, before
// SetUp runs.
class RemoteDevserver : public ::testing::Test {
protected:
    // Without TARVIK_DEV_CA the build does not trust the development server's certificate, so
    // every test here is skipped rather than failing on TLS.
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
    }
    const Credentials demo = Devserver::login("demo", "demo");
};

} // namespace

// check_versions with since_seq 0 reports the highest TO id, 3, and the current sequence head.
// get_TOS then returns the TO rows after LastTOId in one batch, each table with a fixed row width.
TEST_F(RemoteDevserver, VersionCheckAndCatalogueBatches) {
    const XmlRpcStruct versions =
        call(demo, "check_versions", {{"Tarvik2Version", version}, {"device_id", "c_0"}, {"since_seq", 0}})
            .asStruct();
    EXPECT_EQ(versions.at(u"LastTO").asInt(), 3);
    EXPECT_GT(versions.at(u"seq").asInt(), 500);
    EXPECT_FALSE(versions.at(u"tarvik_client").asString().isEmpty());
    EXPECT_TRUE(
        versions.at(u"tarvik_client_update_link_windows").asString().startsWith(QLatin1String("https://")));

    const XmlRpcStruct batch =
        call(demo, "get_TOS", {{"LastTOId", 1}, {"batchsize", 25}, {"Tarvik2Version", version}}).asStruct();
    const XmlRpcList& tobjed = batch.at(u"tobjed").asList();
    // After LastTOId 1, with 3 as the last id, the batch holds two rows, and the first is id 2.
    ASSERT_EQ(tobjed.size(), 2u);
    EXPECT_EQ(tobjed[0].asList()[0].asInt(), 2);
    EXPECT_EQ(tobjed[0].asList().size(), 5u);
    EXPECT_GT(batch.at(u"vyrobek").asList().size(), 100u);
    EXPECT_EQ(batch.at(u"vyrobek").asList()[0].asList().size(), 6u);
    EXPECT_EQ(batch.at(u"kategorie").asList()[0].asList().size(), 3u);
    EXPECT_EQ(batch.at(u"to_kategorie").asList()[0].asList().size(), 4u);
    // Asking from the last id, 3, gives an empty tobjed list.
    EXPECT_TRUE(call(demo, "get_TOS", {{"LastTOId", 3}, {"batchsize", 25}, {"Tarvik2Version", version}})
                    .asStruct()
                    .at(u"tobjed")
                    .asList()
                    .empty());
}

TEST_F(RemoteDevserver, PushedOperationsComeBackInPages) {
    const Credentials jan = Devserver::login("jan", "heslo");
    // The sequence head before pushing; the pulls below count from it, so operations stored
    // earlier by other tests do not change the expected numbers.
    const qint64 head =
        call(jan, "check_versions", {{"Tarvik2Version", version}, {"device_id", "c_1"}, {"since_seq", 0}})
            .asStruct()
            .at(u"seq")
            .asInt();
    // A random device id: c_ followed by 64 random bits as 16 zero-padded hex digits. It is also
    // each operation's origin and opid prefix, so every run pushes fresh ids.
    const QString device =
        QStringLiteral("c_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    XmlRpcList ops;
    // Three karta.delete operations with gid g_0000000000000001 to g_0000000000000003 and opid
    // device:1 to device:3. Each carries a non-ASCII key and value, so the text must come back
    // unchanged.
    for (int i = 1; i <= 3; ++i)
        ops.push_back(QStringLiteral(
                          "{\"kind\":\"karta.delete\",\"gid\":\"g_%1\",\"etype\":\"karta\",\"origin\":\"%2\","
                          "\"ts\":1.5,\"opid\":\"%2:%3\",\"poznámka\":\"ž\"}")
                          .arg(i, 16, 10, QLatin1Char('0'))
                          .arg(device)
                          .arg(i));
    // The first two are pushed, then all three. The pulls below expect only three new sequence
    // numbers, so the two repeated operations must not be stored twice.
    call(jan, "sync_push", {{"ops", XmlRpcList(ops.begin(), ops.begin() + 2)}});
    call(jan, "sync_push", {{"ops", ops}});

    // limit 2 returns the first two operations, seq head+2 to resume from, and more set because a
    // third remains.
    const XmlRpcStruct first =
        call(jan, "sync_pull", {{"device_id", device}, {"since_seq", head}, {"limit", 2}}).asStruct();
    EXPECT_EQ(first.at(u"ops"), XmlRpcValue(XmlRpcList(ops.begin(), ops.begin() + 2)));
    EXPECT_EQ(first.at(u"seq").asInteger(), head + 2);
    EXPECT_TRUE(first.at(u"more").asBool());
    // Resuming from head+2 with a large limit returns only the third operation, seq head+3, and
    // more false.
    const XmlRpcStruct second =
        call(jan, "sync_pull", {{"device_id", device}, {"since_seq", head + 2}, {"limit", 10000}}).asStruct();
    EXPECT_EQ(second.at(u"ops"), XmlRpcValue(XmlRpcList{ops[2]}));
    EXPECT_EQ(second.at(u"seq").asInteger(), head + 3);
    EXPECT_FALSE(second.at(u"more").asBool());
}

// petra uploads a client database through backup_DB. Pulling from sequence 0 then returns
// operations derived from that file, and get_db_backup returns the uploaded bytes unchanged.
TEST_F(RemoteDevserver, OnboardingUploadBecomesTheUsersLogAndItsBackup) {
    const Credentials petra = Devserver::login("petra", "heslo");
    QTemporaryDir dir;
    const QByteArray bytes = clientDatabase(dir.filePath("tarvik.release.db"));
    // DBFileData carries the whole file as an XML-RPC base64 value.
    call(petra, "backup_DB",
         {{"DBVersion", "3"}, {"Tarvik2Version", version}, {"DBFileData", Base64Value::fromBytes(bytes)}});

    const XmlRpcStruct page =
        call(petra, "sync_pull", {{"device_id", "c_2"}, {"since_seq", 0}, {"limit", 10000}}).asStruct();
    // The five kinds follow the file's rows in this order: the wholesaler, the card, the order,
    // its one goods line and the order's confirmation.
    EXPECT_EQ(
        kindsOf(page.at(u"ops").asList()),
        (std::vector<std::string>{"velkoobchod.new", "karta.new", "order.new", "line.set", "order.confirm"}));
    // ordered_json keeps key order, so dump gives exactly this text: a tagged pair of cat and
    // product 12, taken from the objed_zbozi row.
    const auto line = nlohmann::ordered_json::parse(page.at(u"ops").asList()[3].asString().toStdString());
    EXPECT_EQ(line.at("linekey").dump(), R"({"__t":["cat",12]})");

    const XmlRpcValue backup = call(petra, "get_db_backup", {{"DBIVersion", 3}, {"Tarvik2Version", version}});
    // The base64 text may contain line breaks, so all whitespace is removed before decoding and
    // comparing with the uploaded bytes.
    QString text = backup.asBase64().base64String();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(QByteArray::fromBase64(text.toLatin1()), bytes);
}

TEST_F(RemoteDevserver, MethodsThatDeliverAnswerAndAreLogged) {
    const Credentials jan = Devserver::login("jan", "heslo");
    EXPECT_EQ(call(jan, "ping", {{"Tarvik2Version", version}}), XmlRpcValue(true));
    // pw_reset_trigger is sent with an empty digest, and so is send_bugreport below with the
    // No-Username name.
    EXPECT_EQ(call({"jan", ""}, "pw_reset_trigger", {{"Tarvik2Version", version}}), XmlRpcValue(true));
    // One order: a single goods row [12, 3], a header naming TO 2 with a note containing
    // diacritics, and an empty ostatni_vyrobky list.
    const XmlRpcStruct order{{"zbozi_mnozstvi", XmlRpcList{XmlRpcList{12, 3}}},
                             {"objed_header", XmlRpcStruct{{"id_to", 2}, {"poznamka", "Dovézt ráno"}}},
                             {"ostatni_vyrobky", XmlRpcList{}}};
    EXPECT_EQ(call(jan, "confirm_OBJED", {{"Objednavky", XmlRpcList{order}}, {"Tarvik2Version", version}}),
              XmlRpcValue(true));
    EXPECT_EQ(call(jan, "generate_souhrn_unpickled",
                   {{"SouhrnDataUnpickled", XmlRpcStruct{{"rok", 2025}}}, {"Tarvik2Version", version}}),
              XmlRpcValue(true));
    EXPECT_EQ(call(jan, "generate_vypis_unpickled",
                   {{"VypisDataV2Unpickled", XmlRpcStruct{{"mesic", 5}}}, {"Tarvik2Version", version}}),
              XmlRpcValue(true));
    EXPECT_EQ(call({"No-Username", ""}, "send_bugreport",
                   {{"ClientVersions", XmlRpcStruct{{"Username", "No-Username"}}}, {"BugReport", "chyba"}}),
              XmlRpcValue(true));

    // Other tests call the same server: the lines of this test are those of its credentials.
    const auto shortened = [](const Credentials& c) {
        return nlohmann::json::array({c.username.toStdString(), c.digest.left(8).toStdString()});
    };
    std::map<std::string, nlohmann::json> last;
    // Scans the whole call log and keeps, per method, the last line whose first parameter matches
    // the credentials this test used for that method. Later lines overwrite earlier ones.
    for (const nlohmann::json& line : Devserver::calls()) {
        const std::string method = line.at("method");
        // pw_reset_trigger and send_bugreport went out with their own empty-digest credentials;
        // every other method went out as jan.
        const Credentials& sender = method == "pw_reset_trigger" ? Credentials{"jan", ""}
                                    : method == "send_bugreport" ? Credentials{"No-Username", ""}
                                                                 : jan;
        if (line.at("params")[0] == shortened(sender))
            last[method] = line;
    }
    // Each of the six methods must have a matching log line, and its logged answer must be true.
    for (const char* method : {"ping", "pw_reset_trigger", "confirm_OBJED", "generate_souhrn_unpickled",
                               "generate_vypis_unpickled", "send_bugreport"}) {
        ASSERT_TRUE(last.count(method)) << method;
        EXPECT_EQ(last[method].at("answer"), true) << method;
    }
    // Only 8 characters of the digest reach the log.
    EXPECT_EQ(last["ping"].at("params")[0][1].get<std::string>().size(), 8u);
    // The note's non-ASCII text appears unchanged in the logged params.
    EXPECT_EQ(last["confirm_OBJED"].at("params")[1].at("Objednavky")[0].at("objed_header").at("poznamka"),
              "Dovézt ráno");
}

TEST_F(RemoteDevserver, FaultsMapToTheirTexts) {
    const Credentials jan = Devserver::login("jan", "heslo");
    // Cases: a wrong password gives 1001 and the default login text. The same code with an
    // override map, for pw_reset_trigger, gives the override text. get_db_backup for jan gives
    // 1007, and confirm_OBJED as host gives 1008. sync_pull with only device_id gives code 1 and
    // the generic refusal text.
    const struct {
        Credentials who;
        QString method;
        XmlRpcStruct params;
        Remote::MessageOverrides overrides;
        int code;
        QString message;
    } cases[] = {
        {Devserver::login("jan", "spatne"),
         "ping",
         {{"Tarvik2Version", version}},
         {},
         1001,
         QStringLiteral(
             "Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím (Menu > Upravit přihlašovací "
             "údaje), že jsou údaje zadány správně.")},
        {{"nikdo", ""},
         "pw_reset_trigger",
         {{"Tarvik2Version", version}},
         {{1001, "Neplatné uživatelské jméno."}},
         1001,
         QStringLiteral("Neplatné uživatelské jméno.")},
        {jan,
         "get_db_backup",
         {{"DBIVersion", 3}, {"Tarvik2Version", version}},
         {},
         1007,
         QStringLiteral("Nebyla nalezena žádná záloha.")},
        {Devserver::login("host", "heslo"),
         "confirm_OBJED",
         {{"Objednavky", XmlRpcList{}}, {"Tarvik2Version", version}},
         {},
         1008,
         QStringLiteral("K této akci nemáte oprávnění.")},
        {jan,
         "sync_pull",
         {{"device_id", "c_3"}},
         {},
         1,
         QStringLiteral("Server požadavek zamítl. Opakujte později.")},
    };
    for (const auto& c : cases) {
        const std::exception_ptr e = failureOf(c.who, c.method, c.params);
        try {
            // Rethrowing sorts the outcome: a Fault has its code checked, and any other exception
            // fails the case and prints its errorText.
            std::rethrow_exception(e);
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), c.code) << c.method.toStdString();
        } catch (...) {
            ADD_FAILURE() << c.method.toStdString() << ": " << errorText(e).toStdString();
        }
        // err2Msg gets the same exception_ptr together with the case's overrides.
        EXPECT_EQ(Remote::err2Msg(e, c.overrides), c.message) << c.method.toStdString();
    }
}

// Calls ping through MyXmlRpc at the localhost URL with a 15 second limit, bypassing the fixture's
// channel. The credentials go first as their XML-RPC form, and a true answer means the TLS
// handshake accepted the certificate for that host name.
TEST_F(RemoteDevserver, CertificateNamesLocalhostToo) {
    const XmlRpcValue answer =
        test::run(MyXmlRpc::call(Devserver::url(QStringLiteral("localhost")), QStringLiteral("ping"),
                                 {demo.toXmlRpc(), XmlRpcStruct{{"Tarvik2Version", version}}}, 15s));
    EXPECT_EQ(answer, XmlRpcValue(true));
}
