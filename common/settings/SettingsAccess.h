#pragma once

#include "platform/storage/SettingsContainer.h"

#include <QString>

#include <functional>

namespace Corvane::Common::SettingsAccess {

// The shared read and write steps of the typed settings.
Platform::SettingsContainer& container();
QString text(const QString& key);
void setText(const QString& key, const QString& value);
// Returns the stored text unless it is missing or empty; otherwise stores and returns the default.
QString textOrCreate(const QString& key, const std::function<QString()>& makeDefault);
// Returns the stored text unless it is missing; otherwise stores and returns the default.
QString textOrCreateWhenMissing(const QString& key, const std::function<QString()>& makeDefault);

} // namespace Corvane::Common::SettingsAccess
