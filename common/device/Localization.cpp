/*
 * Looks up display strings, letting an override win over the packaged text. An atomic flag tells
 * readers whether the mutex-guarded override map is worth locking.
 */
#include "common/device/Localization.h"

#include "platform/package/ResourceMap.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace Corvane::Common {

namespace {

// Texts are read from any thread.
QMutex g_overridesMutex;
QHash<QString, QString> g_overrides;
// Only tests override: every other read skips the lock.
std::atomic<bool> g_anyOverride{false};

} // namespace

QString Localization::GetString(const QString& key)
{
    // The acquire pairs with the release store in OverrideForTesting. A key without an override
    // falls through to the packaged strings after the lock is released.
    if (g_anyOverride.load(std::memory_order_acquire)) {
        QMutexLocker lock(&g_overridesMutex);
        if (const auto text = g_overrides.constFind(key); text != g_overrides.cend())
            return *text;
    }
    return Platform::ResourceMap::strings().getString(key);
}

void Localization::OverrideForTesting(const QString& key, const QString& text)
{
    QMutexLocker lock(&g_overridesMutex);
    if (text.isNull())
        g_overrides.remove(key);
    else
        g_overrides.insert(key, text);
    // Set under the lock so that the flag follows the map; removing the last override restores the
    // lock-free path.
    g_anyOverride.store(!g_overrides.isEmpty(), std::memory_order_release);
}

} // namespace Corvane::Common
