#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/WindowState.h"

namespace Corvane::Tests {

// A window whose size and mode are plain fields; resize() and setFullScreen() change them and
// raise the size-changed handlers as the window would.
class ScriptedWindowState final : public ViewModel::Ports::WindowState {
public:
    double width = 0;
    double height = 0;
    bool fullScreen = false;

    double Width() const override { return width; }
    double Height() const override { return height; }
    bool IsFullScreen() const override { return fullScreen; }
    Platform::EventSubscription SubscribeSizeChanged(std::function<void()> handler) override
    {
        return sizeChanged.subscribe(std::move(handler));
    }

    void resize(double newWidth, double newHeight)
    {
        width = newWidth;
        height = newHeight;
        sizeChanged.raise();
    }
    void setFullScreen(bool enabled)
    {
        fullScreen = enabled;
        sizeChanged.raise();
    }
    bool hasSizeHandlers() const { return sizeChanged.hasHandlers(); }

private:
    Platform::Event<> sizeChanged;
};

} // namespace Corvane::Tests
