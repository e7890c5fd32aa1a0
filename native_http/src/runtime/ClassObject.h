/*
 * Lays out a runtime class as one object with several C-style interfaces, each a base that holds
 * its own table pointer. The thunks in those tables get from an interface pointer back to the
 * object, and findInterface goes the other way, from an IID to the matching base.
 */
#pragma once

#include "Restova.h"

#include "runtime/Guid.h"
#include "runtime/ObjectRoot.h"
#include "runtime/Thunks.h"

#include <array>

namespace Restova::Runtime {

// Base of a runtime class whose default interface is Default: agile and weakly referenceable.
template <typename Default>
class ClassObject : public ObjectRoot, public Default, public IAgileObject, public IWeakReferenceSource {
public:
    // The span points into this object and is valid only as long as it lives.
    std::span<const IID> interfaceIds() const noexcept override { return interfaceIds_; }

protected:
    ClassObject(decltype(Default::lpVtbl) vtable, const IID& defaultIid) noexcept
        : Default{vtable}, IAgileObject{&agileVtable_}, IWeakReferenceSource{&weakSourceVtable_},
          interfaceIds_{defaultIid, IID_IWeakReferenceSource}
    {
    }

    void* findInterface(const IID& iid) noexcept override
    {
        // IUnknown and IInspectable share the default interface's pointer, since COM tells objects
        // apart by comparing their IUnknown pointers.
        if (isInterface(iid, PlatformInterface::Unknown) || isInterface(iid, PlatformInterface::Inspectable)
            || iid == interfaceIds_[0])
            return static_cast<Default*>(this);
        // The casts matter: each base lies at its own offset, and its table's thunks expect
        // exactly that address.
        if (isInterface(iid, PlatformInterface::AgileObject))
            return static_cast<IAgileObject*>(this);
        if (isInterface(iid, PlatformInterface::WeakReferenceSource))
            return static_cast<IWeakReferenceSource*>(this);
        return nullptr;
    }

private:
    using AgileThunks = UnknownThunks<ClassObject, IAgileObject>;
    using WeakSourceThunks = UnknownThunks<ClassObject, IWeakReferenceSource>;

    static HRESULT getWeakReferenceThunk(IWeakReferenceSource* p, IWeakReference** out)
    {
        return WeakSourceThunks::self(p)->getWeakReference(out);
    }

    // One table per Default type, shared by its objects, which hold just a pointer to it.
    static inline const IAgileObjectVtbl agileVtable_ = {
        .QueryInterface = AgileThunks::QueryInterface,
        .AddRef = AgileThunks::AddRef,
        .Release = AgileThunks::Release,
    };
    static inline const IWeakReferenceSourceVtbl weakSourceVtable_ = {
        .QueryInterface = WeakSourceThunks::QueryInterface,
        .AddRef = WeakSourceThunks::AddRef,
        .Release = WeakSourceThunks::Release,
        .GetWeakReference = getWeakReferenceThunk,
    };

    // The default interface must stay first, because findInterface compares with element 0.
    const std::array<IID, 2> interfaceIds_;
};

} // namespace Restova::Runtime
