#include "app/failure_class.h"

#include "core/remote/remote.h"

namespace app {

Failure classifyFailure(const std::exception_ptr& error) {
    Failure out{.kind = FailureClass::Internal, .faultCode = 0, .text = remote::errorText(error)};
    try {
        std::rethrow_exception(error);
    } catch (const remote::Fault& fault) {
        out.kind = FailureClass::Fault;
        out.faultCode = fault.code();
    } catch (const std::exception& e) {
        if (remote::Remote::isConnectionFailure(e))
            out.kind = FailureClass::Offline;
    } catch (...) {
    }
    return out;
}

} // namespace app
