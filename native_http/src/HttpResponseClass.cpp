/*
 * Holds the status and body strings of an answer and exposes them through a C function table. The
 * table's functions turn the interface pointer back into the object with Thunks::self and call the
 * member of the same purpose, inside boundary or boundaryCall so that no exception reaches the
 * client. Strings cross by reference in both directions: getters give out a new one, setters take
 * one of their own.
 */
#include "HttpResponseClass.h"

#include "runtime/Boundary.h"

namespace Restova {

using Runtime::boundary;
using Runtime::boundaryCall;
using Runtime::HString;

namespace {

using Thunks = Runtime::InspectableThunks<HttpResponseClass, __IHttpResponseClassPublicNonVirtuals>;

HRESULT getResponseBody(__IHttpResponseClassPublicNonVirtuals* p, HSTRING* body)
{
    // detach passes the duplicate made by responseBody() to the client, which then has to delete
    // it.
    return boundary(body, [p] { return Thunks::self(p)->responseBody().detach(); });
}

HRESULT getResponseStatus(__IHttpResponseClassPublicNonVirtuals* p, HSTRING* status)
{
    return boundary(status, [p] { return Thunks::self(p)->responseStatus().detach(); });
}

HRESULT setResponseBody(__IHttpResponseClassPublicNonVirtuals* p, HSTRING body)
{
    // There is no out pointer to check or clear here, hence boundaryCall.
    return boundaryCall([p, body] { Thunks::self(p)->setResponseBody(body); });
}

HRESULT setResponseStatus(__IHttpResponseClassPublicNonVirtuals* p, HSTRING status)
{
    return boundaryCall([p, status] { Thunks::self(p)->setResponseStatus(status); });
}

const __IHttpResponseClassPublicNonVirtualsVtbl httpResponseVtable = {
    .QueryInterface = Thunks::QueryInterface,
    .AddRef = Thunks::AddRef,
    .Release = Thunks::Release,
    .GetIids = Thunks::GetIids,
    .GetRuntimeClassName = Thunks::GetRuntimeClassName,
    .GetTrustLevel = Thunks::GetTrustLevel,
    .GetResponseBody = getResponseBody,
    .GetResponseStatus = getResponseStatus,
    .SetResponseBody = setResponseBody,
    .SetResponseStatus = setResponseStatus,
};

// Holding a string means holding a reference: the very instance already held stays as it is.
void replace(HString& held, HSTRING incoming) noexcept
{
    if (held.get() != incoming)
        held = HString::duplicate(incoming);
}

} // namespace

HttpResponseClass::HttpResponseClass() noexcept
    : ClassObject(&httpResponseVtable, IID___IHttpResponseClassPublicNonVirtuals)
{
}

// A duplicate instead of the held handle, so a string already given out survives a later
// setResponseBody.
HString HttpResponseClass::responseBody() const noexcept { return HString::duplicate(body_.get()); }

HString HttpResponseClass::responseStatus() const noexcept { return HString::duplicate(status_.get()); }

// The argument stays the caller's: the string is duplicated, so a temporary may be passed and
// destroyed right after the call.
void HttpResponseClass::setResponseBody(HSTRING body) noexcept { replace(body_, body); }

void HttpResponseClass::setResponseStatus(HSTRING status) noexcept { replace(status_, status); }

} // namespace Restova
