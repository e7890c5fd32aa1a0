/*
 * Provides the static functions that fill the first slots of an interface's vtable. Each one
 * converts the interface pointer to its class and calls the ObjectRoot method there, so all
 * interfaces of an object share one count and one set of answers.
 */
#pragma once

#include "Restova.h"

#include "runtime/Boundary.h"
#include "runtime/HString.h"

#include <cstdlib>
#include <cstring>

namespace Restova::Runtime {

// The IUnknown slots of interface Iface of Class, which derives from Iface and ObjectRoot.
template <typename Class, typename Iface> struct UnknownThunks {
    // The cast shifts the pointer from the interface base to the start of Class, so it is valid
    // only for a pointer to exactly that base of a Class object.
    static Class* self(Iface* p) noexcept { return static_cast<Class*>(p); }

    static HRESULT QueryInterface(Iface* p, const IID* iid, void** out) { return self(p)->queryInterface(iid, out); }
    static uint32_t AddRef(Iface* p) { return self(p)->addRef(); }
    static uint32_t Release(Iface* p) { return self(p)->release(); }
};

// The IInspectable slots.
template <typename Class, typename Iface> struct InspectableThunks : UnknownThunks<Class, Iface> {
    using UnknownThunks<Class, Iface>::self;

    static HRESULT GetIids(Iface* p, uint32_t* count, IID** iids)
    {
        if (!count || !iids)
            return E_POINTER;
        *count = 0;
        *iids = nullptr;
        const auto ids = self(p)->interfaceIds();
        // The caller gets a malloc copy of its own; one identifier of 16 bytes makes a 16-byte
        // block.
        auto* copy = static_cast<IID*>(std::malloc(ids.size_bytes()));
        if (!copy)
            return E_OUTOFMEMORY;
        std::memcpy(copy, ids.data(), ids.size_bytes());
        *count = static_cast<uint32_t>(ids.size());
        *iids = copy;
        return S_OK;
    }

    static HRESULT GetRuntimeClassName(Iface* p, HSTRING* name)
    {
        // The HString constructor may throw, hence the boundary call. detach hands the string's
        // reference to the caller.
        return boundary(name, [p] { return HString(self(p)->runtimeClassName()).detach(); });
    }

    static HRESULT GetTrustLevel(Iface*, TrustLevel* level)
    {
        if (!level)
            return E_POINTER;
        *level = BaseTrust;
        return S_OK;
    }
};

} // namespace Restova::Runtime
