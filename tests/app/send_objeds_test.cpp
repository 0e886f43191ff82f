// The send tab's actions on the marked orders against the stand-in server: what reaches the server,
// what is confirmed here, what stays marked, and that the progress dialog always closes.
#include "app/spawn.h"

#include "cycle_fixture.h"

#include <QTcpServer>

using test::run;
using test::settle;

namespace {

// The shell records each dialog as "open " or "close " plus its title, and every send test expects
// exactly this pair.
const QString kProgressOpen = QStringLiteral("open Odesílám objednávky!");
const QString kProgressClose = QStringLiteral("close Odesílám objednávky!");
const QString kSent = QStringLiteral("Úspěšně odesláno!");

// The program's server, except that confirm_OBJED times out after the server has taken the orders.
class TimingOutServer : public AppServer {
public:
    // Wraps the program's server, and every method except sendExport forwards to it unchanged.
    explicit TimingOutServer(std::shared_ptr<AppServer> real)
        : m_real(std::move(real)) {}
    QUrl address() const override { return m_real->address(); }
    QCoro::Task<remote::XmlRpcValue> ping(remote::Credentials c, remote::XmlRpcStruct p) override {
        return m_real->ping(std::move(c), std::move(p));
    }
    QCoro::Task<remote::XmlRpcValue> resetPassword(QString u, remote::XmlRpcStruct p) override {
        return m_real->resetPassword(std::move(u), std::move(p));
    }
    QCoro::Task<remote::XmlRpcValue> checkVersions(remote::Credentials c, remote::XmlRpcStruct p) override {
        return m_real->checkVersions(std::move(c), std::move(p));
    }
    QCoro::Task<remote::XmlRpcValue> getTos(remote::Credentials c, remote::XmlRpcStruct p) override {
        return m_real->getTos(std::move(c), std::move(p));
    }
    QCoro::Task<remote::XmlRpcValue> getDbBackup(remote::Credentials c, remote::XmlRpcStruct p) override {
        return m_real->getDbBackup(std::move(c), std::move(p));
    }
    QCoro::Task<remote::XmlRpcValue> backupDb(remote::Credentials c, remote::XmlRpcStruct p) override {
        return m_real->backupDb(std::move(c), std::move(p));
    }
    QCoro::Task<remote::XmlRpcValue> sendExport(remote::Credentials c, QString method,
                                                remote::XmlRpcStruct p) override {
        // The real call is awaited to its end before anything is thrown, so the server has logged
        // and taken the orders when the error is raised.
        auto call = m_real->sendExport(std::move(c), method, std::move(p));
        remote::XmlRpcValue answer = co_await std::move(call);
        // Only confirm_OBJED fails this way, and any other export method returns the real answer.
        if (method == QLatin1String("confirm_OBJED"))
            throw remote::TimeoutError(QStringLiteral("Operation timed out"));
        co_return answer;
    }
    QCoro::Task<remote::XmlRpcValue> sendBugreport(QString u, remote::XmlRpcStruct p) override {
        return m_real->sendBugreport(std::move(u), std::move(p));
    }

private:
    std::shared_ptr<AppServer> m_real;
};

class SendObjedsTest : public test::DevserverCycleTest {
protected:
    QList<qint64> ids; // the orders of "Alfa", "Beta", "Gama", in that order

    // Three unsent orders of three cards, the holder over `serverFor` of the program's server.
    AppCubit& prepare(const QString& user,
                      std::function<std::shared_ptr<AppServer>(std::shared_ptr<AppServer>)> serverFor = {}) {
        login(user, QStringLiteral("heslo"));
        const TObjed to = addKatalog();
        // Wholesaler 1 must already exist in the seeded database, because the optional is
        // dereferenced without a check.
        const Velkoobchod vo = *run(DB::getVelkoobchod(1));
        ids.clear();
        for (const char* jmeno : {"Alfa", "Beta", "Gama"}) {
            // Each card gets one order with the same catalogue, wholesaler, date and value 1000.
            Objednavka o = order(addKarta(QString::fromUtf8(jmeno)), to, vo, "2024-05-02", 1000);
            ids << run(DB::saveObjednavka(o));
        }
        // The engine and the initial state are built before the server, so serverFor can replace
        // only the server while the cubit keeps the program's engine.
        const std::shared_ptr<AppEngine> engine = AppEngine::program(channel());
        AppState start = run(AppCubit::initial(engine));
        std::shared_ptr<AppServer> server = AppServer::program(channel());
        // An empty serverFor leaves the program's server as it is.
        if (serverFor)
            server = serverFor(server);
        cubit = std::make_unique<AppCubit>(std::move(start), engine, server, timers);
        // The shell is set before settling, so the dialogs and bars of later work reach the test's
        // shell.
        cubit->setShell(shell);
        settle();
        return *cubit;
    }

    // Another case on a new database file, the server's data kept.
    void freshDatabase() {
        // Pending work of the previous case finishes before its cubit is destroyed.
        settle();
        cubit.reset();
        // The database is detached before its file is deleted, and the -wal, -shm and -journal
        // companions go with it, so nothing of the old file lies beside the new one.
        DB::useDatabase(nullptr);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(suffix));
        DB::useDatabase(DB::openAt(path));
        // Cleared so each case compares only its own open and close pair.
        shell->dialogs.clear();
    }

    void mark(const QList<qint64>& which) {
        for (const qint64 id : which)
            cubit->toggleObjed(id);
    }
    // Ids of the stored orders whose stav equals value, sorted. The tests read stav 1 as the
    // orders confirmed as sent.
    QList<qint64> stav(qint64 value) {
        QList<qint64> out;
        for (const Objednavka& o : run(DB::getObjednavky({.newFirst = false, .stav = value})))
            out << o.id_objed();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reads the cubit's list of unsent orders rather than the database, so it shows what the tab
    // would display.
    QList<qint64> unsentListed() const {
        QList<qint64> out;
        for (const Objednavka& o : state().objednavky)
            out << o.id_objed();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The selected ids are sorted so that comparisons do not depend on the set's order.
    QList<qint64> marked() const {
        QList<qint64> out(state().objednavkySelectedIds.begin(), state().objednavkySelectedIds.end());
        std::sort(out.begin(), out.end());
        return out;
    }
    void waitSendEnd() {
        // Waits until the cubit reports no send running, then settles so the closing dialog and
        // the bar have arrived.
        runUntil([&] { return !cubit->sendingObjeds(); });
        settle();
    }
};

TEST_F(SendObjedsTest, TheMarkedOrdersAtThePressAreSentAndConfirmedWhateverIsMarkedMeanwhile) {
    startServer();
    AppCubit& c = prepare(QStringLiteral("jan"));
    mark({ids[0], ids[1]});
    // Only the server calls made after this point are compared, so calls from login and earlier
    // work do not count.
    const qsizetype before = calls("jan").size();
    const int revision = state().dataRevision;

    // The press takes the marked set as it stands now: ids[0] and ids[1].
    c.startSendSelectedObjeds();
    // While the exports are read: one more order marked, one of the sent ones unmarked.
    c.toggleObjed(ids[2]);
    c.toggleObjed(ids[0]);
    c.startSendSelectedObjeds(); // a second press while the send runs does nothing
    waitSendEnd();

    // Exactly one server call follows the presses, whatever the marks changed to meanwhile.
    EXPECT_EQ(calls("jan").mid(before), QStringList{"confirm_OBJED"});
    // Both orders marked at the press are confirmed, including ids[0], which was unmarked during
    // the send.
    EXPECT_EQ(stav(1), (QList<qint64>{ids[0], ids[1]}));
    EXPECT_EQ(unsentListed(), QList<qint64>{ids[2]});
    EXPECT_EQ(marked(), QList<qint64>{ids[2]}) << "the mark made during the send stays";
    EXPECT_GT(state().dataRevision, revision) << "every shown card reloads";
    EXPECT_EQ(shell->dialogs, (QStringList{kProgressOpen, kProgressClose}));
    EXPECT_EQ(snackText(), kSent);
    // A successful send writes nothing to the journal.
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(SendObjedsTest, AFailedSendConfirmsNothingKeepsTheMarksAndClosesTheDialog) {
    struct Case {
        const char* what;
        QString user;
        bool offline = false;
        bool timeout = false;
        QString message;
        // Defaults to true, so only the offline case sets it.
        bool reachedServer = true;
    };
    const std::vector<Case> cases = {
        {.what = "offline",
         .user = "jan",
         .offline = true,
         .message = remote::Remote::err2Msg(std::make_exception_ptr(remote::ConnectionError("refused"))),
         .reachedServer = false},
        {.what = "a fault", .user = "host", .message = "K této akci nemáte oprávnění."},
        {.what = "a time-out after the server took them",
         .user = "jan",
         .timeout = true,
         .message = "Server neodpověděl včas, a tak nevíme, zda objednávky přijal. Než je odešlete znovu, "
                    "zkontrolujte prosím, zda Vám přišly mailem."},
    };
    // Adds a second user, "host", whose send ends in the fault case below.
    startServer({QStringLiteral("--add-user"), QStringLiteral("host:heslo:")});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        freshDatabase();
        std::optional<QTcpServer> closedPort;
        // Per case, the server is the timing-out wrapper, a server at a port with nothing
        // listening, or the real one.
        AppCubit& c = prepare(k.user, [&](std::shared_ptr<AppServer> real) -> std::shared_ptr<AppServer> {
            if (k.timeout)
                return std::make_shared<TimingOutServer>(real);
            if (k.offline) {
                // Listening without a port picks a free local port, and closing it at once leaves
                // that port with no listener, so the send's connection fails.
                QTcpServer probe;
                EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
                const quint16 port = probe.serverPort();
                probe.close();
                return AppServer::program(
                    remote::Channel(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port))));
            }
            return real;
        });
        mark(ids);
        const qsizetype before = calls(k.user).size();
        c.startSendSelectedObjeds();
        waitSendEnd();
        // Offline, no call reaches the server, while the fault and time-out cases each log one
        // confirm_OBJED.
        EXPECT_EQ(calls(k.user).mid(before), k.reachedServer ? QStringList{"confirm_OBJED"} : QStringList{});
        // Nothing is confirmed locally, even in the time-out case where the server did take the
        // orders.
        EXPECT_EQ(stav(1), QList<qint64>{});
        // All three marks stay, so the same orders can be sent again.
        EXPECT_EQ(marked(), (QList<qint64>{ids[0], ids[1], ids[2]}));
        EXPECT_EQ(shell->dialogs, (QStringList{kProgressOpen, kProgressClose}));
        EXPECT_EQ(snackText(), k.message);
        // Every failure, whatever its message, shows an ErrSnack.
        EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
    }
}

TEST_F(SendObjedsTest, ADatabaseFailureEndsTheSendWithABarAndTheDialogClosed) {
    struct Case {
        const char* what;
        QString sql;
        QStringList calls;    // of the server after the press
        QString message;      // starts so
        QString journalStart; // the journal's only line starts so
    };
    // The first case renames a table, so reading the exports fails before any call. The second
    // adds a trigger that aborts any update of stav, so the server call succeeds and only the
    // local confirmation fails.
    const std::vector<Case> cases = {
        {"the exports cannot be read",
         "ALTER TABLE objed_zbozi RENAME TO objed_zbozi_pryc",
         {},
         QStringLiteral("Došlo k chybě. "),
         QStringLiteral("AppCubit.sendSelectedObjeds")},
        {"the confirmation cannot be written",
         "CREATE TRIGGER no_confirm BEFORE UPDATE OF stav ON objednavka BEGIN SELECT RAISE(ABORT, "
         "'zamčeno'); "
         "END",
         {"confirm_OBJED"},
         QStringLiteral("Objednávky byly odeslány, ale nepodařilo se je označit jako odeslané."),
         QStringLiteral("sendObjeds: the orders were sent, but confirming them failed:")},
    };
    startServer();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        freshDatabase();
        AppCubit& c = prepare(QStringLiteral("jan"));
        mark(ids);
        const QString sql = k.sql;
        // The schema is broken only after prepare, so setup writes succeed and only the send meets
        // the failure.
        onDb([sql](db::Sql& db) { db.exec(sql); });
        const qsizetype before = calls("jan").size();
        c.startSendSelectedObjeds();
        waitSendEnd();
        EXPECT_EQ(calls("jan").mid(before), k.calls);
        EXPECT_EQ(shell->dialogs, (QStringList{kProgressOpen, kProgressClose}));
        EXPECT_TRUE(snackText().startsWith(k.message)) << snackText().toStdString();
        EXPECT_EQ(marked(), (QList<qint64>{ids[0], ids[1], ids[2]}));
        const QStringList lines = journal();
        // One database failure journals exactly one line.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(k.journalStart)) << lines[0].toStdString();
        // The journal line must not carry card data, such as the name of the first card.
        EXPECT_FALSE(lines[0].contains(QStringLiteral("Alfa")));
    }
}

TEST_F(SendObjedsTest, NoPullComesBetweenTheExportAndTheConfirmation) {
    startServer();
    AppCubit& c = prepare(QStringLiteral("jan"));
    run(c.autoSync({.userTriggered = true})); // catalogues and the first pull out of the way
    settle();
    mark({ids[0]});

    // A run requested during a send gives way.
    qsizetype before = calls("jan").size();
    c.startSendSelectedObjeds();
    // A run requested while the send is running must not call the server before or between the
    // send's calls.
    c.syncNow();
    waitSendEnd();
    EXPECT_EQ(calls("jan").mid(before), QStringList{"confirm_OBJED"});
    // Only ids[0] was marked, so only it is confirmed.
    EXPECT_EQ(stav(1), QList<qint64>{ids[0]});

    // A send pressed during a run waits for the run's end, then exports what is stored.
    mark({ids[1]});
    before = calls("jan").size();
    c.syncNow();
    // The lane must be held by the run here, so the send below has to wait for it.
    ASSERT_TRUE(c.lane().busy());
    c.startSendSelectedObjeds();
    waitSendEnd();
    runUntil([&] { return !c.lane().busy(); });
    const QStringList after = calls("jan").mid(before);
    ASSERT_FALSE(after.isEmpty());
    // The confirmation comes last and only once, and the run's version check comes first, so the
    // whole run ended before the export was read.
    EXPECT_EQ(after.last(), "confirm_OBJED") << after.join(", ").toStdString();
    EXPECT_EQ(after.count("confirm_OBJED"), 1);
    EXPECT_TRUE(after.first().startsWith("check_versions"));
    EXPECT_EQ(stav(1), (QList<qint64>{ids[0], ids[1]}));

    // The confirmations reach the server with the next run.
    before = calls("jan").size();
    // A user-triggered run after the send carries the confirmations written locally.
    run(c.autoSync({.userTriggered = true}));
    EXPECT_TRUE(calls("jan").mid(before).contains("sync_push"));
}

TEST_F(SendObjedsTest, ConfirmingWithoutSendingAsksNoServer) {
    startServer();
    AppCubit& c = prepare(QStringLiteral("jan"));
    mark({ids[1], ids[2]});
    const qsizetype before = calls("jan").size();
    // Confirming marks the orders locally without any call or progress dialog, and it clears the
    // marks.
    run(c.confirmSelectedObjeds());
    settle();
    EXPECT_EQ(calls("jan").mid(before), QStringList{});
    EXPECT_EQ(stav(1), (QList<qint64>{ids[1], ids[2]}));
    EXPECT_EQ(unsentListed(), QList<qint64>{ids[0]});
    // The marks of the confirmed orders are cleared.
    EXPECT_EQ(marked(), QList<qint64>{});
    EXPECT_TRUE(shell->dialogs.isEmpty());
}

} // namespace
