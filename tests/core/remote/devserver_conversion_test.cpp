// The stand-in server turns an uploaded database into the same operations the device's own recorder
// writes for those rows (identities aside).
#include "core/db/db.h"
#include "core/remote/remote.h"
#include "core/sync/sync_ops.h"
#include "core/sync/sync_store.h"

#include "core/db/db_fixture.h"
#include "devserver_fixture.h"
#include "support/coro.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

using namespace remote;
using namespace std::chrono_literals;
using synchro::SyncOps;
using test::Devserver;

namespace {

using Json = nlohmann::ordered_json;

// Replaces what differs between two recordings of the same rows: entity and device identities and
// the recording times.
class Identities {
public:
    // Parses with ordered_json, so the dumped strings compared by the test still follow the op's
    // key order.
    Json normalised(const QString& opText) { return walk(Json::parse(opText.toStdString())); }

private:
    // Strings go through text(), and lists and objects are rebuilt recursively; numbers, booleans
    // and null pass unchanged.
    Json walk(const Json& v) {
        if (v.is_string())
            return text(v.get<std::string>());
        if (v.is_array()) {
            Json out = Json::array();
            for (const Json& item : v)
                out.push_back(walk(item));
            return out;
        }
        if (!v.is_object())
            return v;
        Json out = Json::object();
        for (const auto& [key, value] : v.items()) {
            // Recording times differ between runs, so ts becomes "TS" and every epoch becomes the
            // same tagged pair.
            if (key == "ts")
                out[key] = "TS";
            else if (key == "epoch")
                out[key] = Json{{"__t", {"TS", "ORIGIN"}}};
            else
                out[key] = walk(value);
        }
        return out;
    }
    std::string text(const std::string& s) {
        static const QRegularExpression gid(QStringLiteral("^g_[0-9a-f]{16}$"));
        static const QRegularExpression opid(QStringLiteral("^c_[0-9a-f]{16}(:\\d+)?$"));
        const QString q = QString::fromStdString(s);
        if (gid.match(q).hasMatch())
            return m_gids.try_emplace(s, "G" + std::to_string(m_gids.size() + 1)).first->second;
        // Device ids and opids become ORIGIN plus any ":n" suffix, so the op sequence numbers
        // still have to agree.
        if (const auto m = opid.match(q); m.hasMatch())
            return "ORIGIN" + m.captured(1).toStdString();
        return s;
    }
    std::map<std::string, std::string> m_gids;
};

class ServerConversion : public test::DbTest {
protected:
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        // The test is skipped before DbTest::SetUp runs, so no database is prepared.
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        DbTest::SetUp();
    }
};

} // namespace

TEST_F(ServerConversion, UploadedDatabaseBecomesTheOperationsTheDeviceRecords) {
    test::run(DB::transaction([](db::Sql& sql) {
        sql.exec(QStringLiteral(
            "INSERT INTO velkoobchod VALUES (2, 'Nápoje Horácko', 2, 1, 'prodej@napoje.example', 20, 0, 2);"
            "INSERT INTO karta VALUES (7, 'Potraviny U Lípy', '12345678', '+420 600 000 001', NULL, '',"
            " 'Hlavní 1, Jihlava', 'Hlavní 1, Jihlava', 'Jana Lípová', 'Zavřeno \"ve středu\"', "
            "1700000000.25, NULL);"
            "INSERT INTO karta VALUES (8, 'Drogerie Pomněnka', '', '', '', '', '', '', '', '', 1700000000.0, "
            "0);"
            "INSERT INTO poznamka VALUES (3, 7, 'Zavolat', 1700000100.5, '2024-05-01', 0),"
            " (4, NULL, 'Bez karty', 1700000200.0, '', 1);"
            "INSERT INTO tobjed VALUES (2, 1700000000.0, 'Potraviny', 1, 2);"
            "INSERT INTO vyrobek VALUES (5, 501, 'Mouka hladká', '1 kg', '10', 1990),"
            " (6, NULL, 'Cukr', '1 kg', '10', 2490), (-1, NULL, 'Dárkový koš', '1 ks', '', 35000);"
            "INSERT INTO objednavka VALUES (11, 7, 2, 1, 1700000300.0, '2024-05-02', 'Petr', '', 1, 5, "
            "39800),"
            " (12, 8, 2, 2, 1700000400.0, '2024-05-09', 'Petr', 'Ráno', 0, -3, 4480);"
            "INSERT INTO objed_zbozi VALUES (5, 11, 2), (-1, 11, 1), (5, 12, 1), (6, 12, 1);"));
        // Records velkoobchod operations for ids 0 to 2, then the cards, notes and orders inserted
        // above, in the order the device records them.
        for (qint64 id : {0, 1, 2})
            SyncOps::velkoobchod(sql, id, std::nullopt);
        SyncOps::karta(sql, 7, std::nullopt);
        SyncOps::karta(sql, 8, std::nullopt);
        SyncOps::pozn(sql, 3, std::nullopt);
        SyncOps::pozn(sql, 4, std::nullopt);
        SyncOps::saveOrder(sql, 11, std::nullopt);
        // Only order 11 gets a state change after saving, so the conversion must produce that
        // extra operation too.
        SyncOps::orderStav(sql, 11, 1);
        SyncOps::saveOrder(sql, 12, std::nullopt);
    }));
    // Reads the device's first page of the log as JSON texts in log order.
    const QStringList deviceOps =
        test::run(DB::run([](db::Sql& sql) { return synchro::SyncStore(sql).oplogPage(0).jsons; }));

    const QByteArray bytes = test::run(DB::getDBBytes()); // as onboarding uploads them
    const Credentials eva = Devserver::login("eva", "heslo");
    // Uploads the whole database as base64 through backup_DB, allowing 120 s.
    test::run(Devserver::channel().call(
        eva, "backup_DB",
        {{"DBVersion", "3"}, {"Tarvik2Version", "2.0.0"}, {"DBFileData", Base64Value::fromBytes(bytes)}},
        120s));
    // Pulls every server op from sequence 0 as another device id, with a limit high enough for
    // this data.
    const XmlRpcList serverOps =
        test::run(Devserver::channel().call(eva, "sync_pull",
                                            {{"device_id", "c_9"}, {"since_seq", 0}, {"limit", 10000}}, 60s))
            .asStruct()
            .at(u"ops")
            .asList();

    // The counts must match before pairing ops by position. Each side gets its own Identities, so
    // gid numbering restarts for each recording.
    ASSERT_EQ(serverOps.size(), std::size_t(deviceOps.size()));
    Identities onDevice, onServer;
    for (qsizetype i = 0; i < deviceOps.size(); ++i)
        EXPECT_EQ(onServer.normalised(serverOps[i].asString()).dump(),
                  onDevice.normalised(deviceOps[i]).dump())
            << "operation " << i << "\n  device: " << deviceOps[i].toStdString()
            << "\n  server: " << serverOps[i].asString().toStdString();
}
