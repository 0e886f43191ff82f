#pragma once

#include <QString>

#include <exception>

namespace app {

// The three ways a synchronisation, onboarding or version check fails.
enum class FailureClass {
    Fault,    // the server answered with a fault
    Offline,  // the server was not reached: connection, TLS, time limit, HTTP status
    Internal, // anything else: a malformed answer, a database error, a fault of the client
};

struct Failure {
    FailureClass kind = FailureClass::Internal;
    int faultCode = 0; // of a fault
    QString text;      // the error's text
};

Failure classifyFailure(const std::exception_ptr& error);

} // namespace app
