#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test binary runs with an event loop available, so coroutines and queued signals work.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
