#pragma once

#include "Restova.h"

#include <atomic>
#include <span>

namespace Restova::Runtime {

class FreeThreadedMarshaler;
class WeakReference;

// What every object of the component shares: its reference count, its place in the module's
// object count, its weak reference and its marshaler, both made on first request.
class ObjectRoot {
public:
    ObjectRoot(const ObjectRoot&) = delete;
    ObjectRoot& operator=(const ObjectRoot&) = delete;

    uint32_t addRef() noexcept;
    uint32_t release() noexcept;
    // Takes a reference only while the object is still alive.
    bool tryAddRef() noexcept;

    HRESULT queryInterface(const IID* iid, void** out) noexcept;
    HRESULT getWeakReference(IWeakReference** out) noexcept;

    virtual std::span<const IID> interfaceIds() const noexcept = 0;
    virtual const char16_t* runtimeClassName() const noexcept = 0;

protected:
    ObjectRoot() noexcept;
    virtual ~ObjectRoot();

    // The interface pointer for iid without a reference, or null.
    virtual void* findInterface(const IID& iid) noexcept = 0;

private:
    std::atomic<uint32_t> refs_{1};
    std::atomic<WeakReference*> weak_{nullptr};
    std::atomic<FreeThreadedMarshaler*> marshaler_{nullptr};
};

} // namespace Restova::Runtime
