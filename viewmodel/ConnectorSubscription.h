#pragma once

#include "api/requests/Connector.h"

namespace Corvane::ViewModel {

// Keeps one handler on one of the connector's three events for as long as it lives: destroying
// or resetting it removes the handler, so an object that is replaced or dies leaves no handler
// behind. Movable, not copyable; made by the three factories.
//
// Threading: make and reset on any thread; a raise already under way may still call the handler.
class ConnectorSubscription {
public:
    ConnectorSubscription() = default;
    ConnectorSubscription(ConnectorSubscription&& other) noexcept;
    ConnectorSubscription& operator=(ConnectorSubscription&& other) noexcept;
    ConnectorSubscription(const ConnectorSubscription&) = delete;
    ConnectorSubscription& operator=(const ConnectorSubscription&) = delete;
    ~ConnectorSubscription();

    [[nodiscard]] static ConnectorSubscription
    OnConnectorFoundTheRediscoveryCommand(Api::Requests::Connector::ConnectorFoundTheRediscoveryCommand handler);
    [[nodiscard]] static ConnectorSubscription
    OnInternetStatusWasChanged(Api::Requests::Connector::InternetStatusWasChanged handler);
    [[nodiscard]] static ConnectorSubscription OnServerUnavailable(Api::Requests::Connector::ServerUnavailable handler);

    // Removes the handler now; later calls do nothing.
    void reset();
    bool isLinked() const { return token != 0; }

private:
    using Remove = void (*)(Api::Requests::Connector::HandlerToken);

    ConnectorSubscription(Api::Requests::Connector::HandlerToken token, Remove remove);

    Api::Requests::Connector::HandlerToken token = 0;
    Remove remove = nullptr;
};

} // namespace Corvane::ViewModel
