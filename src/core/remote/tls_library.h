#pragma once

namespace remote {

// Leaves OpenSSL's process-wide state in place when the process ends instead of letting OpenSSL's
// exit handler free it. Qt's network thread and the threads of the global pool are waited for only
// until their own function returns; OpenSSL's clean-up of such a thread runs after that, among the
// thread's last steps, and would then work on state the exit handler is freeing. Takes effect only
// when called before anything in the process uses TLS; every call after the first does nothing.
void keepTlsLibraryUntilExit();

} // namespace remote
