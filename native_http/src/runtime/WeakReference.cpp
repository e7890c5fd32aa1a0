/*
 * Implements a weak reference with a count of its own, separate from that of its target. resolve
 * turns it into a strong interface pointer while the target lives, and the target calls detach
 * when its last reference goes. The mutex guards the target pointer, so the object cannot be
 * deleted between reading that pointer and taking a reference.
 */
#include "runtime/WeakReference.h"

#include "runtime/Guid.h"
#include "runtime/Module.h"
#include "runtime/ObjectRoot.h"

namespace Restova::Runtime {

namespace {

WeakReference* self(IWeakReference* p) { return static_cast<WeakReference*>(p); }

const IWeakReferenceVtbl weakReferenceVtable = {
    .QueryInterface = [](IWeakReference* p, const IID* iid, void** out) { return self(p)->queryInterface(iid, out); },
    .AddRef = [](IWeakReference* p) { return self(p)->addRef(); },
    .Release = [](IWeakReference* p) { return self(p)->release(); },
    .Resolve = [](IWeakReference* p, const IID* iid, IInspectable** out) { return self(p)->resolve(iid, out); },
};

} // namespace

WeakReference::WeakReference(ObjectRoot& target) noexcept : IWeakReference{&weakReferenceVtable}, target_(&target)
{
    // Counted as an object of its own because a client may hold it after the target is gone.
    Module::objectCreated();
}

WeakReference::~WeakReference() { Module::objectDestroyed(); }

uint32_t WeakReference::addRef() noexcept { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t WeakReference::release() noexcept
{
    const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT WeakReference::queryInterface(const IID* iid, void** out) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!iid)
        return E_POINTER;
    if (!isInterface(*iid, PlatformInterface::Unknown) && !isInterface(*iid, PlatformInterface::WeakReference))
        return E_NOINTERFACE;
    addRef();
    *out = static_cast<IWeakReference*>(this);
    return S_OK;
}

HRESULT WeakReference::resolve(const IID* iid, IInspectable** out) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!iid)
        return E_POINTER;
    ObjectRoot* target = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (target_ && target_->tryAddRef())
            target = target_;
    }
    // A target that is gone is no error: the result is S_OK with a null pointer, so callers must
    // check the pointer too.
    if (!target)
        return S_OK;
    // Runs outside the lock because the release below may drop the last reference, which calls
    // detach and would lock the same mutex again. From a count of 1, tryAddRef gives 2, a
    // successful query 3, and the release leaves 2.
    const HRESULT hr = target->queryInterface(iid, reinterpret_cast<void**>(out));
    target->release();
    return hr;
}

void WeakReference::detach() noexcept
{
    std::lock_guard lock(mutex_);
    target_ = nullptr;
}

} // namespace Restova::Runtime
