#pragma once

#include <QString>

#include <stdexcept>

namespace Corvane::Platform {

// A file-system operation that could not be done; the message names the path.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace Corvane::Platform
