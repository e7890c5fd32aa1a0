#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/PageHost.h"

namespace Corvane::Tests {

// A page whose name and size are plain fields; resize() changes the size and raises the
// size-changed handlers as the page would.
class ScriptedPageHost final : public ViewModel::Ports::PageHost {
public:
    QString name;
    double width = 0;
    double height = 0;

    QString Name() const override { return name; }
    double Width() const override { return width; }
    double Height() const override { return height; }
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
    bool hasSizeHandlers() const { return sizeChanged.hasHandlers(); }

private:
    Platform::Event<> sizeChanged;
};

} // namespace Corvane::Tests
