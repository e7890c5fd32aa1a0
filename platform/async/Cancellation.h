#pragma once

#include <stdexcept>
#include <stop_token>

namespace Corvane::Platform {

// Cancellation is the standard stop-token trio: the owner of the work keeps a
// CancellationSource and calls request_stop(); the work takes a CancellationToken and checks
// stop_requested() or registers a std::stop_callback, which runs once, on the cancelling
// thread (at once when the token was already cancelled). A default token never cancels.
using CancellationSource = std::stop_source;
using CancellationToken = std::stop_token;

// Thrown into the awaiting coroutine by an awaitable whose token was cancelled.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("the operation was cancelled") {}
};

// Thrown into the awaiting coroutine by an awaitable that ran past its time-out.
class OperationTimedOut : public std::runtime_error {
public:
    OperationTimedOut() : std::runtime_error("the operation timed out") {}
};

} // namespace Corvane::Platform
