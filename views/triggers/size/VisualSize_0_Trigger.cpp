/*
 * Takes widths from 0 to just under 548 off MOBILE, including the 0 passed when no window is
 * followed.
 */
#include "views/triggers/size/VisualSize_0_Trigger.h"

namespace Corvane::Views {

VisualSize_0_Trigger::VisualSize_0_Trigger(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_0_Trigger::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 0 && width < 548;
}

} // namespace Corvane::Views
