#pragma once

#include <QString>
#include <QVariant>

namespace Corvane::ViewModel::Ports {

// The content frame of the main page's split view, as the view models drive it. The user
// interface implements it; the view models only call it, on the UI thread.
class FrameHost {
public:
    virtual ~FrameHost() = default;

    // Opens the page registered under pageName ("DashboardPage", "RadioPage", ...) with the
    // parameter as its navigation parameter; false when the frame has no such page or refused.
    virtual bool Navigate(const QString& pageName, const QVariant& parameter) = 0;
    // The name of the page the frame shows ("dashboardPage", "radioPage", ...); empty for none.
    virtual QString CurrentPageName() const = 0;
    // Whether the split view's pane lies over the content (narrow layouts).
    virtual bool IsPaneOverlay() const = 0;
    virtual void ClosePane() = 0;
};

} // namespace Corvane::ViewModel::Ports
