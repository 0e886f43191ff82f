#pragma once

#include <QString>

#include <stdexcept>

// A record could not be built: a required column is missing or unreadable, or a reference
// (a product id, a field name) does not resolve.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
