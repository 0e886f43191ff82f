#include "core/remote/tls_library.h"

#include <openssl/crypto.h>

namespace remote {

void keepTlsLibraryUntilExit() {
    // The system takes the memory back with the process.
    static const bool initialised = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    static_cast<void>(initialised);
}

} // namespace remote
