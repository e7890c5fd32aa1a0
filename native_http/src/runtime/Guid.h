#pragma once

#include "Restova.h"

#include <cstring>

inline bool operator==(const GUID& a, const GUID& b) noexcept { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

namespace Restova::Runtime {

enum class PlatformInterface {
    Unknown,
    Inspectable,
    ActivationFactory,
    AgileObject,
    Marshal,
    WeakReference,
    WeakReferenceSource,
};

// A platform interface answers to the identifier of Restova.h and to the well-known one that
// runtime clients ask with.
bool isInterface(const IID& iid, PlatformInterface which) noexcept;

} // namespace Restova::Runtime
