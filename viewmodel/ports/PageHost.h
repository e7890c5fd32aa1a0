#pragma once

#include "platform/core/EventSubscription.h"

#include <QString>

#include <functional>

namespace Corvane::ViewModel::Ports {

// The page on screen as the layout code measures it. Sizes are device-independent units; a
// page not laid out yet measures 0 by 0. UI thread only.
class PageHost {
public:
    virtual ~PageHost() = default;

    virtual QString Name() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // handler runs on the UI thread after each change of the page's size, until the
    // subscription dies.
    [[nodiscard]] virtual Platform::EventSubscription SubscribeSizeChanged(std::function<void()> handler) = 0;
};

} // namespace Corvane::ViewModel::Ports
