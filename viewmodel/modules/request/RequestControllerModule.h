#pragma once

#include "api/broadcast/BroadcastBridge.h"

#include <QCoroTask>
#include <QString>

namespace Corvane::ViewModel::Modules::Session {
class SessionControllerModule;
}

namespace Corvane::ViewModel::Modules::Request {

// The one way the view models and modules send browse requests. Once activated it holds the
// session module's own geo, session and server objects (not copies), which later session
// starts update in place, so item requests carry the current session without a new
// activation. Common requests carry exactly the objects their caller hands in.
//
// Threading: activate on the UI thread; the requests may also be sent from pool threads (the
// server reports). Nothing changes after activation, so no lock; failures of the bridge reach
// the awaiting caller.
class RequestControllerModule {
public:
    using Answer = Api::Broadcast::BroadcastBridge::Answer;

    RequestControllerModule() = default;
    RequestControllerModule(const RequestControllerModule&) = delete;
    RequestControllerModule& operator=(const RequestControllerModule&) = delete;

    void ActivateModule(const Session::SessionControllerModule& sessionController);

    // Before activation the request finds no geo, session or server data.
    QCoro::Task<Answer> SendItemRequest(QString navigationUrl, QString commandType, QString broadcastType,
                                        QString resourceType, qint32 tileCountDivider) const;
    QCoro::Task<Answer> SendCommonRequest(Api::Broadcast::BroadcastBridge::Servers discoveredServers,
                                          Api::Broadcast::BroadcastBridge::Session sessionData,
                                          Api::Broadcast::BroadcastBridge::Geo geodata,
                                          Api::Broadcast::BroadcastBridge::Parameters commonParameters) const;

    const Api::Broadcast::BroadcastBridge::Geo& GeoData() const { return geoData; }
    const Api::Broadcast::BroadcastBridge::Session& SessionData() const { return sessionData; }
    const Api::Broadcast::BroadcastBridge::Servers& DiscoveredServers() const { return discoveredServers; }

private:
    const Api::Broadcast::BroadcastBridge broadcastBridge{};
    Api::Broadcast::BroadcastBridge::Geo geoData;
    Api::Broadcast::BroadcastBridge::Session sessionData;
    Api::Broadcast::BroadcastBridge::Servers discoveredServers;
};

} // namespace Corvane::ViewModel::Modules::Request
