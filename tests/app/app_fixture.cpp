/*
 * Provides the test doubles and helpers for the app-holder tests. FakeEngine and FakeServer count
 * their calls, run an optional hook, rethrow a failure if one is set and otherwise give fixed
 * answers, so a test can script each step of a sync. DbGate blocks the database worker until
 * open(), letting tests start several operations before any answer arrives. settle pumps events
 * until no spawned work is left; PropertySignals counts notify signals per property; AppTest reads
 * the journal and the options table.
 */
#include "app_fixture.h"

#include "app/spawn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace test {

// The count goes up and the hook runs before a set failure is thrown, so a failing probe still
// counts.
QCoro::Task<engine::SyncProbe> FakeEngine::probe() {
    ++probes;
    if (beforeProbe)
        beforeProbe();
    if (probeFailure)
        std::rethrow_exception(probeFailure);
    co_return engine::SyncProbe{QStringLiteral("c_00000000000000a1"), 0};
}

QCoro::Task<PullCount> FakeEngine::pull(remote::Credentials, synchro::Progress, std::optional<qint64>) {
    co_return PullCount{};
}

// The credentials are recorded before any failure, so a test can check them even when the push
// fails.
QCoro::Task<int> FakeEngine::push(remote::Credentials credentials, synchro::Progress) {
    ++pushes;
    pushedAs = credentials;
    if (beforePush)
        beforePush();
    if (pushFailure)
        std::rethrow_exception(pushFailure);
    co_return 0;
}

// Counts every question, so tests can see how often the holder asked.
QCoro::Task<bool> FakeEngine::hasUnpushed() {
    ++unpushedAsked;
    if (unpushedFailure)
        std::rethrow_exception(unpushedFailure);
    co_return unpushed;
}

QCoro::Task<bool> FakeEngine::needsOnboarding() {
    co_return onboarding;
}

QCoro::Task<void> FakeEngine::markOnboarded() {
    onboarding = false;
    co_return;
}

QCoro::Task<bool> FakeEngine::hasLocalUserData() {
    if (beforeLocalData)
        beforeLocalData();
    co_return false;
}

QCoro::Task<bool> FakeEngine::needsReproject() {
    co_return lagging;
}

// Progress reports 0 and 1 even on failure; lagging is cleared only when reprojection succeeds.
QCoro::Task<void> FakeEngine::reproject(synchro::Progress progress) {
    ++reprojections;
    if (progress) {
        progress(synchro::projectionLabel(), 0.0);
        progress(synchro::projectionLabel(), 1.0);
    }
    if (reprojectFailure)
        std::rethrow_exception(reprojectFailure);
    lagging = false;
    co_return;
}

// The method is recorded before the hook runs; a method without a scripted answer gets true.
QCoro::Task<remote::XmlRpcValue> FakeServer::answer(QString method) {
    calls << method;
    if (beforeAnswer)
        beforeAnswer(method);
    const auto it = answers.find(method);
    co_return it != answers.end() ? it->second : remote::XmlRpcValue(true);
}

QCoro::Task<remote::XmlRpcValue> FakeServer::ping(remote::Credentials, remote::XmlRpcStruct) {
    return answer(QStringLiteral("ping"));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::resetPassword(QString, remote::XmlRpcStruct) {
    return answer(QStringLiteral("pw_reset_trigger"));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::checkVersions(remote::Credentials, remote::XmlRpcStruct) {
    return answer(QStringLiteral("check_versions"));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::getTos(remote::Credentials, remote::XmlRpcStruct) {
    return answer(QStringLiteral("get_TOS"));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::getDbBackup(remote::Credentials, remote::XmlRpcStruct) {
    return answer(QStringLiteral("get_db_backup"));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::backupDb(remote::Credentials, remote::XmlRpcStruct) {
    return answer(QStringLiteral("backup_DB"));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::sendExport(remote::Credentials, QString method,
                                                        remote::XmlRpcStruct) {
    return answer(std::move(method));
}

QCoro::Task<remote::XmlRpcValue> FakeServer::sendBugreport(QString, remote::XmlRpcStruct report) {
    // Only a report with a BugReport entry adds text.
    if (const remote::XmlRpcValue* text = report.find(u"BugReport"))
        bugReports << text->asString();
    return answer(QStringLiteral("send_bugreport"));
}

DbGate::DbGate()
    : m_semaphore(std::make_shared<QSemaphore>()) {
    QSemaphore entered;
    // The job signals that it has started and then waits on the semaphore, holding the database
    // worker.
    auto wait = [semaphore = m_semaphore, &entered](db::Sql&) {
        entered.release();
        semaphore->acquire();
    };
    app::spawn(DB::run(std::move(wait)), QStringLiteral("DbGate"));
    // Waits until the job is actually running, so anything queued later is behind it; this also
    // keeps the captured `entered` in scope for as long as the job uses it.
    entered.acquire();
}

void DbGate::open() {
    // exchange makes open idempotent: the semaphore is released only on the first call.
    if (!std::exchange(m_open, true))
        m_semaphore->release();
}

void settle(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Several rounds: a database answer arrives as a queued event after its task started.
    int quietRounds = 0;
    // Stops after three quiet rounds in a row, since an answer arriving as a queued event can
    // start new work after an empty round.
    while (!deadline.hasExpired() && quietRounds < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        quietRounds = app::spawnedRunning() == 0 ? quietRounds + 1 : 0;
    }
    // Reaching the deadline with work still running fails the calling test.
    ASSERT_EQ(app::spawnedRunning(), 0) << "spawned work still running";
}

PropertySignals::PropertySignals(QObject& object) {
    const QMetaObject* meta = object.metaObject();
    // Starting at propertyOffset skips the properties inherited from base classes.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            m_spies.emplace_back(property.name(),
                                 std::make_unique<QSignalSpy>(&object, property.notifySignal()));
    }
}

// Only properties whose signal fired appear, so a case with no changes compares equal to an empty
// map.
std::map<std::string, int> PropertySignals::counts() const {
    std::map<std::string, int> out;
    for (const auto& [name, spy] : m_spies)
        if (spy->count())
            out[name] = int(spy->count());
    return out;
}

void PropertySignals::reset() {
    for (const auto& entry : m_spies)
        entry.second->clear();
}

QStringList AppTest::journal() {
    QStringList messages;
    for (const db::JournalRow& row : run(DB::getBugJournalRows()))
        messages << row.msg.section(QLatin1Char('\n'), 1);
    return messages;
}

QStringList AppTest::options() {
    return onDb([](db::Sql& sql) {
        QStringList out;
        // Ordered by name so lists taken at different times compare line by line; a null value is
        // written as an empty string.
        for (const auto& row :
             sql.select(QStringLiteral("SELECT nazev, hodnota FROM options ORDER BY nazev")))
            out << row.text(u"nazev").value_or(QString()) + QLatin1Char('=') +
                       row.text(u"hodnota").value_or(QString());
        return out;
    });
}

} // namespace test
