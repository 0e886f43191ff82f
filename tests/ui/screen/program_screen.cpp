/*
 * Runs the whole program inside a test. start builds a window and a start-up, then pumps the event
 * loop, with the manual timers advanced, until the start-up's coroutine has finished. pumpUntil is
 * the wait behind shown and typeInto; text, visible and badge read the item tree as it stands,
 * without waiting. TearDown runs quit before the base fixture's teardown.
 */
#include "ui/screen/program_screen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace test {

namespace {

// Wraps the start-up in a task with a result, so Awaited can report when it has ended.
QCoro::Task<bool> runStartup(ui::Startup& startup, Screen& screen) {
    auto run = startup.run(screen.engine(), screen.window());
    co_await std::move(run);
    co_return true;
}

} // namespace

QQuickItem* childNamed(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    // Depth first, in child order: a hidden match is skipped, but its children are still searched.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

void ProgramScreen::start() {
    screen = std::make_unique<Screen>();
    startup = std::make_unique<ui::Startup>(channel(), timers);
    Awaited<bool> run(runStartup(*startup, *screen));
    // On a timeout the assertion returns from start, so settle is skipped.
    ASSERT_TRUE(pumpUntil([&] { return run.done(); }));
    screen->settle();
}

void ProgramScreen::quit() {
    screen.reset();
    settle();
    startup.reset();
}

bool ProgramScreen::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Each round moves the manual clock 50 ms and handles events for at most 20 ms; the real-time
    // deadline, 60000 ms by default, bounds the loop.
    while (!done() && !deadline.hasExpired()) {
        timers->advance(50ms);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Checked once more, so a condition met in the last round still counts.
    return done();
}

QQuickItem* ProgramScreen::shown(const QString& name) {
    QQuickItem* item = nullptr;
    pumpUntil([&] {
        item = screen->find(name);
        return item && item->isVisible();
    });
    // After a timeout an item found but hidden yields nullptr.
    return item && item->isVisible() ? item : nullptr;
}

QString ProgramScreen::text(const QString& name) const {
    QQuickItem* item = screen->find(name);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

bool ProgramScreen::visible(const QString& name) const {
    QQuickItem* item = screen->find(name);
    return item && item->isVisible();
}

void ProgramScreen::typeInto(const QString& field, const QString& text) {
    screen->click(shown(field));
    screen->type(text);
}

QString ProgramScreen::badge(const QString& tab) {
    QQuickItem* item = childNamed(screen->find(tab), QStringLiteral("tabBadge"));
    return item ? item->property("text").toString() : QString();
}

QString ProgramScreen::serverCalls() const {
    QFile f(serverDir.filePath(QStringLiteral("calls.jsonl")));
    // A log that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void ProgramScreen::TearDown() {
    quit();
    DevserverCycleTest::TearDown();
}

} // namespace test
