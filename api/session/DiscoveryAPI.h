#pragma once

#include "common/RequestKinds.h"
#include "types/Session/DiscoveredServersModel.h"
#include "types/Session/GeoDataModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Api::Session {

// The two requests before a session exists: where the client is, and which API
// servers it shall use. No state; the lane is the caller's.
class DiscoveryAPI {
public:
    DiscoveryAPI() = delete;

    // The first record of the geo-IP answer; none unless a 200 answer holds one.
    static QCoro::Task<std::shared_ptr<Types::Session::GeoDataModel>> GetGeoipData(Common::HttpRequestSpace space);
    // The server list, "OverrideCorvaneServer" in front when set; none unless a 200 answer reads.
    static QCoro::Task<std::shared_ptr<Types::Session::DiscoveredServersModel>>
    DiscoverServers(Common::HttpRequestSpace space, QString countryCode, QString userUid);
    // A fixed one-server list after a second, without a request.
    static QCoro::Task<std::shared_ptr<Types::Session::DiscoveredServersModel>>
    DiscoverServers_ConnectingToTestServer(Common::HttpRequestSpace space, QString countryCode, QString userUid);

    // The geo-IP endpoint's host: the setting "GeoIpServer", else the built-in one.
    static QString GeoIpServer();
    static constexpr const char* TEST_DISCOVERY_SERVER = "test.discovery.corvane.com";

private:
    // The code as a host label, or "xx" when it is none.
    static QString CountryLabel(const QString& countryCode);
    static void ApplyDiscoveryOverride();
};

} // namespace Corvane::Api::Session
