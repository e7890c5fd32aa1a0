#pragma once

#include "platform/core/EventSubscription.h"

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
};

} // namespace Corvane::ViewModel::Ports
