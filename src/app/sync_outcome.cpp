/*
 * Maps a failure's class to the flags of a synchronisation outcome.
 */
#include "app/sync_outcome.h"

#include "core/remote/remote_errors.h"

namespace app {

SyncOutcome outcomeOf(const Failure& failure) {
    switch (failure.kind) {
    case FailureClass::Fault:
        return {.error = true, .authError = failure.faultCode == remote::kBadLoginFault};
    case FailureClass::Offline:
        return {.offline = true};
    case FailureClass::Internal:
        // Internal, or any unlisted class value, ends here as an internal error.
        break;
    }
    return {.error = true, .internalError = true};
}

} // namespace app
