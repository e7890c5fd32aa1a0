#pragma once

#include "views/banner/DialogControl.h"

namespace Corvane::Views {

// The server's banner on the dashboard. On a phone held landscape it is 0 high (but shown);
// otherwise it is the server's height when the window is at least kLeastHeightRatio times as
// high, else the standard height.
class DashboardDialogControl : public DialogControl {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double kLeastHeightRatio = 3.0;

    explicit DashboardDialogControl(QQuickItem* parent = nullptr);

protected:
    DescriptionPtr DescriptionOf(const Types::ClientInfo::DialogInfo& dialogInfo) const override;
    bool ShowsOnMobile() const override { return true; }
    double HeightFor(Common::DeviceFamily family, double settingHeight, const QRectF& windowBounds) const override;
};

} // namespace Corvane::Views
