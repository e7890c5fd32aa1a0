#pragma once

#include "Restova.h"

#include "runtime/Boundary.h"

#include <span>

namespace Restova::Runtime {

// One activatable class: its runtime class name and the maker of its factory.
struct FactoryEntry {
    const char16_t* (*className)();
    HRESULT (*createFactory)(const IID& iid, void** factory);
};

// Makes a new factory, hands out the requested interface and drops its own reference.
template <typename Factory> HRESULT createFactory(const IID& iid, void** factory) noexcept
{
    Factory* made = nullptr;
    const HRESULT hr = boundary(&made, [] { return new Factory(); });
    if (FAILED(hr))
        return hr;
    const HRESULT queried = made->queryInterface(&iid, factory);
    made->release();
    return queried;
}

// The lookup of a class name among the module's entries.
class FactoryEntries {
public:
    static HRESULT getActivationFactory(std::span<const FactoryEntry> entries, HSTRING className,
                                        IActivationFactory** factory) noexcept;
};

} // namespace Restova::Runtime
