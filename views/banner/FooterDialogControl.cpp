/*
 * Supplies the footer's parts of the banner control: its share of the dialog information and a
 * height rule with a fixed window limit.
 */
#include "views/banner/FooterDialogControl.h"

#include "types/ClientInfo/DialogInfo.h"

namespace Corvane::Views {

FooterDialogControl::FooterDialogControl(QQuickItem* parent) : DialogControl(parent)
{
    setObjectName(QStringLiteral("footerDialogControl"));
}

DialogControl::DescriptionPtr FooterDialogControl::DescriptionOf(const Types::ClientInfo::DialogInfo& dialogInfo) const
{
    return dialogInfo.FooterInfo() ? dialogInfo.FooterInfo()->DialogDescription() : nullptr;
}

// A negative height from the server counts as none.
double FooterDialogControl::HeightFor(Common::DeviceFamily family, double settingHeight,
                                      const QRectF& windowBounds) const
{
    // ConfigureDialog returns before sizing on phones, but a resize after a clear can still get
    // here.
    if (family == Common::DeviceFamily::MOBILE)
        return 0;
    // A server height of 120 stands in a window 600 high; at 599 it becomes 86.
    if (settingHeight > 0 && windowBounds.height() >= kLeastWindowHeight)
        return settingHeight;
    return kStandardHeight;
}

} // namespace Corvane::Views
