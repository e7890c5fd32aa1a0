/*
 * Keeps immutable, reference-counted strings in a single allocation: a header with count and
 * length, then the characters and a terminator. The static functions work on raw handles, and
 * HString wraps one reference around them. The null handle stands for the empty string throughout,
 * so it needs no memory and no counting.
 */
#include "runtime/HString.h"

#include "runtime/HresultError.h"
#include "runtime/Module.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

struct RestovaStringData {
    std::atomic<uint32_t> refs;
    uint32_t length;

    char16_t* text() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
};

namespace Restova::Runtime {

HString::HString(std::u16string_view text)
{
    // Checked before the cast to 32 bits: a size of 4294967296 would otherwise become 0 and pass
    // as an empty string.
    if (text.size() > std::numeric_limits<uint32_t>::max() - 1)
        throw HresultError(E_OUTOFMEMORY, "string too long");
    const HRESULT hr = create(text.data(), static_cast<uint32_t>(text.size()), &string_);
    if (FAILED(hr))
        throw HresultError(hr, "string not created");
}

HString::HString(HString&& other) noexcept : string_(std::exchange(other.string_, nullptr)) {}

HString& HString::operator=(HString&& other) noexcept
{
    if (this != &other) {
        // Without the self check, this release could free the very string that the next line
        // stores again.
        release(string_);
        string_ = std::exchange(other.string_, nullptr);
    }
    return *this;
}

HString::~HString() { release(string_); }

HString HString::duplicate(HSTRING string) noexcept
{
    addRef(string);
    HString result;
    result.string_ = string;
    return result;
}

// The view borrows the text and takes no reference, so it must not outlive the caller's hold on
// the string.
std::u16string_view HString::view(HSTRING string) noexcept
{
    if (!string)
        return {};
    return {string->text(), string->length};
}

HRESULT HString::create(const char16_t* source, uint32_t length, HSTRING* out) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (length == 0)
        return S_OK;
    if (!source)
        return E_POINTER;
    // Keeps the whole allocation within 32 bits. With an 8-byte header, 3 characters take 8 + 4 *
    // 2 = 16 bytes, terminator included.
    if (length > (std::numeric_limits<uint32_t>::max() - sizeof(RestovaStringData)) / sizeof(char16_t) - 1)
        return E_OUTOFMEMORY;
    void* memory = ::operator new(sizeof(RestovaStringData) + (length + 1) * sizeof(char16_t), std::nothrow);
    if (!memory)
        return E_OUTOFMEMORY;
    auto* data = new (memory) RestovaStringData{{1}, length};
    std::memcpy(data->text(), source, length * sizeof(char16_t));
    data->text()[length] = u'\0';
    Module::stringCreated();
    *out = data;
    return S_OK;
}

void HString::addRef(HSTRING string) noexcept
{
    if (string)
        string->refs.fetch_add(1, std::memory_order_relaxed);
}

void HString::release(HSTRING string) noexcept
{
    // fetch_sub returns the count before the decrement, so 1 means that this was the last
    // reference.
    if (!string || string->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    string->~RestovaStringData();
    ::operator delete(string);
    Module::stringDestroyed();
}

HSTRING HString::detach() noexcept { return std::exchange(string_, nullptr); }

} // namespace Restova::Runtime
