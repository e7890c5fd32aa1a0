/*
 * Takes the open-ended top band off MOBILE: 900 matches, 899 does not, and no width is too large.
 */
#include "views/triggers/size/VisualSize_900_Trigger.h"

namespace Corvane::Views {

VisualSize_900_Trigger::VisualSize_900_Trigger(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_900_Trigger::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 900;
}

} // namespace Corvane::Views
