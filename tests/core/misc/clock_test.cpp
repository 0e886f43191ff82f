/*
 * Tests that misc::time, millisNow and now read whichever clock a ScopedClock installs, and that
 * took logs and returns the elapsed milliseconds measured on that clock.
 */
#include "core/misc/clock.h"

#include "core/misc/qt_printers.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ReadingsFollowTheInstalledClock) {
    misc::ManualClock manual(1'714'566'600'123'456); // 2024-05-01 12:30:00.123456 UTC
    {
        misc::ScopedClock scope(manual);
        EXPECT_DOUBLE_EQ(misc::time(), 1'714'566'600.123456);
        EXPECT_EQ(misc::millisNow(), 1'714'566'600'123);
        // The expected 14:30 local for 12:30 UTC assumes the Prague zone in summer time, two hours
        // ahead.
        EXPECT_EQ(misc::now(), QDateTime(QDate(2024, 5, 1), QTime(14, 30, 0, 123)));
        manual.setMicros(-1);
        EXPECT_EQ(misc::millisNow(), -1);
    }
    // Restored to the wall clock.
    const qint64 wall = QDateTime::currentMSecsSinceEpoch();
    // Once the scope ends, readings come from the wall clock again; five seconds leaves room for a
    // slow machine.
    EXPECT_LE(std::abs(misc::millisNow() - wall), 5000);
}

TEST(Clock, TookLogsAndReturnsTheElapsedMilliseconds) {
    misc::ManualClock manual(10'000'000);
    misc::ScopedClock scope(manual);
    const qint64 start = misc::millisNow();
    manual.advanceMillis(250);
    test::LogCapture log;
    // The clock starts at 10'000'000 µs, which is 10'000 ms, and is advanced to 10'250 ms, so 250
    // ms have elapsed.
    EXPECT_EQ(misc::took(start, u"DB.getVypisObjednavky, got #3"), 250);
    EXPECT_EQ(log.lines(), QStringList{"took 250 ms: DB.getVypisObjednavky, got #3"});
}

} // namespace
