#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/WindowState.h"

#include <QList>

namespace Corvane::Tests {

// A window whose size and mode are plain fields; resize() and setFullScreen() change them and
// raise the size-changed handlers as the window would. SetFullScreen() is recorded in
// fullScreenRequests and then granted like setFullScreen().
class ScriptedWindowState final : public ViewModel::Ports::WindowState {
public:
    double width = 0;
    double height = 0;
    bool fullScreen = false;
    QList<bool> fullScreenRequests;

    double Width() const override { return width; }
    double Height() const override { return height; }
    bool IsFullScreen() const override { return fullScreen; }
    void SetFullScreen(bool enabled) override
    {
        fullScreenRequests << enabled;
        setFullScreen(enabled);
    }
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
