/*
 * Keeps two process-wide counters, one for objects and one for strings, and reports whether both
 * are zero. ObjectRoot and WeakReference count themselves as objects; HString counts each
 * allocated string, so empty ones do not appear.
 */
#include "runtime/Module.h"

#include <atomic>

namespace Restova::Runtime {

namespace {
std::atomic<long> liveObjects{0};
std::atomic<long> liveStrings{0};
} // namespace

void Module::objectCreated() noexcept { liveObjects.fetch_add(1, std::memory_order_relaxed); }
void Module::objectDestroyed() noexcept { liveObjects.fetch_sub(1, std::memory_order_acq_rel); }
void Module::stringCreated() noexcept { liveStrings.fetch_add(1, std::memory_order_relaxed); }
void Module::stringDestroyed() noexcept { liveStrings.fetch_sub(1, std::memory_order_acq_rel); }

bool Module::canUnload() noexcept
{
    return liveObjects.load(std::memory_order_acquire) == 0 && liveStrings.load(std::memory_order_acquire) == 0;
}

} // namespace Restova::Runtime
