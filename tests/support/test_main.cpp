#include "core/remote/tls_library.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <ctime>

// OpenSSL's per-thread and provider state, which a TLS thread still ending when the process exits
// leaves behind (seen only under heavy load, and only OpenSSL's own allocations). LeakSanitizer
// reads this list in the sanitized build; other builds never call it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n"
           "leak:libssl.so\n";
}

// Every test binary runs with an event loop available, so coroutines and queued signals work, and in
// the time zone its expectations are written in, however it is started (ctest, alone, a debugger).
// Child processes the tests start inherit the zone.
int main(int argc, char** argv) {
    remote::keepTlsLibraryUntilExit(); // before a test's server or the program uses TLS
    qputenv("TZ", "Europe/Prague");
    tzset();
    QCoreApplication app(argc, argv);
    // Tests read the program's debug lines, which only debug builds log by default; QT_LOGGING_RULES
    // still decides over this.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.*.debug=true"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
