/*
 * Starts a Python development server as a child process in its own state folder, learns the port
 * it chose from a file it writes there, and stops it on request or at destruction. The state
 * folder holds the server log, a call log and the data directory. start must have returned before
 * url gives a usable address. armReplyCut sends a control call through the server's own channel,
 * and storedOps reads the server's SQLite file directly, read-only, to list one user's operations
 * in stored order.
 */
#include "devserver_process.h"

#include "support/coro.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>

#include <stdexcept>

namespace test {

DevserverProcess::DevserverProcess(QString stateDir, QStringList extraArgs)
    : m_state(std::move(stateDir))
    , m_extraArgs(std::move(extraArgs)) {
    QDir().mkpath(m_state);
}

DevserverProcess::~DevserverProcess() {
    // Exceptions from stop are swallowed so that destruction never throws.
    try {
        stop();
    } catch (...) {
    }
}

QString DevserverProcess::dataDir() const {
    return m_state + QStringLiteral("/data");
}

bool DevserverProcess::running() const {
    return m_process && m_process->state() == QProcess::Running;
}

void DevserverProcess::start() {
    if (running())
        return;
    // The port file is removed first, so a file left from an earlier start is never taken as the
    // new port.
    const QString portFile = m_state + QStringLiteral("/port");
    QFile::remove(portFile);
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Output is appended, so logs from earlier starts of the same state folder are kept.
    m_process->setStandardOutputFile(m_state + QStringLiteral("/server.log"), QIODevice::Append);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process->setProcessEnvironment(env);
    // Port 0 lets the server choose a free port, which it then reports through the port file.
    QStringList args{QStringLiteral(TARVIK_TEST_DEVSERVER_DIR "/serve.py"),
                     QStringLiteral("--port"),
                     QStringLiteral("0"),
                     QStringLiteral("--port-file"),
                     portFile,
                     QStringLiteral("--data"),
                     dataDir(),
                     QStringLiteral("--log"),
                     m_state + QStringLiteral("/calls.jsonl")};
    args << m_extraArgs;
    m_process->start(QStringLiteral("python3"), args);
    if (!m_process->waitForStarted(10000))
        throw std::runtime_error("devserver: python3 did not start");

    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to 30 s. An empty or half-written file reads as 0 and keeps the
    // wait going.
    while (waited.elapsed() < 30000) {
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            m_port = f.readAll().trimmed().toInt();
            if (m_port > 0)
                return;
        }
        // If the server has already exited, the loop stops waiting and the throw below points to
        // the log.
        if (m_process->state() != QProcess::Running)
            break;
        QThread::msleep(20);
    }
    throw std::runtime_error("devserver: no port after start; see " + m_state.toStdString() + "/server.log");
}

void DevserverProcess::stop() {
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        m_process->terminate();
        // A polite terminate gets 10 s before the process is killed.
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

QUrl DevserverProcess::url() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port));
}

void DevserverProcess::armReplyCut(const remote::Credentials& who, const QString& method, int skip) {
    remote::XmlRpcStruct params;
    params.insert(QStringLiteral("method"), method);
    // Sends the method name and a skip count as the fault's parameters.
    params.insert(QStringLiteral("skip"), qint64(skip));
    run(channel().call(who, QStringLiteral("devserver_arm_fault"), std::move(params)));
}

std::vector<std::pair<QString, QString>> DevserverProcess::storedOps(const QString& user) const {
    sqlite3* db = nullptr;
    const QByteArray path = (dataDir() + QStringLiteral("/server.sqlite3")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here too.
        sqlite3_close(db);
        throw std::runtime_error("devserver: cannot open its database");
    }
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::pair<QString, QString>> out;
    // Ordering by seq returns the operations in the order the server stored them.
    sqlite3_prepare_v2(db, "SELECT opid, op_json FROM oplog WHERE user = ? ORDER BY seq", -1, &stmt, nullptr);
    const QByteArray name = user.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound value does not depend on the
    // local buffer staying alive.
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

} // namespace test
