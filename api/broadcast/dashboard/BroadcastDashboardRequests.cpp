/*
 * Builds the start page's address and sends it as a GET request. The whole address is put together
 * before the first suspension, and the parameters are taken by value so that they live in the
 * coroutine and not in the caller's statement.
 */
#include "api/broadcast/dashboard/BroadcastDashboardRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"

namespace Corvane::Api::Broadcast::Dashboard {

using Parts = BroadcastRequestParts;

QCoro::Task<QString> BroadcastDashboardRequests::GetHomeViewData(QString sessionId, QString corvaneServer,
                                                                 qint32 tilecountdivider, QString country,
                                                                 QString latitude, QString longitude) const
{
    // Anything but a portrait view counts as landscape here.
    const QString landscape = Parts::IsLandscape() ? QStringLiteral("True") : QStringLiteral("False");
    // The constant streamsSettings begins with its own "&", so it follows the country with no
    // separator; a new first setting there must keep that "&".
    QString url = Parts::SessionPrefix(corvaneServer, sessionId) + QStringLiteral("/dashboard/start?landscape=")
        + landscape + QStringLiteral("&tilecountdivider=") + QString::number(tilecountdivider)
        + QStringLiteral("&country=") + Parts::Country(country) + QLatin1String(streamsSettings)
        + QStringLiteral("&latitude=") + Parts::GeoValue(latitude) + QStringLiteral("&longitude=")
        + Parts::GeoValue(longitude) + QStringLiteral("&includeSublists=false&resource=")
        + QLatin1String(DASHBOARD_RESOURCE);
    // The server is moved away only here, after SessionPrefix has read it.
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

} // namespace Corvane::Api::Broadcast::Dashboard
