/*
 * Builds the addresses of the podcast list page and the podcast search and sends each as a GET,
 * handing back the answer's text as it comes. Both begin with the session prefix and carry the
 * media type from the application settings. The list page borrows the radio requests' path
 * normaliser, so a change there changes podcast pages too.
 */
#include "api/broadcast/podcast/BroadcastPodcastRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"
#include "api/broadcast/radio/BroadcastRadioRequests.h"
#include "common/settings/ApplicationSettings.h"

namespace Corvane::Api::Broadcast::Podcast {

using Parts = BroadcastRequestParts;

QCoro::Task<QString> BroadcastPodcastRequests::GetViewData(QString sessionId, QString corvaneServer, QString country,
                                                           QString navigationUrl, QString latitude, QString longitude,
                                                           QString resourceType, qint32 tilecountdivider) const
{
    const QString tilePart = Parts::TilePart(tilecountdivider);
    const QString languagePart = Parts::LanguagePart(true);
    // The normaliser closes the path with "?" or "&", which is why "mediaType=" follows below
    // without a separator of its own.
    const QString path = Radio::BroadcastRadioRequests::NormaliseNavigationPath(navigationUrl);
    QString url = Parts::SessionPrefix(corvaneServer, sessionId) + path + QStringLiteral("mediaType=")
        + Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType()) + QStringLiteral("&country=")
        + Parts::Country(country) + QStringLiteral("&latitude=") + Parts::GeoValue(latitude)
        + QStringLiteral("&longitude=") + Parts::GeoValue(longitude) + languagePart
        + QStringLiteral("&includeSublists=false&resource=") + Parts::QueryValue(resourceType) + tilePart;
    // The server's name is already part of url, so both can be moved here.
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

QCoro::Task<QString> BroadcastPodcastRequests::SearchView(QString sessionId, QString corvaneServer, QString,
                                                          QString query, QString, QString, QString resourceType) const
{
    // The fixed path ends in "?&", so the first parameter joins with its "&" like those after it.
    // The unnamed parameters are the ones not sent.
    QString url = Parts::SessionPrefix(corvaneServer, sessionId)
        + QStringLiteral("/broadcast/podcast/browse/HomeView/SearchView/?&resource=") + Parts::QueryValue(resourceType)
        + Parts::LanguagePart(true) + QStringLiteral("&mediaType=")
        + Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType()) + QStringLiteral("&query=")
        + Parts::QueryValue(query) + QStringLiteral("&includeSublists=false");
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

} // namespace Corvane::Api::Broadcast::Podcast
