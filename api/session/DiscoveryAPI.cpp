/*
 * Asks a geo-IP host where the client is, and a discovery host named after a country which API
 * servers to use. Both requests run on the lane the caller passes, and both turn a status other
 * than 200 into a null pointer. The settings can redirect each step: the geo-IP host, the
 * discovery server and an API server put in front of the answered list. A third function yields a
 * fixed list in the same type, so callers can handle it like a real answer.
 */
#include "api/session/DiscoveryAPI.h"

#include "api/requests/ApiLog.h"
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/JsonBody.h"
#include "common/json/JsonConversionError.h"
#include "common/json/ObjectConverter.h"
#include "common/settings/LocalSettings.h"
#include "platform/storage/SettingsContainer.h"

#include <QRegularExpression>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace Corvane::Api::Session {

using Requests::ApiLog;
using Requests::Connector;
using Types::Session::DiscoveredServersModel;
using Types::Session::GeoDataModel;

QString DiscoveryAPI::GeoIpServer()
{
    const QString stored = Platform::SettingsContainer::local().text(QStringLiteral("GeoIpServer"));
    return stored.isEmpty() ? QStringLiteral("geoip.corvane.net") : stored;
}

QString DiscoveryAPI::CountryLabel(const QString& countryCode)
{
    // The label becomes part of a host name, so the whole text must fit: "$" alone would
    // let a trailing line break through.
    static const QRegularExpression label(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9-]+")));
    // "de" passes as it is; an empty text or one with a dot, such as "d.e", becomes "xx", so the
    // code adds exactly one label to the host name.
    return label.match(countryCode).hasMatch() ? countryCode : QStringLiteral("xx");
}

// Copies a set override into the stored discovery server, where it stays for later calls too; an
// empty one leaves the stored value alone. It has to run before DiscoveryServer() is read for the
// host.
void DiscoveryAPI::ApplyDiscoveryOverride()
{
    const QString override = Common::LocalSettings::OverrideDiscoveryServer();
    if (!override.isEmpty())
        Common::LocalSettings::SetDiscoveryServer(override);
}

QCoro::Task<std::shared_ptr<GeoDataModel>> DiscoveryAPI::GetGeoipData(Common::HttpRequestSpace space)
{
    const QString host = GeoIpServer();
    const QString url = QStringLiteral("http://") + host
        + QStringLiteral("/?v=0&format=json&response=city&lang=de&querymode=ip");
    // A third party's host: it learns neither the installation's id nor a signature.
    const Requests::HttpResponse response = co_await Connector::SendRequest(
        space, Common::HttpRequestType::GET, url, host, QString(), Requests::RequestSigning::Unsigned);
    if (response.HttpStatus != 200)
        co_return {};
    ApiLog::Write(QStringLiteral("InitialDataCaller : GetGeoipData()"), response.JsonData);
    try {
        // The conversion reports unreadable JSON by throwing; the handler below turns that into
        // the same null pointer as a failed request.
        const auto records = Common::ObjectConverter::DeserializeList<GeoDataModel>(response.JsonData);
        co_return records.isEmpty() ? std::shared_ptr<GeoDataModel>() : records.first();
    } catch (const Common::JsonConversionError&) {
        co_return {};
    }
}

QCoro::Task<std::shared_ptr<DiscoveredServersModel>> DiscoveryAPI::DiscoverServers(Common::HttpRequestSpace space,
                                                                                   QString countryCode, QString userUid)
{
    // The checked label, not the caller's text, is used both in the host name and as "location" in
    // the body, so the two agree.
    const QString country = CountryLabel(countryCode);
    ApplyDiscoveryOverride();
    const QString host = country + u'.' + Common::LocalSettings::DiscoveryServer();
    const QString url = QStringLiteral("https://") + host + u'/' + Common::LocalSettings::CorvaneAPIVersion()
        + QStringLiteral("/discovery");
    const QString body = Requests::JsonBody()
                             .text("corvane_kind", QStringLiteral("MetroUWP"))
                             .text("corvane_version", Core::CorvaneVersion())
                             .text("clientuuid", userUid)
                             .text("location", country)
                             .toString();
    const Requests::HttpResponse response = co_await Connector::SendRequest(space, Common::HttpRequestType::POST, url,
                                                                            host, body);
    if (response.HttpStatus != 200)
        co_return {};
    ApiLog::Write(QStringLiteral("InitialDataCaller : DiscoveryServers()"), response.JsonData);
    auto servers = Common::ObjectConverter::Deserialize<DiscoveredServersModel>(response.JsonData);
    if (!servers)
        co_return {};
    const QString override = Common::LocalSettings::OverrideCorvaneServer();
    // An override of blanks alone counts as not set.
    if (!override.trimmed().isEmpty()) {
        // An answer may come without a list; the override then becomes its single entry.
        if (!servers->server)
            servers->server = QStringList();
        // The front place puts the override ahead of the answered servers, which stay in the list
        // behind it.
        servers->server->prepend(override);
    }
    co_return servers;
}

QCoro::Task<std::shared_ptr<DiscoveredServersModel>>
DiscoveryAPI::DiscoverServers_ConnectingToTestServer(Common::HttpRequestSpace, QString countryCode, QString)
{
    CountryLabel(countryCode);
    ApplyDiscoveryOverride();
    auto servers = std::make_shared<DiscoveredServersModel>();
    servers->server = QStringList{QString::fromLatin1(TEST_DISCOVERY_SERVER)};
    servers->isServersReal = true;
    // Suspends the coroutine for the second without blocking the thread it runs on.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    co_return servers;
}

} // namespace Corvane::Api::Session
