#pragma once

#include "HttpResponseClass.h"

#include "runtime/ComPtr.h"

#include <memory>
#include <string>

namespace pplx {
template <typename T> class task;
}

namespace Restova {

// One request with its own copies of the caller's texts, sent on the thread pool while the
// calling thread waits for the answer.
class SynchronousHttpRequest {
public:
    enum class Method { Get, Post, Head };

    struct Headers {
        std::u16string host;
        std::u16string timestamp;
        std::u16string uid;
        std::u16string authorization;
    };

    // Throws HresultError(E_INVALIDARG) for a header value holding CR, LF or NUL.
    SynchronousHttpRequest(Method method, std::u16string url, Headers headers, std::u16string data);

    // Blocks until the answer is read; throws what ended the request.
    Runtime::ComPtr<HttpResponseClass> send() const;

    // Carries the response through the tasks; the caller takes the reference out of it.
    using ResponseSlot = std::shared_ptr<Runtime::ComPtr<HttpResponseClass>>;

private:
    pplx::task<ResponseSlot> start() const;

    Method method_;
    std::u16string url_;
    Headers headers_;
    std::u16string data_;
};

} // namespace Restova
