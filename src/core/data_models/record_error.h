#pragma once

#include "core/misc/error.h"

#include <QString>

// A record could not be built: a required column is missing or unreadable, or a reference
// (a product id, a field name) does not resolve.
class RecordError : public misc::Error {
public:
    explicit RecordError(const QString& message)
        : misc::Error(misc::ErrorKind::Record, message) {}
};
