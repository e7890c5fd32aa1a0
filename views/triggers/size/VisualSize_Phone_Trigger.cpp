/*
 * Decides by device family alone; the width is ignored, so resizing a window cannot change the
 * result.
 */
#include "views/triggers/size/VisualSize_Phone_Trigger.h"

namespace Corvane::Views {

VisualSize_Phone_Trigger::VisualSize_Phone_Trigger(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_Phone_Trigger::IsActiveFor(Common::DeviceFamily family, double) const
{
    return family == Common::DeviceFamily::MOBILE;
}

} // namespace Corvane::Views
