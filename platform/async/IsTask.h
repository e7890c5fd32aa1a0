#pragma once

#include <QCoroTask>

namespace Corvane::Platform {

// True for QCoro::Task<T>: tells coroutines apart from plain functions in templates.
template <typename T> inline constexpr bool isTask = false;
template <typename T> inline constexpr bool isTask<QCoro::Task<T>> = true;

} // namespace Corvane::Platform
