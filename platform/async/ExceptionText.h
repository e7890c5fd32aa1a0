#pragma once

#include <QString>

#include <exception>

namespace Corvane::Platform {

// The text an exception is logged with: what() of a std::exception, a fixed text otherwise.
QString exceptionText(std::exception_ptr error);

} // namespace Corvane::Platform
