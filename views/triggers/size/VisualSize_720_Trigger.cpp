/*
 * Takes a half-open band off MOBILE: 720 and 899 match, while 900 already belongs to
 * VisualSize_900_Trigger.
 */
#include "views/triggers/size/VisualSize_720_Trigger.h"

namespace Corvane::Views {

VisualSize_720_Trigger::VisualSize_720_Trigger(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_720_Trigger::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 720 && width < 900;
}

} // namespace Corvane::Views
