// The program's start on a spoilt working database, as a representative meets it: the screen that
// says what happened and where, the start over that ends at the login with a new database and keeps
// the damaged file whole, and trying again once the file or folder can be written.
#include "app/spawn.h"
#include "core/db/raw_file.h"
#include "cycle_fixture.h"
#include "support/unprivileged.h"
#include "ui/db_failure/db_failure_logic.h"
#include "ui/screen/screen.h"
#include "ui/startup/startup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using remote::XmlRpcStruct;
using remote::XmlRpcValue;
using test::run;
using test::ScriptedXmlRpcServer;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void putBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DbFailureScreen : public test::ScriptedCycleTest {
protected:
    std::unique_ptr<test::Screen> screen;
    std::unique_ptr<ui::Startup> startup;
    std::unique_ptr<test::Awaited<bool>> running;

    void SetUp() override {
        ScriptedCycleTest::SetUp();
        server.setHandler([](const ScriptedXmlRpcServer::Call& call) -> ScriptedXmlRpcServer::Answer {
            if (call.method == QLatin1String("check_versions"))
                return XmlRpcValue(
                    XmlRpcStruct{{QStringLiteral("LastTO"), qint64(0)}, {QStringLiteral("seq"), qint64(0)}});
            if (call.method == QLatin1String("sync_pull"))
                return XmlRpcValue(XmlRpcStruct{{QStringLiteral("ops"), remote::XmlRpcList{}},
                                                {QStringLiteral("seq"), qint64(0)},
                                                {QStringLiteral("more"), false}});
            return XmlRpcValue(true);
        });
    }
    void TearDown() override {
        quit();
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ScriptedCycleTest::TearDown();
    }

    QString folder() const { return QFileInfo(path).absolutePath(); }

    // The working file as `make` leaves it, then the program's start-up on it, until a screen shows.
    void startOn(const std::function<void()>& make, bool wide = true) {
        quit();
        DB::useDatabase(nullptr);
        make();
        DB::useDatabase(DB::openWorking(path));
        screen =
            std::make_unique<test::Screen>(test::ScreenOptions{.width = wide ? 1200 : 400, .height = 800});
        startup = std::make_unique<ui::Startup>(channel(), timers);
        running = std::make_unique<test::Awaited<bool>>(runStartup());
        ASSERT_TRUE(screen->waitUntil([&] { return shown("dbFailureScreen") || shown("rootScreen"); }));
        screen->settle();
    }
    QCoro::Task<bool> runStartup() {
        auto run = startup->run(screen->engine(), screen->window(), false);
        co_await std::move(run);
        co_return true;
    }
    // Runs the event loop, the holder's timers included, until `done` holds.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done() && !deadline.hasExpired()) {
            timers->advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
    void quit() {
        if (running && !running->done())
            ADD_FAILURE() << "the start-up did not end";
        EXPECT_TRUE(pumpUntil([] { return app::spawnedRunning() == 0; }));
        screen.reset();
        test::settle();
        running.reset();
        startup.reset();
    }
    bool shown(const char* name) const {
        QQuickItem* item = screen->find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    QString text(const char* name) const {
        QQuickItem* item = screen->find(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    int bugReportsSent() const { return int(calls().filter(QStringLiteral("send_bugreport")).size()); }
    // Whether a call to the server carried `text`.
    bool serverGot(const QString& text) const {
        for (const ScriptedXmlRpcServer::Call& call : server.calls())
            for (const XmlRpcValue& param : call.params)
                if (param.toString().contains(text))
                    return true;
        return false;
    }

    // A database of this device: its login (the welcome seen) and one card.
    QByteArray programFile() {
        login(QStringLiteral("jan"), QStringLiteral("heslo"));
        run(DB::setOption(QStringLiteral("Tarvik2FirstHelp"), QStringLiteral("1")));
        addKarta(QStringLiteral("Pekárna Novák"));
        run(DB::run([](db::Sql& sql) {
            sql.exec(QStringLiteral("CREATE TABLE filler (b BLOB)"));
            sql.execute(QStringLiteral("INSERT INTO filler VALUES (?)"), {QByteArray(64 * 1024, 'x')});
        }));
        DB::useDatabase(nullptr);
        return bytesOf(path);
    }
    QStringList movedAside() const {
        return QDir(folder()).entryList({QStringLiteral("tarvik.release.poskozena-*.db")}, QDir::Files);
    }
};

TEST_F(DbFailureScreen, ADamagedFileShowsWhereItIsAndStartingOverEndsAtTheLoginWithTheFileKeptWhole) {
    const QByteArray whole = programFile();
    QByteArray random(4096, '\0');
    QRandomGenerator generator(29);
    for (char& b : random)
        b = char(generator.bounded(256));
    QByteArray otherProgram;
    {
        QTemporaryDir other;
        const QString otherPath = other.filePath(QStringLiteral("photos.db"));
        {
            test::RawFile file(otherPath);
            file->exec(QStringLiteral("CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)"));
        }
        otherProgram = bytesOf(otherPath);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        bool byEnter; // starts over by Enter instead of the button
    };
    const Case cases[] = {
        {"4 KiB of random bytes", random, false},
        {"cut at a quarter", whole.left(whole.size() / 4), true},
        {"cut at half", whole.left(whole.size() / 2), false},
        {"another program's SQLite file", otherProgram, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : movedAside())
            QFile::remove(folder() + QLatin1Char('/') + name);
        const int reportsBefore = bugReportsSent();
        startOn([&] { putBytes(path, c.bytes); }, !first);
        ASSERT_TRUE(shown("dbFailureScreen"));
        EXPECT_EQ(text("dbFailureTitle"), QStringLiteral("Databáze je poškozená"));
        EXPECT_EQ(text("dbFailurePlace"), path);
        EXPECT_TRUE(text("dbFailureSafety")
                        .startsWith(QStringLiteral(
                            "Data, která už byla synchronizována, jsou v bezpečí na serveru.")));
        EXPECT_TRUE(shown("dbFailureStartOver"));
        EXPECT_TRUE(shown("dbFailureRetry"));
        EXPECT_TRUE(screen->unnamedControls().isEmpty())
            << screen->unnamedControls().join(", ").toStdString();
        // The error report of this start goes out once, and the screen did not wait for it.
        EXPECT_TRUE(screen->waitUntil([&] { return bugReportsSent() == reportsBefore + 1; }));
        if (first) {
            screen->screenshot(QStringLiteral("db_failure_damaged_narrow_light"));
            screen->setAppTheme(1);
            screen->screenshot(QStringLiteral("db_failure_damaged_narrow_dark"));
            screen->resize(1200, 800);
            screen->screenshot(QStringLiteral("db_failure_damaged_wide_dark"));
            screen->setAppTheme(0);
            screen->screenshot(QStringLiteral("db_failure_damaged_wide_light"));
            first = false;
        }

        // Trying again finds it as damaged as before; the file stays as it was.
        screen->click(screen->find(QStringLiteral("dbFailureRetry")));
        ASSERT_TRUE(screen->waitUntil([&] {
            return shown("dbFailureScreen") && screen->find(QStringLiteral("dbFailureRetry"))->isEnabled();
        }));
        EXPECT_EQ(bytesOf(path), c.bytes);
        EXPECT_TRUE(movedAside().isEmpty());

        if (c.byEnter)
            screen->key(Qt::Key_Return);
        else
            screen->click(screen->find(QStringLiteral("dbFailureStartOver")));
        ASSERT_TRUE(screen->waitFor(QStringLiteral("editUsernamePage")));
        ASSERT_TRUE(running->result());
        EXPECT_FALSE(shown("dbFailureScreen"));
        const QStringList aside = movedAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(bytesOf(folder() + QLatin1Char('/') + aside[0]), c.bytes);
        // The new database: no login, no cards; the move went out with the journal.
        EXPECT_EQ(startup->cubit()->state().username, std::nullopt);
        EXPECT_EQ(run(DB::countRows(QStringLiteral("karta"))), 0);
        EXPECT_TRUE(serverGot(QStringLiteral("startup: the damaged database was moved to ") + folder() +
                              QLatin1Char('/') + aside[0]));
    }
    screen->screenshot(QStringLiteral("db_failure_started_over_login"));
}

TEST_F(DbFailureScreen, AnEmptyFileStartsAsANewDatabaseAtTheLogin) {
    startOn([&] { putBytes(path, QByteArray()); });
    ASSERT_TRUE(screen->waitFor(QStringLiteral("editUsernamePage")));
    EXPECT_FALSE(shown("dbFailureScreen"));
    EXPECT_TRUE(running->result());
}

TEST_F(DbFailureScreen, AFileOrFolderThatCannotBeWrittenSaysWhichAndTryingAgainAfterTheFixEndsAtHome) {
    if (!test::runWhereModesBind())
        return;
    const QByteArray whole = programFile();
    struct Case {
        const char* what;
        QString lead, place;
        std::function<void()> spoil, mend;
    };
    const Case cases[] = {
        {"a read-only file", QStringLiteral("Soubor s databází je jen pro čtení nebo ho nelze otevřít:"),
         path, [&] { QFile::setPermissions(path, QFile::ReadOwner); },
         [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); }},
        {"a read-only folder", QStringLiteral("Do složky s databází nelze zapisovat:"), folder(),
         [&] { QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOn(c.spoil);
        ASSERT_TRUE(shown("dbFailureScreen"));
        EXPECT_EQ(text("dbFailureTitle"), QStringLiteral("Do databáze nelze zapisovat"));
        EXPECT_EQ(text("dbFailureLead"), c.lead);
        EXPECT_EQ(text("dbFailurePlace"), c.place);
        EXPECT_FALSE(shown("dbFailureStartOver"));

        // Still not writable: the same screen again, ready for another try.
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(screen->waitUntil([&] {
            return shown("dbFailureScreen") && screen->find(QStringLiteral("dbFailureRetry"))->isEnabled();
        }));
        EXPECT_EQ(text("dbFailurePlace"), c.place);

        c.mend();
        screen->click(screen->find(QStringLiteral("dbFailureRetry")));
        ASSERT_TRUE(pumpUntil([&] { return shown("homePage"); }));
        ASSERT_TRUE(running->result());
        EXPECT_EQ(bytesOf(path).size(), whole.size());
        EXPECT_TRUE(pumpUntil([&] { return startup->cubit()->allKartyCount() == 1; }));
        EXPECT_EQ(startup->cubit()->state().username, QStringLiteral("jan"));
        EXPECT_TRUE(movedAside().isEmpty());
    }
}

TEST_F(DbFailureScreen, TheScreenOfAnUnwritableFolderInLightAndDark) {
    ui::DbFailureLogic logic; // outlives the window that shows it
    test::Screen shown({.width = 400, .height = 800});
    logic.show(
        {.kind = db::OpenFailure::Kind::Unwritable,
         .path = QStringLiteral("/home/obchodnik/tarvik/databases/tarvik.release.db"),
         .blocked = QStringLiteral("/home/obchodnik/tarvik/databases"),
         .detail = QStringLiteral("Databázi /home/obchodnik/tarvik/databases/tarvik.release.db nelze "
                                  "otevřít: do složky /home/obchodnik/tarvik/databases nelze zapisovat")});
    shown.window().setProperty("dbFailure", QVariant::fromValue<QObject*>(&logic));
    ASSERT_TRUE(shown.waitFor(QStringLiteral("dbFailureScreen")));
    EXPECT_TRUE(shown.unnamedControls().isEmpty()) << shown.unnamedControls().join(", ").toStdString();
    shown.screenshot(QStringLiteral("db_failure_unwritable_narrow_light"));
    shown.setAppTheme(1);
    shown.resize(1200, 800);
    shown.screenshot(QStringLiteral("db_failure_unwritable_wide_dark"));
}

} // namespace
