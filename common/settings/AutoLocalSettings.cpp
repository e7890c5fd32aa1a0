/*
 * Forwards to the shared settings container, so a save under a typed setting's key replaces that
 * setting's value.
 */
#include "common/settings/AutoLocalSettings.h"

#include "common/settings/SettingsAccess.h"

namespace Corvane::Common {

void AutoLocalSettings::SaveSettingsValue(const QString& key, const QVariant& value)
{
    SettingsAccess::container().setValue(key, value);
}

QVariant AutoLocalSettings::ReadResetSettingsValue(const QString& key) { return SettingsAccess::container().take(key); }

} // namespace Corvane::Common
