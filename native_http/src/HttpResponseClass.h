#pragma once

#include "Restova.h"

#include "runtime/ClassObject.h"
#include "runtime/HString.h"

namespace Restova {

// The answer of one request: status and body as text. Takes no lock; whoever shares one
// object between threads orders the calls.
class HttpResponseClass final : public Runtime::ClassObject<__IHttpResponseClassPublicNonVirtuals> {
public:
    static constexpr char16_t name[] = u"Restova.HttpResponseClass";

    HttpResponseClass() noexcept;

    const char16_t* runtimeClassName() const noexcept override { return name; }

    Runtime::HString responseBody() const noexcept;
    Runtime::HString responseStatus() const noexcept;
    void setResponseBody(HSTRING body) noexcept;
    void setResponseStatus(HSTRING status) noexcept;

private:
    Runtime::HString body_;
    Runtime::HString status_;
};

} // namespace Restova
