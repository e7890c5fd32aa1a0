/*
 * Implements marshaling within one process by passing an interface pointer as an integer token.
 * MarshalInterface puts one reference into the token, and either UnmarshalInterface or
 * ReleaseMarshalData takes it out again, so a token is good for one of them, once. The IUnknown
 * slots forward to the outer object.
 */
#include "runtime/FreeThreadedMarshaler.h"

#include "runtime/ObjectRoot.h"

namespace Restova::Runtime {

namespace {

ObjectRoot& outerOf(IMarshal* p) { return static_cast<FreeThreadedMarshaler*>(p)->outer(); }

HRESULT marshalInterface(IMarshal*, const IID* iid, IUnknown* object, uintptr_t* token)
{
    if (!token)
        return E_POINTER;
    *token = 0;
    if (!object)
        return E_POINTER;
    void* referenced = nullptr;
    const HRESULT hr = object->lpVtbl->QueryInterface(object, iid, &referenced);
    if (SUCCEEDED(hr))
        *token = reinterpret_cast<uintptr_t>(referenced);
    return hr;
}

HRESULT unmarshalInterface(IMarshal*, uintptr_t token, const IID* iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto* referenced = reinterpret_cast<IUnknown*>(token);
    if (!referenced)
        return E_INVALIDARG;
    // The query comes before the release because the token may hold the last reference. The
    // release happens even when the query fails, so the token is used up either way.
    const HRESULT hr = referenced->lpVtbl->QueryInterface(referenced, iid, out);
    referenced->lpVtbl->Release(referenced);
    return hr;
}

HRESULT releaseMarshalData(IMarshal*, uintptr_t token)
{
    auto* referenced = reinterpret_cast<IUnknown*>(token);
    if (!referenced)
        return E_INVALIDARG;
    referenced->lpVtbl->Release(referenced);
    return S_OK;
}

const IMarshalVtbl marshalerVtable = {
    .QueryInterface = [](IMarshal* p, const IID* iid, void** out) { return outerOf(p).queryInterface(iid, out); },
    .AddRef = [](IMarshal* p) { return outerOf(p).addRef(); },
    .Release = [](IMarshal* p) { return outerOf(p).release(); },
    .MarshalInterface = marshalInterface,
    .UnmarshalInterface = unmarshalInterface,
    .ReleaseMarshalData = releaseMarshalData,
};

} // namespace

// The outer object is held without a reference: it deletes this part in its destructor, and a
// counted reference would keep it from ever getting there.
FreeThreadedMarshaler::FreeThreadedMarshaler(ObjectRoot& outer) noexcept : IMarshal{&marshalerVtable}, outer_(outer) {}

} // namespace Restova::Runtime
