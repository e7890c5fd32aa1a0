#pragma once

#include "Restova.h"

#include <stdexcept>

namespace Restova::Runtime {

// A failure that already knows the code it leaves the component with.
class HresultError : public std::runtime_error {
public:
    HresultError(HRESULT code, const char* what);

    HRESULT code() const noexcept { return code_; }

private:
    HRESULT code_;
};

} // namespace Restova::Runtime
