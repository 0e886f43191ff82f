#pragma once

#include "core/remote/channel.h"
#include "core/remote/credentials.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace test {

// The stand-in server as a child process of the test, with its own data folder that survives a
// restart, on a port of its own after each start. Needs python3 on the PATH.
class DevserverProcess {
public:
    // `extraArgs` go after the data folder, port and log options.
    DevserverProcess(QString stateDir, QStringList extraArgs);
    ~DevserverProcess();
    DevserverProcess(const DevserverProcess&) = delete;
    DevserverProcess& operator=(const DevserverProcess&) = delete;

    void start();
    // SIGTERM, then waits for a clean exit.
    void stop();
    void restart() {
        stop();
        start();
    }
    bool running() const;
    int port() const { return m_port; }
    // The server as it runs now.
    QUrl url() const;
    remote::Channel channel() const { return remote::Channel(url()); }

    // Cuts the reply of the call of `method` after the next `skip` calls (see the server's faults.py).
    void armReplyCut(const remote::Credentials& who, const QString& method, int skip);

    // The server's operation log of one user, in seq order: (opid, text) pairs.
    std::vector<std::pair<QString, QString>> storedOps(const QString& user) const;
    QString dataDir() const;

private:
    QString m_state;
    QStringList m_extraArgs;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

} // namespace test
