/*
 * Takes a half-open band off MOBILE: 548 matches and 720 does not, so it joins
 * VisualSize_720_Trigger without overlap.
 */
#include "views/triggers/size/VisualSize_548_Trigger.h"

namespace Corvane::Views {

VisualSize_548_Trigger::VisualSize_548_Trigger(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_548_Trigger::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 548 && width < 720;
}

} // namespace Corvane::Views
