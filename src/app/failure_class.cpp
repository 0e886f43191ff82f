/*
 * Sorts a caught error into one of the three failure classes, keeping its text and, for a server
 * fault, its code.
 */
#include "app/failure_class.h"

#include "core/misc/error.h"
#include "core/remote/remote_errors.h"

namespace app {

Failure classifyFailure(const std::exception_ptr& error) {
    Failure out{.kind = FailureClass::Internal, .faultCode = 0, .text = remote::errorText(error)};
    // An error with no kind counts as Protocol and so ends up Internal; a ServerFault error that
    // is not a remote::Fault keeps fault code 0.
    switch (misc::errorKind(error).value_or(misc::ErrorKind::Protocol)) {
    case misc::ErrorKind::ServerFault:
        out.kind = FailureClass::Fault;
        try {
            std::rethrow_exception(error);
        } catch (const remote::Fault& fault) {
            out.faultCode = fault.code();
        } catch (...) {
        }
        break;
    case misc::ErrorKind::Offline:
        out.kind = FailureClass::Offline;
        break;
    default:
        break;
    }
    return out;
}

} // namespace app
