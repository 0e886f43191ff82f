#include "core/remote/tls_library.h"
#include "third_party_leaks.h"
#include "ui/startup/ui_engine.h"

#include <QGuiApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// Screen tests run in an X server of their own (run_in_xvfb.sh); listing the tests needs none.
int main(int argc, char** argv) {
    remote::keepTlsLibraryUntilExit(); // before a test's server or the program uses TLS
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<QGuiApplication> app;
    if (!listing) {
        app = std::make_unique<QGuiApplication>(argc, argv);
        ui::prepareQml();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    pinRendererLibraries();
    return failed;
}
