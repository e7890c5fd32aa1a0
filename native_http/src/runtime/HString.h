#pragma once

#include "Restova.h"

#include <string_view>

namespace Restova::Runtime {

// Owner of one reference to a component string; the null string is the empty string.
class HString {
public:
    HString() noexcept = default;
    // Throws HresultError when the string cannot be made.
    explicit HString(std::u16string_view text);
    HString(HString&& other) noexcept;
    HString& operator=(HString&& other) noexcept;
    HString(const HString&) = delete;
    HString& operator=(const HString&) = delete;
    ~HString();

    // Shares the instance: a copy costs one reference, never the text.
    static HString duplicate(HSTRING string) noexcept;
    static std::u16string_view view(HSTRING string) noexcept;

    // Creation without exceptions, for the exported string functions.
    static HRESULT create(const char16_t* source, uint32_t length, HSTRING* out) noexcept;
    static void addRef(HSTRING string) noexcept;
    static void release(HSTRING string) noexcept;

    HSTRING get() const noexcept { return string_; }
    HSTRING detach() noexcept;
    std::u16string_view view() const noexcept { return view(string_); }

private:
    HSTRING string_ = nullptr;
};

} // namespace Restova::Runtime
