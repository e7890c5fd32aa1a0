/*
 * Decides by device family alone, so on MOBILE it matches at any width, where the Desktop_Menu
 * conditions reject.
 */
#include "views/triggers/size/VisualSize_Phone_Menu_Trigger.h"

namespace Corvane::Views {

VisualSize_Phone_Menu_Trigger::VisualSize_Phone_Menu_Trigger(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_Phone_Menu_Trigger::IsActiveFor(Common::DeviceFamily family, double) const
{
    return family == Common::DeviceFamily::MOBILE;
}

} // namespace Corvane::Views
