/*
 * Takes 548 to just under 820 off MOBILE, so it crosses the size-class edge at 720: width 750
 * matches here and in VisualSize_720_Trigger.
 */
#include "views/triggers/size/VisualSize_Desktop_Menu_CompactOverlay.h"

namespace Corvane::Views {

VisualSize_Desktop_Menu_CompactOverlay::VisualSize_Desktop_Menu_CompactOverlay(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_Desktop_Menu_CompactOverlay::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 548 && width < 820;
}

} // namespace Corvane::Views
