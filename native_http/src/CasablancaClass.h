#pragma once

#include "Restova.h"

#include "HttpResponseClass.h"

#include "runtime/ClassObject.h"
#include "runtime/ComPtr.h"

namespace Restova {

// Sends one request per call and blocks until its answer is there. Holds no state, so one
// object serves any number of calls at once.
class CasablancaClass final : public Runtime::ClassObject<__ICasablancaClassPublicNonVirtuals> {
public:
    static constexpr char16_t name[] = u"Restova.CasablancaClass";

    CasablancaClass() noexcept;

    const char16_t* runtimeClassName() const noexcept override { return name; }
};

} // namespace Restova
