#pragma once

#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

namespace Corvane::Tests {

// A second session module on the same server and session as the first (its servers, session and
// country), with its request module set up on it, as a session start leaves them.
inline void shareSession(const ViewModel::Modules::Session::SessionControllerModule& from,
                         ViewModel::Modules::Session::SessionControllerModule& to,
                         ViewModel::Modules::Request::RequestControllerModule& requests)
{
    to.CopyGeoData(from.GeoData());
    to.CopyDiscoveredServersData(from.DiscoveredServers());
    to.CopySessionData(from.SessionData());
    requests.ActivateModule(to);
}

} // namespace Corvane::Tests
