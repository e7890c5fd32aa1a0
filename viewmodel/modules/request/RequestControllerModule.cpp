/*
 * Forwards requests to the broadcast bridge. Item requests use the objects taken over at
 * activation, common requests only those passed in, so activation must come before the first item
 * request.
 */
#include "viewmodel/modules/request/RequestControllerModule.h"

#include "viewmodel/modules/session/SessionControllerModule.h"

namespace Corvane::ViewModel::Modules::Request {

void RequestControllerModule::ActivateModule(const Session::SessionControllerModule& sessionController)
{
    // These share the session module's objects, so values it later copies into them show up here.
    // A pointer that is still null now stays null here, even when the session module gets its
    // object afterwards; that module must hold its objects before this call.
    geoData = sessionController.GeoData();
    discoveredServers = sessionController.DiscoveredServers();
    sessionData = sessionController.SessionData();
}

QCoro::Task<RequestControllerModule::Answer>
RequestControllerModule::SendItemRequest(QString navigationUrl, QString commandType, QString broadcastType,
                                         QString resourceType, qint32 tileCountDivider) const
{
    // The strings are taken by value, so the coroutine owns them and the caller's may go while the
    // request is pending.
    co_return co_await broadcastBridge.SendRequest(geoData, discoveredServers, sessionData, std::move(navigationUrl),
                                                   std::move(commandType), std::move(broadcastType),
                                                   std::move(resourceType), tileCountDivider);
}

QCoro::Task<RequestControllerModule::Answer> RequestControllerModule::SendCommonRequest(
    Api::Broadcast::BroadcastBridge::Servers discoveredServers, Api::Broadcast::BroadcastBridge::Session sessionData,
    Api::Broadcast::BroadcastBridge::Geo geodata, Api::Broadcast::BroadcastBridge::Parameters commonParameters) const
{
    co_return co_await broadcastBridge.SendCommonRequest(std::move(discoveredServers), std::move(sessionData),
                                                         std::move(geodata), std::move(commonParameters));
}

} // namespace Corvane::ViewModel::Modules::Request
