/*
 * Supplies the dashboard's parts of the banner control: where its description sits and how high it
 * is.
 */
#include "views/banner/DashboardDialogControl.h"

#include "types/ClientInfo/DialogInfo.h"

namespace Corvane::Views {

DashboardDialogControl::DashboardDialogControl(QQuickItem* parent) : DialogControl(parent)
{
    setObjectName(QStringLiteral("dashboardDialogControl"));
}

DialogControl::DescriptionPtr
DashboardDialogControl::DescriptionOf(const Types::ClientInfo::DialogInfo& dialogInfo) const
{
    return dialogInfo.DashboardInfo() ? dialogInfo.DashboardInfo()->DialogDescription() : nullptr;
}

// A negative height from the server counts as none.
double DashboardDialogControl::HeightFor(Common::DeviceFamily family, double settingHeight,
                                         const QRectF& windowBounds) const
{
    // Equal sides count as landscape, and so do the empty bounds used when there is no window
    // state.
    if (family == Common::DeviceFamily::MOBILE && windowBounds.width() >= windowBounds.height())
        return 0;
    // A server height of 100 stands in a window 300 high, but at 299 it becomes 86. Testing
    // settingHeight first keeps zero out of the division.
    if (settingHeight > 0 && windowBounds.height() / settingHeight >= kLeastHeightRatio)
        return settingHeight;
    return kStandardHeight;
}

} // namespace Corvane::Views
