/*
 * Matches a class name against the caller's table and lets the first entry that fits make its
 * activation factory.
 */
#include "runtime/FactoryEntries.h"

#include "runtime/HString.h"

#include <string_view>

namespace Restova::Runtime {

HRESULT FactoryEntries::getActivationFactory(std::span<const FactoryEntry> entries, HSTRING className,
                                             IActivationFactory** factory) noexcept
{
    if (!factory)
        return E_POINTER;
    *factory = nullptr;
    // A null className reads as an empty view, so it goes through the same comparison as other
    // names.
    const std::u16string_view wanted = HString::view(className);
    for (const FactoryEntry& entry : entries) {
        if (wanted == std::u16string_view(entry.className()))
            return entry.createFactory(IID_IActivationFactory, reinterpret_cast<void**>(factory));
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace Restova::Runtime
