#pragma once

#include <stdexcept>

namespace synchro {

// An operation or snapshot whose parts are not of the kind the merge needs.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace synchro
