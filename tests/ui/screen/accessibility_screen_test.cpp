// The program's screens as a screen reader reads them through AT-SPI: the login's names, and a
// failed login's text announced as an alert.
#include "atspi_session.h"
#include "cycle_fixture.h"
#include "ui/screen/screen.h"
#include "ui/startup/startup.h"

#include <QDeadlineTimer>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The roles of what a person uses, as AT-SPI names them.
const QStringList kControlRoles = {
    QStringLiteral("push button"),   QStringLiteral("toggle button"), QStringLiteral("check box"),
    QStringLiteral("radio button"),  QStringLiteral("text"),          QStringLiteral("entry"),
    QStringLiteral("password text"), QStringLiteral("slider"),        QStringLiteral("spin button"),
    QStringLiteral("combo box"),     QStringLiteral("page tab"),      QStringLiteral("link"),
};

// First showing node of the given role, or none.
std::optional<test::AccessibleNode> nodeWith(const QList<test::AccessibleNode>& tree, const QString& role) {
    for (const test::AccessibleNode& node : tree)
        if (node.role == role && node.showing)
            return node;
    return std::nullopt;
}

// Roles of the showing controls that a screen reader would have no name to read for.
QStringList unnamedControls(const QList<test::AccessibleNode>& tree) {
    QStringList unnamed;
    for (const test::AccessibleNode& node : tree)
        if (node.showing && node.name.isEmpty() && kControlRoles.contains(node.role))
            unnamed << node.role;
    return unnamed;
}

class AccessibleScreen : public test::DevserverCycleTest {
protected:
    std::unique_ptr<test::Screen> screen;
    std::unique_ptr<ui::Startup> startup;

    // Makes the window and the startup over the test's channel and fake timers, then waits until
    // the startup coroutine has finished.
    void start() {
        screen = std::make_unique<test::Screen>();
        startup = std::make_unique<ui::Startup>(channel(), timers);
        test::Awaited<bool> run(runStartup());
        ASSERT_TRUE(pumpUntil([&] { return run.done(); }));
    }
    // Wraps the startup in a task returning true so that Awaited can report when it is done.
    QCoro::Task<bool> runStartup() {
        auto run = startup->run(screen->engine(), screen->window());
        co_await std::move(run);
        co_return true;
    }
    // Each round moves the fake timers 50 ms on and handles up to 20 ms of events, until the check
    // holds or the real-time deadline passes. It returns the check's final result.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done() && !deadline.hasExpired()) {
            timers->advance(50ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
    AppCubit& holder() { return *startup->cubit(); }
    // Waits until the named item exists and is visible. On timeout it may return null or a hidden
    // item.
    QQuickItem* shown(const QString& name) {
        QQuickItem* item = nullptr;
        pumpUntil([&] {
            item = screen->find(name);
            return item && item->isVisible();
        });
        return item;
    }
    // Reads the tree until it shows what `holds` looks for (the bridge reports changes as they come);
    // the last tree read, or an empty one.
    QList<test::AccessibleNode>
    treeWhere(const std::function<bool(const QList<test::AccessibleNode>&)>& holds) {
        QList<test::AccessibleNode> last;
        // A failed read keeps the previous tree. The limit is twice the default, 120 s.
        pumpUntil(
            [&] {
                std::optional<QList<test::AccessibleNode>> tree = test::AtSpiSession::current().readTree();
                if (tree)
                    last = *tree;
                return tree && holds(*tree);
            },
            120000);
        return last;
    }

    // The window goes first and pending work settles before the startup it may still use is
    // destroyed.
    void TearDown() override {
        screen.reset();
        test::settle();
        startup.reset();
        DevserverCycleTest::TearDown();
    }
};

TEST_F(AccessibleScreen, AScreenReaderNamesTheLoginsFieldsAndAnnouncesAFailedLogin) {
    startServer();
    start();
    ASSERT_TRUE(shown(QStringLiteral("passwordField")));

    QList<test::AccessibleNode> tree =
        treeWhere([](const auto& t) { return nodeWith(t, QStringLiteral("password text")).has_value(); });
    ASSERT_TRUE(nodeWith(tree, QStringLiteral("password text")));
    EXPECT_EQ(nodeWith(tree, QStringLiteral("password text"))->name, QStringLiteral("Heslo"));
    EXPECT_EQ(unnamedControls(tree), QStringList());

    // By keyboard: Enter in the password field presses "Pokračovat" once it can be pressed.
    screen->click(shown(QStringLiteral("usernameField")));
    screen->type(QStringLiteral("demo"));
    screen->click(shown(QStringLiteral("passwordField")));
    screen->type(QStringLiteral("spatne"));
    screen->key(Qt::Key_Return);
    // Waits until the login has failed on the credentials and the holder's lane has gone idle.
    ASSERT_TRUE(pumpUntil([&] { return holder().state().syncErrorIsAuth && !holder().lane().busy(); }));

    const QString failed =
        QStringLiteral("Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím údaje a zkuste to znovu.");
    // The failure counts as announced only when a showing alert carries exactly its text.
    const auto announced = [&](const QList<test::AccessibleNode>& t) {
        return std::any_of(t.begin(), t.end(), [&](const test::AccessibleNode& node) {
            return node.role == QStringLiteral("alert") && node.showing && node.name == failed;
        });
    };
    tree = treeWhere(announced);
    EXPECT_TRUE(announced(tree));
}

} // namespace
