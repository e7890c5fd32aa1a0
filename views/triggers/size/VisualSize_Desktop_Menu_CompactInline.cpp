/*
 * Fills the band between the CompactOverlay and Inline menu triggers off MOBILE: 820 matches, 819
 * and 900 do not.
 */
#include "views/triggers/size/VisualSize_Desktop_Menu_CompactInline.h"

namespace Corvane::Views {

VisualSize_Desktop_Menu_CompactInline::VisualSize_Desktop_Menu_CompactInline(QObject* parent)
    : WindowWidthTrigger(parent)
{
}

bool VisualSize_Desktop_Menu_CompactInline::IsActiveFor(Common::DeviceFamily family, double width) const
{
    return family != Common::DeviceFamily::MOBILE && width >= 820 && width < 900;
}

} // namespace Corvane::Views
