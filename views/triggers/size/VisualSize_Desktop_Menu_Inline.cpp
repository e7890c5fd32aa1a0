/*
 * Takes the top menu band off MOBILE, starting at 900 where CompactInline ends; the condition
 * equals that of VisualSize_900_Trigger.
 */
#include "views/triggers/size/VisualSize_Desktop_Menu_Inline.h"

namespace Corvane::Views {

VisualSize_Desktop_Menu_Inline::VisualSize_Desktop_Menu_Inline(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_Desktop_Menu_Inline::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 900;
}

} // namespace Corvane::Views
