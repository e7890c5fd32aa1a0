#pragma once

#include "views/banner/DialogControl.h"

namespace Corvane::Views {

// The server's banner in the footer area of the main page. Phones never show it: there it
// keeps the content's address and stays as it was. Elsewhere it is the server's height when
// the window is at least kLeastWindowHeight high, else the standard height.
class FooterDialogControl : public DialogControl {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double kLeastWindowHeight = 600.0;

    explicit FooterDialogControl(QQuickItem* parent = nullptr);

protected:
    DescriptionPtr DescriptionOf(const Types::ClientInfo::DialogInfo& dialogInfo) const override;
    bool ShowsOnMobile() const override { return false; }
    double HeightFor(Common::DeviceFamily family, double settingHeight, const QRectF& windowBounds) const override;
};

} // namespace Corvane::Views
