#pragma once

#include "Restova.h"

#include <cstring>

inline bool operator==(const GUID& a, const GUID& b) noexcept
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
