/*
 * Implements the lifetime and interface queries that component objects share. An object starts
 * with one reference and deletes itself when the count reaches zero. Its marshaler and weak
 * reference are made on demand and published by compare-exchange, so threads that race end up with
 * the same instance. The marshaler dies with the object, while the weak reference has its own
 * count and may live on.
 */
#include "runtime/ObjectRoot.h"

#include "runtime/FreeThreadedMarshaler.h"
#include "runtime/Guid.h"
#include "runtime/Module.h"
#include "runtime/WeakReference.h"

#include <new>

namespace Restova::Runtime {

ObjectRoot::ObjectRoot() noexcept { Module::objectCreated(); }

ObjectRoot::~ObjectRoot()
{
    delete marshaler_.load(std::memory_order_acquire);
    Module::objectDestroyed();
}

uint32_t ObjectRoot::addRef() noexcept { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t ObjectRoot::release() noexcept
{
    const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        if (WeakReference* weak = weak_.load(std::memory_order_acquire)) {
            // Detaching comes before the delete: it waits for a resolve that is looking at this
            // object and leaves later ones with a null target. The release then drops the
            // reference the object itself held.
            weak->detach();
            weak->release();
        }
        delete this;
    }
    return left;
}

bool ObjectRoot::tryAddRef() noexcept
{
    uint32_t current = refs_.load(std::memory_order_relaxed);
    // A plain increment could raise a count of 0 to 1 on an object already being destroyed. When
    // another thread changes the count first, say from 2 to 1, the exchange fails, loads 1 into
    // current and the loop tries again.
    while (current != 0) {
        if (refs_.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

HRESULT ObjectRoot::queryInterface(const IID* iid, void** out) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!iid)
        return E_POINTER;
    if (isInterface(*iid, PlatformInterface::Marshal)) {
        FreeThreadedMarshaler* marshaler = marshaler_.load(std::memory_order_acquire);
        if (!marshaler) {
            auto* made = new (std::nothrow) FreeThreadedMarshaler(*this);
            if (!made)
                return E_OUTOFMEMORY;
            if (marshaler_.compare_exchange_strong(marshaler, made, std::memory_order_acq_rel)) {
                marshaler = made;
            } else {
                // Another thread was first; the failed exchange has put its marshaler into the
                // local variable.
                delete made;
            }
        }
        addRef();
        *out = static_cast<IMarshal*>(marshaler);
        return S_OK;
    }
    void* found = findInterface(*iid);
    if (!found)
        return E_NOINTERFACE;
    addRef();
    *out = found;
    return S_OK;
}

HRESULT ObjectRoot::getWeakReference(IWeakReference** out) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    WeakReference* weak = weak_.load(std::memory_order_acquire);
    if (!weak) {
        auto* made = new (std::nothrow) WeakReference(*this);
        if (!made)
            return E_OUTOFMEMORY;
        if (weak_.compare_exchange_strong(weak, made, std::memory_order_acq_rel)) {
            weak = made;
        } else {
            made->detach();
            made->release();
        }
    }
    weak->addRef();
    *out = static_cast<IWeakReference*>(weak);
    return S_OK;
}

} // namespace Restova::Runtime
