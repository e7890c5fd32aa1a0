#pragma once

#include "Restova.h"

namespace Restova::Runtime {

// The code that the exception being handled leaves the component with; call inside a catch.
HRESULT hresultFromCurrentException() noexcept;

// Runs f for a client call: the out result is null unless f returns, and nothing is thrown.
template <typename T, typename F> HRESULT boundary(T** out, F&& f) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    try {
        *out = f();
        return S_OK;
    } catch (...) {
        return hresultFromCurrentException();
    }
}

template <typename F> HRESULT boundaryCall(F&& f) noexcept
{
    try {
        f();
        return S_OK;
    } catch (...) {
        return hresultFromCurrentException();
    }
}

} // namespace Restova::Runtime
