#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace test {

// One object of an application's accessible tree as a screen reader reads it through AT-SPI.
struct AccessibleNode {
    int depth = 0;
    QString role; // AT-SPI's role name: "push button", "password text", "alert", ...
    QString name;
    bool showing = false;
};

// A D-Bus session and an AT-SPI registry of the test's own, started before the application object
// (Qt's bridge connects to them when it starts) and stopped at the end, with all they started. A
// test process that dies takes them with it.
class AtSpiSession {
public:
    // Starts the session bus and the accessibility bus with its registry, and points this process
    // at them; throws when they do not come up.
    AtSpiSession();
    ~AtSpiSession();
    AtSpiSession(const AtSpiSession&) = delete;
    AtSpiSession& operator=(const AtSpiSession&) = delete;

    // The accessible tree of the application of this process, read by a separate AT-SPI client
    // while the event loop runs (the application answers the client's calls from it); nothing when
    // it could not be read within the limit.
    std::optional<QList<AccessibleNode>> readTree(int timeoutMs = 60000) const;

    // The session of this test process.
    static AtSpiSession& current();

private:
    QTemporaryDir m_dir;
    QString m_address;
    std::unique_ptr<QProcess> m_sessionBus;
    std::unique_ptr<QProcess> m_launcher;
};

} // namespace test
