/*
 * Supplies the fixtures for tests that drive the app's holder (AppCubit) through whole cycles
 * against a real XML-RPC server, either a started server process or a scripted one. CycleTest
 * builds the holder on the test database with manual timers. StateLog records each published
 * change through signal connections, and FakeShell logs progress dialogs as open/close pairs. Both
 * server fixtures reduce the server's record of calls to short strings through the shared describe
 * helper, so tests compare call sequences as plain lists. makeCubit reads the server URL and the
 * database as they stand, so login and any server start must come before it.
 */
#include "cycle_fixture.h"

#include "app/spawn.h"
#include "core/oplog/wire.h"
#include "core/remote/tls_configuration.h"
#include "support/op_generator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <nlohmann/json.hpp>

namespace test {

namespace {

// Logs "open <text>" when built and "close <text>" when destroyed into the shell's dialogs list,
// so a test sees both that a dialog appeared and that the holder released it. The list is held by
// reference and must outlive every progress object.
class FakeProgress final : public AppShell::Progress {
public:
    FakeProgress(QStringList& log, QString text)
        : m_log(log)
        , m_text(std::move(text)) {
        m_log << QStringLiteral("open ") + m_text;
    }
    ~FakeProgress() override { m_log << QStringLiteral("close ") + m_text; }

private:
    QStringList& m_log;
    QString m_text;
};

// Builds a one-line summary of a call: the method name, then " key=value" for each listed key the
// request carries, in the listed order. Absent keys are skipped, and methods not listed give the
// bare name. For example get_TOS with LastTOId 3 and batchsize 25 gives "get_TOS LastTOId=3
// batchsize=25", while a check_versions without since_seq gives just "check_versions". The member
// callback lets JSON and XML-RPC requests share this code.
QString describe(const QString& method, const std::function<std::optional<QString>(const char*)>& member) {
    QStringList keys;
    if (method == QLatin1String("check_versions") || method == QLatin1String("sync_pull"))
        keys = {QStringLiteral("since_seq")};
    else if (method == QLatin1String("get_TOS"))
        keys = {QStringLiteral("LastTOId"), QStringLiteral("batchsize")};
    else if (method == QLatin1String("backup_DB"))
        keys = {QStringLiteral("DBVersion")};
    QString out = method;
    for (const QString& key : keys)
        if (const std::optional<QString> value = member(key.toLatin1().constData()))
            out += QLatin1Char(' ') + key + QLatin1Char('=') + *value;
    return out;
}

} // namespace

QCoro::Task<std::unique_ptr<AppShell::Progress>> FakeShell::startProgress(QString text) {
    co_return std::make_unique<FakeProgress>(dialogs, std::move(text));
}

StateLog::StateLog(AppCubit& cubit) {
    // m_context is the receiver, so every connection ends when the log is destroyed and never
    // calls into a dead log.
    QObject::connect(&cubit, &AppCubit::syncStatusChanged, &m_context, [this, &cubit] {
        const std::optional<SyncStatus>& s = cubit.state().syncStatus;
        // A status with text "x" and progress 0.5 is logged as "x @ 0.5"; a cleared status is
        // logged as "-".
        if (!s)
            statuses << QStringLiteral("-");
        else if (s->progress())
            statuses << s->text() + QStringLiteral(" @ ") + QString::number(*s->progress());
        else
            statuses << s->text();
    });
    QObject::connect(&cubit, &AppCubit::isSyncingChanged, &m_context,
                     [this, &cubit] { syncing << cubit.state().isSyncing; });
    QObject::connect(&cubit, &AppCubit::snackChanged, &m_context, [this, &cubit] {
        snacks << (cubit.state().snack ? cubit.state().snack->text() : QStringLiteral("-"));
    });
}

// Matches either exactly or with any progress suffix, so "x" also finds "x @ 0.25" but not "xy".
bool StateLog::showedStatus(const QString& text) const {
    for (const QString& s : statuses)
        if (s == text || s.startsWith(text + QStringLiteral(" @ ")))
            return true;
    return false;
}

// Both writes go to the database, so they must come before makeCubit for the holder's initial
// state to include them.
void CycleTest::login(const QString& user, const QString& password, bool onboarded) {
    run(DB::saveCredentials(user, password));
    if (onboarded)
        run(DB::setOption(QStringLiteral("LastVersionRunning"), QStringLiteral("2.0.0")));
}

AppCubit& CycleTest::makeCubit() {
    const std::shared_ptr<AppEngine> engine = AppEngine::program(channel());
    // initial reads the start-up state from the database as it is now.
    AppState start = run(AppCubit::initial(engine));
    cubit = std::make_unique<AppCubit>(std::move(start), engine, AppServer::program(channel()), timers);
    // The shell is attached before settle, so any dialog or URL the holder opens during start-up
    // is recorded.
    cubit->setShell(shell);
    settle();
    return *cubit;
}

// Polls done between event-loop passes of up to 10 ms each until the deadline. done is checked
// once more after the loop, so a condition that became true at the last moment still passes.
// ASSERT_TRUE returns only from this function, and the caller continues after a failure.
void CycleTest::runUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(done()) << "the condition did not come true in time";
}

QStringList CycleTest::journal() {
    QStringList messages;
    // section from index 1 drops the first line of each message and keeps all later lines; a
    // message without a newline becomes empty.
    for (const db::JournalRow& row : run(DB::getBugJournalRows()))
        messages << row.msg.section(QLatin1Char('\n'), 1);
    return messages;
}

std::optional<QString> CycleTest::option(const QString& key) {
    return run(DB::getOption(key));
}

// Sends one sync_push as user who, carrying a single new-card operation from another origin, so
// the holder's next pull sees a change it did not make itself. The card id is "g_c" plus n
// zero-padded to 15 digits: n=7 gives "g_c000000000000007".
void CycleTest::pushForeignCard(const remote::Credentials& who, int n) {
    const QString origin = QStringLiteral("c_00000000000000b1");
    const synchro::Op op =
        testgen::foreignNewCard(n, QStringLiteral("g_c%1").arg(n, 15, 10, QLatin1Char('0')), origin);
    remote::XmlRpcStruct push{
        {QStringLiteral("ops"), remote::XmlRpcList{QString::fromUtf8(synchro::dumpsOp(op))}}};
    run(channel().call(who, QStringLiteral("sync_push"), std::move(push)));
}

void CycleTest::SetUp() {
    DataTest::SetUp();
    // Built once per program and counted against the first call's limit: reading the system's
    // authorities takes seconds in a sanitized build under load, which these tests are not about.
    remote::tlsConfiguration().waitForFinished();
}

// settle lets outstanding work finish before the holder is destroyed, and the holder is gone
// before the base tear-down runs.
void CycleTest::TearDown() {
    settle();
    cubit.reset();
    DataTest::TearDown();
}

// GTEST_SKIP returns from SetUp at once, so the base SetUp never runs and the test body is
// skipped.
void DevserverCycleTest::SetUp() {
#ifndef TARVIK_DEV_CA
    GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
    CycleTest::SetUp();
}

// Every added user gets the password heslo. extraArgs come after the defaults, and the server
// works in serverDir, where calls() later finds calls.jsonl.
void DevserverCycleTest::startServer(QStringList extraArgs) {
    QStringList args{QStringLiteral("--demo-date"), QStringLiteral("2024-05-01")};
    for (const char* user : {"jan", "petra", "eva"})
        args << QStringLiteral("--add-user") << QLatin1String(user) + QStringLiteral(":heslo");
    args << extraArgs;
    server = std::make_unique<DevserverProcess>(serverDir.path(), args);
    server->start();
}

// The holder is torn down first, while the server can still answer; the server object is released
// after it.
void DevserverCycleTest::TearDown() {
    CycleTest::TearDown();
    server.reset();
}

// Reads the server's JSON-lines log, one object per call. params[0][0] is taken as the user and
// params[1] as the request. Calls of other users are skipped, and a missing file gives an empty
// list.
QStringList DevserverCycleTest::calls(const QString& user) const {
    QFile f(serverDir.filePath(QStringLiteral("calls.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray log = f.readAll();
    // A call the server is logging at this moment has no line end yet: it is left out.
    const QByteArray complete = log.left(log.lastIndexOf('\n') + 1);
    QStringList out;
    // Splitting after the final newline leaves an empty last piece, which the check below skips. A
    // log with no newline at all keeps nothing, because lastIndexOf gives -1 and left(0) is empty.
    for (const QByteArray& line : complete.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const nlohmann::json call = nlohmann::json::parse(line.toStdString());
        const nlohmann::json& params = call.at("params");
        if (params.at(0).at(0).get<std::string>() != user.toStdString())
            continue;
        const nlohmann::json& request = params.at(1);
        out << describe(QString::fromStdString(call.at("method").get<std::string>()),
                        [&](const char* key) -> std::optional<QString> {
                            if (!request.contains(key))
                                return std::nullopt;
                            const nlohmann::json& v = request.at(key);
                            // Strings appear bare; numbers and other values appear through dump,
                            // so since_seq 12 reads "12".
                            return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
                        });
    }
    return out;
}

remote::Credentials DevserverCycleTest::credentials(const QString& user, const QString& password) {
    return {user, DB::hashPassword(password)};
}

void ScriptedCycleTest::SetUp() {
#ifndef TARVIK_DEV_CA
    GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
    CycleTest::SetUp();
}

QStringList ScriptedCycleTest::calls() const {
    QStringList out;
    for (const ScriptedXmlRpcServer::Call& call : server.calls()) {
        const remote::XmlRpcStruct* request =
            call.params.size() > 1 ? call.params[1].get<remote::XmlRpcStruct>() : nullptr;
        out << describe(call.method, [&](const char* key) -> std::optional<QString> {
            const remote::XmlRpcValue* v = request ? request->find(QString::fromLatin1(key)) : nullptr;
            if (!v)
                return std::nullopt;
            // String values appear without quotes; other values appear through toString.
            return v->get<QString>() ? *v->get<QString>() : v->toString();
        });
    }
    return out;
}

// Each key becomes a five-element row: the key, 1700000000 plus the key as a double, the name
// "Katalog <key>", then 1 and 0. The other three lists stay empty. For keys {3} there is one row,
// [3, 1700000003.0, "Katalog 3", 1, 0].
remote::XmlRpcValue catalogueBatch(const QList<qint64>& keys) {
    remote::XmlRpcList tobjed;
    for (const qint64 key : keys)
        tobjed.push_back(remote::XmlRpcList{key, 1700000000.0 + double(key),
                                            QStringLiteral("Katalog %1").arg(key), qint64(1), qint64(0)});
    return remote::XmlRpcStruct{{QStringLiteral("tobjed"), std::move(tobjed)},
                                {QStringLiteral("vyrobek"), remote::XmlRpcList{}},
                                {QStringLiteral("kategorie"), remote::XmlRpcList{}},
                                {QStringLiteral("to_kategorie"), remote::XmlRpcList{}}};
}

} // namespace test
