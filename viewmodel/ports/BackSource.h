#pragma once

#include "platform/core/EventSubscription.h"

#include <functional>

namespace Corvane::ViewModel::Ports {

// The back requests of the window (title-bar or hardware back button, the back key). UI
// thread only.
class BackSource {
public:
    // handled starts false; a handler that takes the request sets it, and handlers after it see
    // it set. A request nobody handles is left to the platform.
    using BackRequested = std::function<void(bool& handled)>;

    virtual ~BackSource() = default;

    [[nodiscard]] virtual Platform::EventSubscription SubscribeBackRequested(BackRequested handler) = 0;
    // Shows or hides the window's own back button.
    virtual void SetBackButtonVisible(bool visible) = 0;
};

} // namespace Corvane::ViewModel::Ports
