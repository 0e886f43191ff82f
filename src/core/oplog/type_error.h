#pragma once

#include "core/misc/error.h"

#include <string>

namespace synchro {

// An operation or snapshot whose parts are not of the kind the merge needs, or an answer of the
// server that does not have the form of its method.
class TypeError : public misc::Error {
public:
    explicit TypeError(const std::string& message)
        : misc::Error(misc::ErrorKind::Protocol, message) {}
    explicit TypeError(const char* message)
        : misc::Error(misc::ErrorKind::Protocol, message) {}
};

} // namespace synchro
