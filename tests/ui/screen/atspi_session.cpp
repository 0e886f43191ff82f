/*
 * Brings up a private D-Bus session bus and an AT-SPI accessibility bus for one test process, and
 * lets a separate script read this process's accessible tree through them. The constructor writes
 * a bus configuration into a temporary folder, starts dbus-daemon and takes its address from the
 * first line it prints. It then starts at-spi-bus-launcher against that address and polls until
 * the accessibility bus answers, with both steps sharing one deadline. Only after both answer does
 * it export the address into this process's environment, so it has to run before Qt's
 * accessibility bridge connects. Each child runs in its own process group, and the destructor
 * stops the launcher before the session bus.
 */
#include "atspi_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace test {
namespace {

// One limit for the whole start-up: reading the session bus's address and waiting for the
// accessibility bus's answer both count against these 30 seconds.
constexpr int kStartLimitMs = 30000;
// Set only at the end of a constructor that got both buses answering, and cleared by the
// destructor; current() throws while it is null.
AtSpiSession* g_current = nullptr;

// A bus that starts nothing by itself: whatever runs on it, the session started.
QByteArray busConfig(const QString& dir) {
    // The bus listens on a socket created in the given folder, accepts only EXTERNAL
    // authentication and lets any client own any name and send to any destination, so the launcher
    // and the application can register without further policy.
    return QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
        .arg(dir)
        .toUtf8();
}

// A child in a process group of its own (so that what it starts is stopped with it) that gets
// SIGTERM when this process dies.
std::unique_ptr<QProcess> ownedChild(const QProcessEnvironment& env) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    // Runs in the child between fork and exec: setpgid(0, 0) makes the child lead a new group
    // whose id equals its pid, which stopGroup relies on when it signals the negated pid.
    process->setChildProcessModifier([] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    return process;
}

// Signals the whole group through the leader's pid as group id: SIGTERM first, then SIGKILL if the
// leader has not finished within ten seconds.
void stopGroup(QProcess* process) {
    if (!process || process->state() == QProcess::NotRunning)
        return;
    const pid_t group = static_cast<pid_t>(process->processId());
    ::kill(-group, SIGTERM);
    if (!process->waitForFinished(10000))
        ::kill(-group, SIGKILL);
    process->waitForFinished(10000);
    ::kill(-group, SIGKILL); // whatever of the group outlived its leader
}

// Asks the name org.a11y.Bus for its address over the given session bus; true only when dbus-send
// exits normally with code 0 within ten seconds, so a name nobody owns yet counts as not
// answering.
bool accessibilityBusAnswers(const QString& address) {
    QProcess ask;
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--bus=") + address, QStringLiteral("--print-reply"),
               QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
               QStringLiteral("org.a11y.Bus.GetAddress")});
    return ask.waitForFinished(10000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
}

} // namespace

AtSpiSession::AtSpiSession() {
    // A temporary folder that could not be created stops the constructor before any process
    // starts.
    if (!m_dir.isValid())
        throw std::runtime_error("no folder for the D-Bus session");
    QFile config(m_dir.filePath(QStringLiteral("session.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(busConfig(m_dir.path())) < 0)
        throw std::runtime_error("the D-Bus configuration cannot be written");
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    m_sessionBus = ownedChild(env);
    // --print-address=1 writes the address to standard output, the channel read below; --nofork
    // keeps the daemon itself as the child, so its group is the one stopGroup signals.
    m_sessionBus->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                         QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    const QDeadlineTimer deadline(kStartLimitMs);
    // Waits for one full line, ending early if the daemon exits or the deadline passes; an empty
    // line read afterwards then means the session did not start.
    while (!m_sessionBus->canReadLine() && m_sessionBus->state() != QProcess::NotRunning &&
           !deadline.hasExpired())
        m_sessionBus->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    m_address = QString::fromUtf8(m_sessionBus->readLine()).trimmed();
    if (m_address.isEmpty())
        throw std::runtime_error("the D-Bus session did not start");

    // The launcher gets the system environment plus the new bus address, the temporary folder as
    // its runtime folder and the in-memory settings backend, so its settings writes stay in
    // memory.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    m_launcher = ownedChild(env);
    // The launcher's error output goes straight to this process's stderr, so its failures show in
    // the test log.
    m_launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                      {QStringLiteral("--launch-immediately")});
    // Polls every 50 ms against the deadline set for the session bus; a launcher that has exited
    // ends the wait at once with an exception instead of running to the limit.
    while (!accessibilityBusAnswers(m_address)) {
        if (deadline.hasExpired() || m_launcher->state() == QProcess::NotRunning)
            throw std::runtime_error("the accessibility bus did not start");
        QThread::msleep(50);
    }

    // Exported only after both buses answer, for Qt's bridge and for children started later, such
    // as the tree reader.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    // Qt's bridge otherwise waits for a screen reader to switch accessibility on.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    g_current = this;
}

// The launcher goes first, then the session bus it was started on.
AtSpiSession::~AtSpiSession() {
    g_current = nullptr;
    stopGroup(m_launcher.get());
    stopGroup(m_sessionBus.get());
}

AtSpiSession& AtSpiSession::current() {
    if (!g_current)
        throw std::logic_error("no AT-SPI session");
    return *g_current;
}

// Runs the tree script with this process's pid and waits with QTest::qWaitFor, which keeps
// processing events so this application can answer the script's AT-SPI calls; a blocking wait
// would leave those calls unanswered until the limit.
std::optional<QList<AccessibleNode>> AtSpiSession::readTree(int timeoutMs) const {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARVIK_ACCESSIBLE_TREE_SCRIPT),
                                                      QString::number(QCoreApplication::applicationPid())});
    // On timeout the script is killed and reaped before nothing is returned; a non-zero exit or a
    // crash also gives nothing.
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, timeoutMs)) {
        reader.kill();
        reader.waitForFinished();
        return std::nullopt;
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return std::nullopt;
    QList<AccessibleNode> nodes;
    // Each non-empty output line is one JSON object; nodes keep output order, with depth telling
    // the nesting. A line that does not parse yields an empty object and so a node of depth 0 with
    // empty role and name and showing false.
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        nodes.append({o.value(QLatin1String("depth")).toInt(), o.value(QLatin1String("role")).toString(),
                      o.value(QLatin1String("name")).toString(), o.value(QLatin1String("showing")).toBool()});
    }
    return nodes;
}

} // namespace test
