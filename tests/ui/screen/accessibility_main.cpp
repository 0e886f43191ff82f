#include "atspi_session.h"
#include "core/remote/tls_library.h"
#include "third_party_leaks.h"
#include "ui/startup/ui_engine.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>
#include <gtest/gtest.h>
#include <memory>

// Accessibility tests run in an X server (run_in_xvfb.sh) and a D-Bus session with an AT-SPI
// registry of their own, both up before the application object; listing the tests needs neither.
int main(int argc, char** argv) {
    remote::keepTlsLibraryUntilExit(); // before a test's server or the program uses TLS
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<test::AtSpiSession> session;
    std::unique_ptr<QGuiApplication> app;
    if (!listing) {
        try {
            session = std::make_unique<test::AtSpiSession>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
        ui::prepareQml();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    pinRendererLibraries();
    app.reset();
    return failed;
}
