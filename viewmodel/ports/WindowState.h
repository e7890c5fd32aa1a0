#pragma once

#include "platform/core/EventSubscription.h"

#include <QRectF>

#include <functional>

namespace Corvane::ViewModel::Ports {

// The main window's size and mode. Sizes are device-independent units. UI thread only.
class WindowState {
public:
    virtual ~WindowState() = default;

    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual bool IsFullScreen() const = 0;
    // Asks the window to enter or leave full-screen mode; the change arrives as a size change.
    virtual void SetFullScreen(bool enabled) = 0;
    // handler runs on the UI thread after each change of the window's size or full-screen mode.
    [[nodiscard]] virtual Platform::EventSubscription SubscribeSizeChanged(std::function<void()> handler) = 0;
    // Where the window's content lies on the screen, position and size.
    virtual QRectF Bounds() const = 0;
    // Shown on the screen: neither hidden nor minimised.
    virtual bool IsVisible() const = 0;
    // handler runs on the UI thread after the window was shown, hidden, minimised or restored.
    [[nodiscard]] virtual Platform::EventSubscription SubscribeVisibilityChanged(std::function<void()> handler) = 0;
};

} // namespace Corvane::ViewModel::Ports
