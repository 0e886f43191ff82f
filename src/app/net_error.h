#pragma once

#include "core/remote/remote.h"

#include <QString>

#include <exception>
#include <optional>

namespace app {

// What a failed server call shows and journals.
struct NetError {
    QString message;                // for the message bar
    std::optional<QString> journal; // nothing when the server was not reached
};

// Writes the debug line of the failure. The journal line is "NetError: " + message + line break + the
// error's text.
NetError describeNetError(const std::exception_ptr& error,
                          const remote::Remote::MessageOverrides& overrides = {});

// The same for a call that carried the user's customer data: its journal line names only the method
// and the kind of failure, since an error's text may quote what was sent.
NetError describeSendError(const std::exception_ptr& error, const QString& method);

// The call ran out of time: the server may have done what it was asked.
bool isTimeout(const std::exception_ptr& error);

} // namespace app
