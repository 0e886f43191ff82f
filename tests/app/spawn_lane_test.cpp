// Work started and not awaited, the root error handler and the lane of synchronisation work.
#include "app/spawn.h"
#include "app/sync_lane.h"

#include "app_fixture.h"

using test::run;
using test::settle;

namespace {

class SpawnTest : public test::AppTest {};

// The database round trip makes the throw happen after spawn has returned, so the error can only
// reach the root handler.
QCoro::Task<void> failLater(QString text) {
    auto nothing = [](db::Sql&) {};
    co_await DB::run(std::move(nothing));
    throw std::runtime_error(text.toStdString());
}

// Finishes at once, and its value is dropped without a journal line.
QCoro::Task<int> answer() {
    co_return 42;
}

TEST_F(SpawnTest, AnExceptionOfSpawnedWorkIsJournaled) {
    app::spawn(failLater(QStringLiteral("Nelze uložit kartu")), QStringLiteral("KartaEditor.save"));
    app::spawn(answer(), QStringLiteral("answer"));
    // Checked before settling, while the failing task still waits for the database.
    EXPECT_GT(app::spawnedRunning(), 0);
    settle();
    // The journaled line is a fixed prefix, then "Error: " with the message, then "StackTrace:"
    // followed by the name given to spawn.
    EXPECT_EQ(journal(),
              QStringList{
                  "Uncaught error in root zone:\nError: Nelze uložit kartu\nStackTrace:\nKartaEditor.save"});

    // guardEntry catches what the callable throws and journals it under the entry name.
    app::guardEntry(QStringLiteral("qml"), [] { throw remote::Fault(1008, QStringLiteral("Zakázáno")); });
    settle();
    EXPECT_EQ(journal().size(), 2);
    EXPECT_EQ(journal()[1], "Uncaught error in root zone:\nError: Fault 1008: Zakázáno\nStackTrace:\nqml");
}

TEST_F(SpawnTest, AHarmlessKeyboardAssertionIsNotJournaled) {
    // A std::logic_error with this text is filtered out, and only the Fault below is journaled.
    app::reportRootError(std::make_exception_ptr(std::logic_error(
                             "xkb: the key event does not match the keys recorded as pressed")),
                         QStringLiteral("keys"));
    // The same words in an error of the program's own kinds are journaled.
    app::reportRootError(
        std::make_exception_ptr(remote::Fault(
            1, QStringLiteral("xkb: the key event does not match the keys recorded as pressed"))),
        QStringLiteral("server"));
    settle();
    ASSERT_EQ(journal().size(), 1);
    EXPECT_TRUE(journal()[0].endsWith("StackTrace:\nserver"));
}

// The pass is held for the whole body and let go when the coroutine ends, which admits the next
// waiter.
QCoro::Task<void> holdLane(SyncLane& lane, QStringList& order, QString name, int rounds) {
    SyncLane::Pass pass = co_await lane.enter();
    order << name + QStringLiteral(" in");
    for (int i = 0; i < rounds; ++i) {
        auto nothing = [](db::Sql&) {};
        co_await DB::run(std::move(nothing));
    }
    order << name + QStringLiteral(" out");
}

TEST_F(SpawnTest, TheLaneAdmitsOneAtATimeInOrderOfArrival) {
    SyncLane lane;
    QStringList order;
    app::spawn(holdLane(lane, order, QStringLiteral("sync"), 3), QStringLiteral("sync"));
    EXPECT_TRUE(lane.busy());
    // tryEnter gives an empty optional while the lane is held.
    EXPECT_FALSE(lane.tryEnter()); // a request that returns at once while something runs
    app::spawn(holdLane(lane, order, QStringLiteral("switch"), 1), QStringLiteral("switch"));
    app::spawn(holdLane(lane, order, QStringLiteral("onboard"), 1), QStringLiteral("onboard"));
    settle();
    // Entry follows the order of spawning, and each holder leaves before the next one enters.
    EXPECT_EQ(order,
              (QStringList{"sync in", "sync out", "switch in", "switch out", "onboard in", "onboard out"}));
    EXPECT_FALSE(lane.busy());
    {
        std::optional<SyncLane::Pass> pass = lane.tryEnter();
        ASSERT_TRUE(pass);
        // Moving the pass out keeps the lane held, and resetting the emptied optional lets go of
        // nothing.
        SyncLane::Pass moved = std::move(*pass);
        pass.reset();
        EXPECT_TRUE(lane.busy());
    }
    // The moved pass is destroyed at the end of the block, which frees the lane.
    EXPECT_FALSE(lane.busy());

    // A pass kept beyond the lane's owner lets go of nothing.
    std::optional<SyncLane::Pass> kept;
    {
        SyncLane gone;
        kept.emplace(std::move(*gone.tryEnter()));
    }
    // The test passes if destroying a pass after its lane does not crash.
    kept.reset();
}

} // namespace
