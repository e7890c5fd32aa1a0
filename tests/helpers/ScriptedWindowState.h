#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/WindowState.h"

#include <QList>

namespace Corvane::Tests {

// A window whose size, place, mode and visibility are plain fields; resize(), setFullScreen()
// and setVisible() change them and raise the handlers as the window would. SetFullScreen() is
// recorded in fullScreenRequests and then granted like setFullScreen().
class ScriptedWindowState final : public ViewModel::Ports::WindowState {
public:
    double width = 0;
    double height = 0;
    bool fullScreen = false;
    double x = 0;
    double y = 0;
    bool visible = true;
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

    QRectF Bounds() const override { return QRectF(x, y, width, height); }
    bool IsVisible() const override { return visible; }
    Platform::EventSubscription SubscribeVisibilityChanged(std::function<void()> handler) override
    {
        return visibilityChanged.subscribe(std::move(handler));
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
    void setVisible(bool shown)
    {
        visible = shown;
        visibilityChanged.raise();
    }
    bool hasSizeHandlers() const { return sizeChanged.hasHandlers(); }

private:
    Platform::Event<> sizeChanged;
    Platform::Event<> visibilityChanged;
};

} // namespace Corvane::Tests
