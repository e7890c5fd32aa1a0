/*
 * Ties a handler on one of the connector's static events to the lifetime of an object. A factory
 * registers the handler and pairs the token it gets with the matching remove function; a move
 * hands on the pair and leaves the source unlinked, so one object at a time is in charge of the
 * removal.
 */
#include "viewmodel/ConnectorSubscription.h"

#include <utility>

namespace Corvane::ViewModel {

using Api::Requests::Connector;

// Token 0 means no handler, and the remove function is then dropped too, which gives the same
// state as a default-made object.
ConnectorSubscription::ConnectorSubscription(Connector::HandlerToken token, Remove remove)
    : token(token), remove(token != 0 ? remove : nullptr)
{
}

ConnectorSubscription::ConnectorSubscription(ConnectorSubscription&& other) noexcept
    : token(std::exchange(other.token, 0)), remove(std::exchange(other.remove, nullptr))
{
}

ConnectorSubscription& ConnectorSubscription::operator=(ConnectorSubscription&& other) noexcept
{
    // Without this test a self-move would remove the very handler it should keep.
    if (this != &other) {
        // The old handler has to go first: once its token is overwritten, nothing could remove it.
        reset();
        token = std::exchange(other.token, 0);
        remove = std::exchange(other.remove, nullptr);
    }
    return *this;
}

ConnectorSubscription::~ConnectorSubscription() { reset(); }

void ConnectorSubscription::reset()
{
    // Both members are cleared before the remove function runs, so a further reset, even one made
    // during that call, finds token 0 and does nothing.
    const Connector::HandlerToken current = std::exchange(token, 0);
    const Remove removeFn = std::exchange(remove, nullptr);
    if (current != 0 && removeFn)
        removeFn(current);
}

ConnectorSubscription
ConnectorSubscription::OnConnectorFoundTheRediscoveryCommand(Connector::ConnectorFoundTheRediscoveryCommand handler)
{
    return {Connector::AddOnConnectorFoundTheRediscoveryCommand(std::move(handler)),
            &Connector::RemoveOnConnectorFoundTheRediscoveryCommand};
}

ConnectorSubscription ConnectorSubscription::OnInternetStatusWasChanged(Connector::InternetStatusWasChanged handler)
{
    return {Connector::AddOnInternetStatusWasChanged(std::move(handler)), &Connector::RemoveOnInternetStatusWasChanged};
}

ConnectorSubscription ConnectorSubscription::OnServerUnavailable(Connector::ServerUnavailable handler)
{
    return {Connector::AddOnServerUnavailable(std::move(handler)), &Connector::RemoveOnServerUnavailable};
}

} // namespace Corvane::ViewModel
