/*
 * Hands the platform pointer to the sender; other members keep their defaults.
 */
#include "api/requests/ConnectorState.h"

namespace Corvane::Api::Requests {

ConnectorState::ConnectorState(Platform::PlatformServices* platform) : defaultHttpConnector(platform) {}

} // namespace Corvane::Api::Requests
