/*
 * Takes the narrowest menu band off MOBILE, below 548; a missing window counts as width 0 and so
 * matches too.
 */
#include "views/triggers/size/VisualSize_Desktop_Menu_Overlay.h"

namespace Corvane::Views {

VisualSize_Desktop_Menu_Overlay::VisualSize_Desktop_Menu_Overlay(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_Desktop_Menu_Overlay::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 0 && width < 548;
}

} // namespace Corvane::Views
