#pragma once

#include "api/requests/DefaultHttpConnector.h"
#include "platform/async/AsyncGate.h"
#include "platform/core/Event.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace Corvane::Platform {
class PlatformServices;
}

namespace Corvane::Api::Requests {

// What the request gate keeps between requests: the one slot, the freeze flag, the
// connectivity probe, the handlers of the three events and the sender. One per app services
// object; Connector's static names use the current one.
struct ConnectorState {
    // platform: whose HTTP settings the sender starts from; nullptr: the current one at
    // each request.
    explicit ConnectorState(Platform::PlatformServices* platform = nullptr);

    Platform::AsyncGate requestGate;
    // Guards writes of the flag; reads go without it.
    std::mutex freezeLock;
    std::atomic<bool> regularRequestsFreezed{false};
    std::mutex probeLock;
    // Empty: the platform's network information.
    std::function<bool()> internetProbe;
    Platform::Event<> rediscoveryEvent;
    Platform::Event<bool> internetEvent;
    Platform::Event<> serverUnavailableEvent;
    DefaultHttpConnector defaultHttpConnector;
};

} // namespace Corvane::Api::Requests
