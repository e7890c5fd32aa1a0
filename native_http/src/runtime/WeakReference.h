#pragma once

#include "Restova.h"

#include <atomic>
#include <mutex>

namespace Restova::Runtime {

class ObjectRoot;

// Reaches its object only while the object still has a strong reference.
class WeakReference final : public IWeakReference {
public:
    explicit WeakReference(ObjectRoot& target) noexcept;
    WeakReference(const WeakReference&) = delete;
    WeakReference& operator=(const WeakReference&) = delete;

    uint32_t addRef() noexcept;
    uint32_t release() noexcept;
    HRESULT queryInterface(const IID* iid, void** out) noexcept;
    HRESULT resolve(const IID* iid, IInspectable** out) noexcept;
    // Called by the object when its last strong reference has gone.
    void detach() noexcept;

private:
    ~WeakReference();

    std::atomic<uint32_t> refs_{1};
    std::mutex mutex_;
    ObjectRoot* target_;
};

} // namespace Restova::Runtime
