#include <QCoreApplication>
#include <gtest/gtest.h>

#include <ctime>

// Every test binary runs with an event loop available, so coroutines and queued signals work, and in
// the time zone its expectations are written in, however it is started (ctest, alone, a debugger).
// Child processes the tests start inherit the zone.
int main(int argc, char** argv) {
    qputenv("TZ", "Europe/Prague");
    tzset();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
