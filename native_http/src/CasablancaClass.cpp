/*
 * Implements the three request calls behind the class's function table. Each copies its string
 * arguments into a SynchronousHttpRequest, blocks in send() and hands the finished response object
 * to the client. The work runs inside boundary, so an exception, such as the constructor refusing
 * a header value, reaches the client as an HRESULT with a null result.
 */
#include "CasablancaClass.h"

#include "SynchronousHttpRequest.h"

#include "runtime/Boundary.h"
#include "runtime/HString.h"

namespace Restova {

using Runtime::boundary;
using Runtime::HString;
using Method = SynchronousHttpRequest::Method;

namespace {

using Thunks = Runtime::InspectableThunks<CasablancaClass, __ICasablancaClassPublicNonVirtuals>;

// The request is worked on by a pool thread, so it gets text of its own rather than the caller's
// handle.
std::u16string copyOf(HSTRING string) { return std::u16string(HString::view(string)); }

__IHttpResponseClassPublicNonVirtuals* handOut(Runtime::ComPtr<HttpResponseClass> response)
{
    // Gives up the reference without releasing it; from here on the client owns it.
    return response.detach();
}

HRESULT getHttpAsync(__ICasablancaClassPublicNonVirtuals*, HSTRING url, HSTRING host, HSTRING header1, HSTRING header2,
                     HSTRING header3, __IHttpResponseClassPublicNonVirtuals** result)
{
    return boundary(result, [&] {
        // Headers is filled by position: header1 becomes timestamp, header2 uid and header3
        // authorization. Swapping two would still compile and send the values under the wrong
        // names.
        SynchronousHttpRequest request(Method::Get, copyOf(url),
                                       {copyOf(host), copyOf(header1), copyOf(header2), copyOf(header3)}, {});
        return handOut(request.send());
    });
}

HRESULT postHttpAsync(__ICasablancaClassPublicNonVirtuals*, HSTRING url, HSTRING host, HSTRING data, HSTRING header1,
                      HSTRING header2, HSTRING header3, __IHttpResponseClassPublicNonVirtuals** result)
{
    return boundary(result, [&] {
        SynchronousHttpRequest request(Method::Post, copyOf(url),
                                       {copyOf(host), copyOf(header1), copyOf(header2), copyOf(header3)}, copyOf(data));
        return handOut(request.send());
    });
}

HRESULT headHttpAsync(__ICasablancaClassPublicNonVirtuals*, HSTRING url, HSTRING host,
                      __IHttpResponseClassPublicNonVirtuals** result)
{
    return boundary(result, [&] {
        // start() returns for HEAD before it adds the other three headers, so these empty ones are
        // not sent.
        SynchronousHttpRequest request(Method::Head, copyOf(url), {copyOf(host), {}, {}, {}}, {});
        return handOut(request.send());
    });
}

const __ICasablancaClassPublicNonVirtualsVtbl casablancaVtable = {
    .QueryInterface = Thunks::QueryInterface,
    .AddRef = Thunks::AddRef,
    .Release = Thunks::Release,
    .GetIids = Thunks::GetIids,
    .GetRuntimeClassName = Thunks::GetRuntimeClassName,
    .GetTrustLevel = Thunks::GetTrustLevel,
    .GetHttpAsync = getHttpAsync,
    .PostHttpAsync = postHttpAsync,
    .HeadHttpAsync = headHttpAsync,
};

} // namespace

CasablancaClass::CasablancaClass() noexcept : ClassObject(&casablancaVtable, IID___ICasablancaClassPublicNonVirtuals) {}

} // namespace Restova
