#pragma once

#include <QString>
#include <QVariant>

namespace Corvane::Common {

// Untyped access to the local settings container by key.
class AutoLocalSettings {
public:
    // Adds the key or replaces its value.
    static void SaveSettingsValue(const QString& key, const QVariant& value);
    // The stored value, removed in the same step; an invalid QVariant for a missing key.
    static QVariant ReadResetSettingsValue(const QString& key);
};

} // namespace Corvane::Common
