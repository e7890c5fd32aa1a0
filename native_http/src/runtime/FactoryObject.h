/*
 * Supplies the vtables and the interface lookup of an activation factory, so a derived class adds
 * its name and its activate function. A call enters through a vtable slot, where a thunk turns the
 * interface pointer back into the object. Queries then run through ObjectRoot, which asks
 * findInterface, while ActivateInstance goes to Derived::activate.
 */
#pragma once

#include "Restova.h"

#include "runtime/Boundary.h"
#include "runtime/Guid.h"
#include "runtime/ObjectRoot.h"
#include "runtime/Thunks.h"

namespace Restova::Runtime {

// Base of an activation factory. Derived provides `static IInspectable* activate()`, which
// returns a new object with one reference and throws on failure, and `static const char16_t
// name[]`, the factory's runtime class name.
template <typename Derived> class FactoryObject : public ObjectRoot, public IActivationFactory, public IAgileObject {
public:
    std::span<const IID> interfaceIds() const noexcept override { return {&IID_IActivationFactory, 1}; }
    const char16_t* runtimeClassName() const noexcept override { return Derived::name; }

protected:
    // The two interface bases lie at different addresses in the object, so each gets a vtable
    // whose thunks convert from its own pointer type.
    FactoryObject() noexcept : IActivationFactory{&factoryVtable_}, IAgileObject{&agileVtable_} {}

    void* findInterface(const IID& iid) noexcept override
    {
        // These three identifiers must give the same pointer, since clients compare IUnknown
        // pointers to tell whether two interfaces belong to one object. The cast has to come
        // before the conversion to void*, which would otherwise keep the address of the whole
        // object.
        if (isInterface(iid, PlatformInterface::Unknown) || isInterface(iid, PlatformInterface::Inspectable)
            || isInterface(iid, PlatformInterface::ActivationFactory))
            return static_cast<IActivationFactory*>(this);
        if (isInterface(iid, PlatformInterface::AgileObject))
            return static_cast<IAgileObject*>(this);
        return nullptr;
    }

private:
    using Factory = InspectableThunks<FactoryObject, IActivationFactory>;
    using AgileThunks = UnknownThunks<FactoryObject, IAgileObject>;

    static HRESULT activateInstanceThunk(IActivationFactory*, IInspectable** instance)
    {
        return boundary(instance, [] { return Derived::activate(); });
    }

    static inline const IActivationFactoryVtbl factoryVtable_ = {
        .QueryInterface = Factory::QueryInterface,
        .AddRef = Factory::AddRef,
        .Release = Factory::Release,
        .GetIids = Factory::GetIids,
        .GetRuntimeClassName = Factory::GetRuntimeClassName,
        .GetTrustLevel = Factory::GetTrustLevel,
        .ActivateInstance = activateInstanceThunk,
    };
    static inline const IAgileObjectVtbl agileVtable_ = {
        .QueryInterface = AgileThunks::QueryInterface,
        .AddRef = AgileThunks::AddRef,
        .Release = AgileThunks::Release,
    };
};

} // namespace Restova::Runtime
