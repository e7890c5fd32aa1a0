/*
 * Reports orientation and tile use from current view and settings, keeping no copy.
 */
#include "common/device/Helper.h"

#include "common/CommonConstants.h"
#include "common/settings/ApplicationSettings.h"
#include "platform/sysinfo/ViewInfo.h"

namespace Corvane::Common {

bool Helper::IsLandscapeOrientation() { return Platform::ViewInfo::isLandscape(); }

QString Helper::GetTilemodeStatus() { return IsCurrentViewUseTiles() ? QStringLiteral("normal") : QStringLiteral(""); }

// Tests for the list layout alone, so an unexpected setting value counts as tiles.
bool Helper::IsCurrentViewUseTiles() { return ApplicationSettings::LayoutStyle() != CommonConstants::LAYOUT_LIST; }

} // namespace Corvane::Common
