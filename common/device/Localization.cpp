#include "common/device/Localization.h"

#include "platform/package/ResourceMap.h"

namespace Corvane::Common {

QString Localization::GetString(const QString& key) { return Platform::ResourceMap::strings().getString(key); }

} // namespace Corvane::Common
