#pragma once

#include "app_fixture.h"
#include "manual_timers.h"

#include "integration/devserver_process.h"
#include "integration/scripted_xml_rpc_server.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace test {

// The screens' side of the holder: records the progress dialogs and the addresses it was asked to open.
class FakeShell : public AppShell {
public:
    QStringList dialogs; // "open <text>" and "close <text>", in order
    QList<QUrl> opened;

    bool opens = true; // what openUrl answers

    QCoro::Task<std::unique_ptr<Progress>> startProgress(QString text) override;
    bool openUrl(const QUrl& url) override {
        opened << url;
        return opens;
    }
};

// What the holder published over time, as the screens saw it.
class StateLog {
public:
    explicit StateLog(AppCubit& cubit);
    // syncStatus at every change, "-" when cleared; "text" or "text @ fraction".
    QStringList statuses;
    // isSyncing at every change.
    QList<bool> syncing;
    // the snack's text at every change, "-" when cleared.
    QStringList snacks;

    bool showedStatus(const QString& text) const;

private:
    QObject m_context; // ends the recording with the log
};

// The holder over the program's engine and server on a fresh database, its timers on the test's clock.
class CycleTest : public DataTest {
protected:
    // Where the holder's server calls go.
    virtual QUrl serverUrl() const = 0;
    remote::Channel channel() const { return remote::Channel(serverUrl()); }

    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>(clock);
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    std::unique_ptr<AppCubit> cubit;

    // Stores the login; an onboarded device has completed onboarding with this version.
    void login(const QString& user, const QString& password, bool onboarded = true);
    // The holder with the start-up state of the database as it stands.
    AppCubit& makeCubit();
    const AppState& state() const { return cubit->state(); }

    // Runs the event loop until `done` holds; fails the test when it does not within the limit.
    void runUntil(const std::function<bool()>& done, int timeoutMs = 30000);
    // Every journal message, without its time stamp.
    QStringList journal();
    std::optional<QString> option(const QString& key);
    QString snackText() const { return state().snack ? state().snack->text() : QStringLiteral("-"); }
    // Pushes a card operation of another device, as if another device had synchronised.
    void pushForeignCard(const remote::Credentials& who, int n);

    void SetUp() override;
    void TearDown() override;
};

// A test against the stand-in server, started for the test with its own data folder.
class DevserverCycleTest : public CycleTest {
protected:
    QTemporaryDir serverDir;
    std::unique_ptr<DevserverProcess> server;

    // Starts the server; users "jan", "petra" and "eva" (password "heslo") besides the demo account.
    void startServer(QStringList extraArgs = {});
    // The calls of one user, in order, each as its method and the members that tell calls apart:
    // "check_versions since_seq=0", "check_versions" (the catalogue download's own check),
    // "get_TOS LastTOId=3 batchsize=25", "sync_pull since_seq=12", "backup_DB DBVersion=3", ...
    QStringList calls(const QString& user) const;
    static remote::Credentials credentials(const QString& user, const QString& password);
    QUrl serverUrl() const override { return server->url(); }

    void SetUp() override;
    void TearDown() override;
};

// A test against a server whose every answer the test scripts.
class ScriptedCycleTest : public CycleTest {
protected:
    ScriptedXmlRpcServer server;

    // The calls so far, described as DevserverCycleTest::calls does.
    QStringList calls() const;
    QUrl serverUrl() const override { return server.url(); }

    void SetUp() override;
};

// One catalogue batch of get_TOS with the catalogues of these keys, named "Katalog <key>", without
// products.
remote::XmlRpcValue catalogueBatch(const QList<qint64>& keys);

} // namespace test
