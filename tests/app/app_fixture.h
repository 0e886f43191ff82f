#pragma once

#include "app/app_cubit.h"
#include "core/db/data_fixture.h"
#include "core/misc/qt_printers.h"

#include <QMetaProperty>
#include <QSemaphore>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <string>

namespace test {

// An engine that answers from fields and records what it was asked.
class FakeEngine : public AppEngine {
public:
    int pushes = 0;
    std::optional<remote::Credentials> pushedAs;
    std::exception_ptr pushFailure;
    bool unpushed = false;
    int unpushedAsked = 0;
    std::exception_ptr unpushedFailure;
    bool onboarding = false;
    std::function<void()> beforePush; // runs when push is asked, before it answers
    int probes = 0;
    std::exception_ptr probeFailure;
    std::function<void()> beforeProbe;     // runs when probe is asked, before it answers
    std::function<void()> beforeLocalData; // runs when hasLocalUserData is asked, before it answers
    bool lagging = false;                  // needsReproject
    int reprojections = 0;
    std::exception_ptr reprojectFailure;

    QCoro::Task<engine::SyncProbe> probe() override;
    QCoro::Task<PullCount> pull(remote::Credentials credentials, synchro::Progress progress,
                                std::optional<qint64> headSeq) override;
    QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress progress) override;
    QCoro::Task<bool> hasUnpushed() override;
    QCoro::Task<bool> needsOnboarding() override;
    QCoro::Task<void> markOnboarded() override;
    QCoro::Task<bool> hasLocalUserData() override;
    QCoro::Task<bool> needsReproject() override;
    QCoro::Task<void> reproject(synchro::Progress progress) override;
};

// A server that answers every call at once with `answer` (true unless set) and records the methods
// called.
class FakeServer : public AppServer {
public:
    QStringList calls;
    QStringList bugReports;                                  // the text of each report sent
    std::map<QString, remote::XmlRpcValue> answers;          // by method
    std::function<void(const QString& method)> beforeAnswer; // runs when a method is called

    QUrl address() const override { return QUrl(QStringLiteral("https://fake.invalid")); }
    QCoro::Task<remote::XmlRpcValue> ping(remote::Credentials, remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> resetPassword(QString, remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> checkVersions(remote::Credentials, remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> getTos(remote::Credentials, remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> getDbBackup(remote::Credentials, remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> backupDb(remote::Credentials, remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> sendExport(remote::Credentials, QString method,
                                                remote::XmlRpcStruct) override;
    QCoro::Task<remote::XmlRpcValue> sendBugreport(QString, remote::XmlRpcStruct) override;

private:
    QCoro::Task<remote::XmlRpcValue> answer(QString method);
};

// Holds the database thread while it lives, so that the requests made meanwhile wait and then run in
// the order they were made.
class DbGate {
public:
    DbGate();
    ~DbGate() { open(); }
    DbGate(const DbGate&) = delete;
    DbGate& operator=(const DbGate&) = delete;
    void open();

private:
    std::shared_ptr<QSemaphore> m_semaphore;
    bool m_open = false;
};

// Runs the event loop until every spawned task has ended.
void settle(int timeoutMs = 20000);

// Counts the change signals of every property of an object, by property name.
class PropertySignals {
public:
    explicit PropertySignals(QObject& object);
    // Property name to number of signals since construction or the last reset; only those signalled.
    std::map<std::string, int> counts() const;
    void reset();

private:
    std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> m_spies;
};

// A fresh database, the clock at 2024-05-01 12:00 and a holder over a fake engine and the server at
// serverUrl.
class AppTest : public DataTest {
protected:
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    QUrl serverUrl = remote::Channel::program().url();
    std::unique_ptr<AppCubit> cubit;

    static AppState startState(db::OptionMap options = {}) {
        return AppState::fromMap(options, QStringLiteral("2.0.0"));
    }
    AppCubit& makeCubit(AppState state = startState(),
                        std::shared_ptr<app::Timers> timers = app::Timers::qt()) {
        cubit = std::make_unique<AppCubit>(std::move(state), engine,
                                           AppServer::program(remote::Channel(serverUrl)), std::move(timers));
        settle();
        return *cubit;
    }
    const AppState& state() const { return cubit->state(); }

    // Every journal message, without its time stamp.
    QStringList journal();
    // Every option as "key=value".
    QStringList options();

    void TearDown() override {
        settle();
        cubit.reset();
        DataTest::TearDown();
    }
};

} // namespace test
