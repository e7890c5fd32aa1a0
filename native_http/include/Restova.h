/*
 * Restova: in-process component with the runtime classes "Restova.CasablancaClass" and
 * "Restova.HttpResponseClass".
 *
 * A client loads libRestova.so (dlopen), resolves DllGetActivationFactory, and asks it for
 * the factory of a class by its runtime class name. Every object is reference counted through
 * IUnknown; interface pointers are C structs whose first member is the vtable pointer.
 *
 * Strings are reference-counted UTF-16 strings (HSTRING). The null HSTRING is the empty string.
 * Strings handed out by the component belong to the caller, who ends them with
 * RestovaDeleteString. Live strings and live objects both keep DllCanUnloadNow at S_FALSE.
 * Arrays from GetIids are allocated with malloc; the caller frees them with free().
 * QueryInterface also answers the platform's well-known identifiers of the interfaces below
 * (not of the two default interfaces). dlclose leaves the library loaded (-z nodelete).
 */
#ifndef RESTOVA_H
#define RESTOVA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(RESTOVA_BUILDING_LIBRARY)
#define RESTOVA_API __attribute__((visibility("default")))
#else
#define RESTOVA_API
#endif

#define RESTOVA_UNUSED __attribute__((unused))

typedef int32_t HRESULT;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_BOUNDS ((HRESULT)0x8000000B)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

typedef struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;

typedef struct RestovaStringData* HSTRING;

typedef enum TrustLevel { BaseTrust = 0, PartialTrust = 1, FullTrust = 2 } TrustLevel;

/* Strings. A length of 0 yields the null (empty) string. Duplicating shares the instance. */
RESTOVA_API HRESULT RestovaCreateString(const char16_t* source, uint32_t length, HSTRING* string);
RESTOVA_API HRESULT RestovaDuplicateString(HSTRING string, HSTRING* newString);
RESTOVA_API HRESULT RestovaDeleteString(HSTRING string);
/* Never null; the buffer ends with a NUL that the length does not count. */
RESTOVA_API const char16_t* RestovaGetStringRawBuffer(HSTRING string, uint32_t* length);
RESTOVA_API uint32_t RestovaGetStringLen(HSTRING string);

#define RESTOVA_IUNKNOWN_METHODS(T)                                                                                    \
    HRESULT (*QueryInterface)(T * This, const IID* riid, void** object);                                               \
    uint32_t (*AddRef)(T * This);                                                                                      \
    uint32_t (*Release)(T * This);

#define RESTOVA_IINSPECTABLE_METHODS(T)                                                                                \
    RESTOVA_IUNKNOWN_METHODS(T)                                                                                        \
    HRESULT (*GetIids)(T * This, uint32_t * iidCount, IID * *iids);                                                    \
    HRESULT (*GetRuntimeClassName)(T * This, HSTRING * className);                                                     \
    HRESULT (*GetTrustLevel)(T * This, TrustLevel * trustLevel);

#define RESTOVA_INTERFACE(Name, VtblBody)                                                                              \
    typedef struct Name Name;                                                                                          \
    typedef struct Name##Vtbl {                                                                                        \
        VtblBody                                                                                                       \
    } Name##Vtbl;                                                                                                      \
    struct Name {                                                                                                      \
        const Name##Vtbl* lpVtbl;                                                                                      \
    };

typedef struct IInspectable IInspectable;

RESTOVA_INTERFACE(IUnknown, RESTOVA_IUNKNOWN_METHODS(IUnknown))

RESTOVA_INTERFACE(IInspectable, RESTOVA_IINSPECTABLE_METHODS(IInspectable))

RESTOVA_INTERFACE(IActivationFactory,
                  RESTOVA_IINSPECTABLE_METHODS(IActivationFactory)
                      HRESULT (*ActivateInstance)(IActivationFactory* This, IInspectable** instance);)

/* Marker: the object may be used from any thread. */
RESTOVA_INTERFACE(IAgileObject, RESTOVA_IUNKNOWN_METHODS(IAgileObject))

/*
 * Thread-neutral marshaler. Every thread shares one address space, so a marshaled interface is
 * the referenced pointer itself: MarshalInterface stores a reference in the token,
 * UnmarshalInterface turns the token into the requested interface and consumes it, and
 * ReleaseMarshalData drops a token that is not going to be unmarshaled.
 */
RESTOVA_INTERFACE(IMarshal,
                  RESTOVA_IUNKNOWN_METHODS(IMarshal)
                      HRESULT (*MarshalInterface)(IMarshal* This, const IID* riid, IUnknown* object, uintptr_t* token);
                  HRESULT(*UnmarshalInterface)(IMarshal * This, uintptr_t token, const IID* riid, void** object);
                  HRESULT(*ReleaseMarshalData)(IMarshal * This, uintptr_t token);)

/* Resolve gives S_OK and a null object once the object is gone. */
RESTOVA_INTERFACE(IWeakReference,
                  RESTOVA_IUNKNOWN_METHODS(IWeakReference)
                      HRESULT (*Resolve)(IWeakReference* This, const IID* riid, IInspectable** object);)

RESTOVA_INTERFACE(IWeakReferenceSource,
                  RESTOVA_IUNKNOWN_METHODS(IWeakReferenceSource)
                      HRESULT (*GetWeakReference)(IWeakReferenceSource* This, IWeakReference** weakReference);)

/* Default interface of "Restova.HttpResponseClass". */
RESTOVA_INTERFACE(__IHttpResponseClassPublicNonVirtuals,
                  RESTOVA_IINSPECTABLE_METHODS(__IHttpResponseClassPublicNonVirtuals)
                      HRESULT (*GetResponseBody)(__IHttpResponseClassPublicNonVirtuals* This, HSTRING* body);
                  HRESULT(*GetResponseStatus)(__IHttpResponseClassPublicNonVirtuals * This, HSTRING* status);
                  HRESULT(*SetResponseBody)(__IHttpResponseClassPublicNonVirtuals * This, HSTRING stringBody);
                  HRESULT(*SetResponseStatus)(__IHttpResponseClassPublicNonVirtuals * This, HSTRING intStatus);)

/*
 * Default interface of "Restova.CasablancaClass". The calls block until the answer is there;
 * status is the HTTP status code as decimal text, body the answer body (before its first NUL
 * byte, read as UTF-8) and always empty for HEAD.
 * GET and POST to an unreachable host succeed with an empty status and body; HEAD fails.
 * E_INVALIDARG: an address the HTTP stack rejects, holding a NUL or with a port outside 1-65535,
 * or a header value holding CR, LF or NUL; nothing is sent then. E_FAIL: HEAD got no answer, or the body broke off. A
 * failed call gives no object.
 */
RESTOVA_INTERFACE(__ICasablancaClassPublicNonVirtuals,
                  RESTOVA_IINSPECTABLE_METHODS(__ICasablancaClassPublicNonVirtuals)
                      HRESULT (*GetHttpAsync)(__ICasablancaClassPublicNonVirtuals* This, HSTRING url, HSTRING host,
                                              HSTRING header1, HSTRING header2, HSTRING header3,
                                              __IHttpResponseClassPublicNonVirtuals** result);
                  HRESULT(*PostHttpAsync)(__ICasablancaClassPublicNonVirtuals * This, HSTRING url, HSTRING host,
                                          HSTRING data, HSTRING header1, HSTRING header2, HSTRING header3,
                                          __IHttpResponseClassPublicNonVirtuals** result);
                  HRESULT(*HeadHttpAsync)(__ICasablancaClassPublicNonVirtuals * This, HSTRING url, HSTRING host,
                                          __IHttpResponseClassPublicNonVirtuals** result);)

static const IID IID_IUnknown RESTOVA_UNUSED = {
    0x872f638e, 0x4295, 0x4aa3, {0xb6, 0x3b, 0xf7, 0x11, 0xba, 0x8c, 0xf1, 0xeb}};
static const IID IID_IInspectable RESTOVA_UNUSED = {
    0xe22e9caf, 0xb810, 0x42f8, {0xba, 0x9a, 0x96, 0xc4, 0x72, 0xc9, 0xf6, 0xe1}};
static const IID IID_IActivationFactory RESTOVA_UNUSED = {
    0x34b1d12a, 0xb83d, 0x48d2, {0x94, 0xa1, 0xcc, 0xa4, 0x0e, 0x5a, 0x5b, 0xcc}};
static const IID IID_IAgileObject RESTOVA_UNUSED = {
    0x27a47c40, 0xbabb, 0x4aee, {0xa4, 0x0e, 0xd0, 0x9a, 0x82, 0x2e, 0xcd, 0x23}};
static const IID IID_IMarshal RESTOVA_UNUSED = {
    0xbe891ba8, 0xcc46, 0x4abf, {0xa0, 0xa2, 0xa3, 0x08, 0x39, 0x73, 0xa2, 0x07}};
static const IID IID_IWeakReference RESTOVA_UNUSED = {
    0xcfe41b5a, 0xa53a, 0x48c6, {0xa6, 0xe6, 0x6a, 0x8f, 0xef, 0x01, 0xb1, 0xbb}};
static const IID IID_IWeakReferenceSource RESTOVA_UNUSED = {
    0xe2fdd9eb, 0x815a, 0x40be, {0x9d, 0xe6, 0x67, 0xee, 0xb6, 0xcd, 0x0f, 0xff}};
static const IID IID___ICasablancaClassPublicNonVirtuals RESTOVA_UNUSED = {
    0x1e01c52e, 0x216b, 0x4b30, {0xa1, 0x72, 0x66, 0x83, 0xcb, 0x44, 0x2e, 0xed}};
static const IID IID___IHttpResponseClassPublicNonVirtuals RESTOVA_UNUSED = {
    0x1b92ec0f, 0x9dd8, 0x49e9, {0xaa, 0xd9, 0xa6, 0x75, 0x94, 0x2f, 0xb5, 0x6a}};

#define RESTOVA_CASABLANCA_CLASS_NAME u"Restova.CasablancaClass"
#define RESTOVA_HTTP_RESPONSE_CLASS_NAME u"Restova.HttpResponseClass"

/* The component's entry points. */
RESTOVA_API HRESULT DllGetActivationFactory(HSTRING activatableClassId, IActivationFactory** factory);
RESTOVA_API HRESULT DllCanUnloadNow(void);

/* For clients that resolve the exports with dlsym. */
typedef HRESULT (*PFN_DllGetActivationFactory)(HSTRING activatableClassId, IActivationFactory** factory);
typedef HRESULT (*PFN_DllCanUnloadNow)(void);
typedef HRESULT (*PFN_RestovaCreateString)(const char16_t* source, uint32_t length, HSTRING* string);
typedef HRESULT (*PFN_RestovaDuplicateString)(HSTRING string, HSTRING* newString);
typedef HRESULT (*PFN_RestovaDeleteString)(HSTRING string);
typedef const char16_t* (*PFN_RestovaGetStringRawBuffer)(HSTRING string, uint32_t* length);
typedef uint32_t (*PFN_RestovaGetStringLen)(HSTRING string);

#ifdef __cplusplus
}
#endif

#endif
