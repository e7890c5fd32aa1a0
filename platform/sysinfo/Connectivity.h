#pragma once

#include "platform/core/Event.h"

#include <optional>

namespace Corvane::Platform {

// Whether the machine reaches the internet, from QNetworkInformation, with an override for
// tests (CI machines run no network manager). changed() may be raised on any thread; a
// listener that touches the UI queues its work there itself.
class Connectivity {
public:
    // The override when one is set; else whether the system reports internet reachability
    // (no backend: not connected).
    static bool hasInternetAccess();
    // Forces the answer (nullopt: the system's again) and raises changed().
    static void setOverride(std::optional<bool> connected);
    static Event<>& changed();

private:
    static void ensureWatching();
};

} // namespace Corvane::Platform
