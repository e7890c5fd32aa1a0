#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <memory>
#include <type_traits>

namespace Corvane::Platform::detail {

// Runs a blocking function on the global thread pool. Awaiting the future in a
// coroutine resumes it on the coroutine's own thread; an exception of the function is
// rethrown there. A plain function, not a coroutine, so that the function object is
// never a coroutine parameter.
template <typename F>
QFuture<std::invoke_result_t<F>> startOnPool(F function)
{
    using R = std::invoke_result_t<F>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, function = std::move(function)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                function();
            } else {
                promise->addResult(function());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace Corvane::Platform::detail
