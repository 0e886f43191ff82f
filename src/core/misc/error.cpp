/*
 * Finds the ErrorKind an exception carries. Only the program's own Error has one; a stored
 * exception is rethrown so it can be inspected, and anything not derived from std::exception gives
 * none.
 */
#include "core/misc/error.h"

namespace misc {

std::optional<ErrorKind> errorKind(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->kind();
    return std::nullopt;
}

std::optional<ErrorKind> errorKind(const std::exception_ptr& error) {
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorKind(e);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace misc
