/*
 * Exposes the string functions with C linkage by passing handles on to HString. Each created or
 * duplicated handle carries one reference, which RestovaDeleteString gives back.
 */
#include "Restova.h"

#include "runtime/HString.h"

using Restova::Runtime::HString;

extern "C" {

RESTOVA_API HRESULT RestovaCreateString(const char16_t* source, uint32_t length, HSTRING* string)
{
    return HString::create(source, length, string);
}

RESTOVA_API HRESULT RestovaDuplicateString(HSTRING string, HSTRING* newString)
{
    if (!newString)
        return E_POINTER;
    // The duplicate is the same handle with one more reference; a null handle stays null.
    HString::addRef(string);
    *newString = string;
    return S_OK;
}

RESTOVA_API HRESULT RestovaDeleteString(HSTRING string)
{
    HString::release(string);
    return S_OK;
}

RESTOVA_API const char16_t* RestovaGetStringRawBuffer(HSTRING string, uint32_t* length)
{
    const auto text = HString::view(string);
    if (length)
        *length = static_cast<uint32_t>(text.size());
    // The view of a null handle has no data pointer, so a literal takes its place and the caller
    // gets a readable buffer.
    return string ? text.data() : u"";
}

RESTOVA_API uint32_t RestovaGetStringLen(HSTRING string) { return static_cast<uint32_t>(HString::view(string).size()); }
}
