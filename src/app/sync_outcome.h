#pragma once

#include "app/failure_class.h"

// The outcome of the last synchronisation or credential check, as the state's four flags show it.
struct SyncOutcome {
    bool offline = false;
    bool error = false;
    bool authError = false;     // counts only with error
    bool internalError = false; // counts only with error
};

namespace app {

// The outcome a failure of a synchronisation, an onboarding, a version check or a credential check
// ends in: a fault is an error (of the login when its code says so), a server not reached is
// offline, anything else is an internal error.
SyncOutcome outcomeOf(const Failure& failure);

} // namespace app
