#include "common/device/Localization.h"

#include "platform/package/ResourceMap.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace Corvane::Common {

namespace {

// Texts are read from any thread.
QMutex g_overridesMutex;
QHash<QString, QString> g_overrides;

} // namespace

QString Localization::GetString(const QString& key)
{
    {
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
}

} // namespace Corvane::Common
