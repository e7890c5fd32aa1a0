#pragma once

#include "types/json/Error.h"

#include <stdexcept>

namespace Corvane::Common {

// A JSON failure that the operation hands on to its caller instead of a fallback.
class JsonConversionError : public std::runtime_error {
public:
    explicit JsonConversionError(Types::Json::Error error);

    const Types::Json::Error& error() const { return m_error; }

    // What went wrong, where and in which member, without any piece of the text itself
    // (a text may hold session ids), so that it can go to the log as it stands.
    static QString describe(const Types::Json::Error& error);

private:
    Types::Json::Error m_error;
};

} // namespace Corvane::Common
