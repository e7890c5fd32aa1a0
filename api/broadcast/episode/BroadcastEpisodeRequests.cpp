/*
 * Builds the addresses of the episode requests and sends them as GET requests in the REGULAR
 * space. The list and the single view share the parameters from EpisodeFilter, whereas the
 * download needs only the path from EpisodePath. Each method finishes its address before it moves
 * the server into Send, because SessionPrefix still reads it.
 */
#include "api/broadcast/episode/BroadcastEpisodeRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"

namespace Corvane::Api::Broadcast::Episode {

using Parts = BroadcastRequestParts;

// Static, so that PodcastRequests can form the same path without an object of this class.
QString BroadcastEpisodeRequests::EpisodePath(const QString& episodeUid)
{
    return QStringLiteral("/broadcastepisode/") + Parts::PathValue(episodeUid) + QStringLiteral("/episode");
}

// The result begins with "&" and can therefore follow any earlier parameter directly.
// Parts::Country is called in here, so a missing country already fails while the filter is built.
QString BroadcastEpisodeRequests::EpisodeFilter(const QString& country, const QString& latitude,
                                                const QString& longitude) const
{
    return QStringLiteral("&mediaType=") + mediaType + QStringLiteral("&primaryLanguage=") + primaryLanguage
        + QStringLiteral("&country=") + Parts::Country(country) + QStringLiteral("&latitude=")
        + Parts::GeoValue(latitude) + QStringLiteral("&longitude=") + Parts::GeoValue(longitude);
}

QCoro::Task<QString> BroadcastEpisodeRequests::GetEpisodeList(QString sessionId, QString corvaneServer, QString country,
                                                              QString podcastUid, QString latitude,
                                                              QString longitude) const
{
    // Built as a separate step ahead of the address, so a bad country ends the coroutine before
    // Send is reached; the caller sees the failure when it awaits the task.
    const QString filter = EpisodeFilter(country, latitude, longitude);
    QString url = Parts::SessionPrefix(corvaneServer, sessionId)
        + QStringLiteral("/broadcast/podcast/PodcastEpisodeList?&podcastUID=") + Parts::QueryValue(podcastUid) + filter
        + QStringLiteral("&includeSublists=false&resource=subpodcast");
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

// The last parameter, the tile count, is unnamed and does not reach the address.
QCoro::Task<QString> BroadcastEpisodeRequests::GetEpisodeSingleView(QString sessionId, QString corvaneServer,
                                                                    QString country, QString navigationUrl,
                                                                    QString latitude, QString longitude,
                                                                    QString resourceType, qint32) const
{
    const QString filter = EpisodeFilter(country, latitude, longitude);
    // The filter brings its own "&", so the query starts "?&mediaType=all&primaryLanguage=en". The
    // path itself is supplied by the caller through navigationUrl, while resourceType goes through
    // QueryValue.
    QString url = Parts::SessionPrefix(corvaneServer, sessionId) + Parts::NavigationPath(navigationUrl)
        + QStringLiteral("?") + filter + QStringLiteral("&includeSublists=false&resource=")
        + Parts::QueryValue(resourceType) + QStringLiteral("&originResource=subpodcast");
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

// Country, latitude and longitude are accepted but unnamed and unused. The address is just the
// session prefix and the episode path, so a missing country does not fail here as it does in the
// other two requests.
QCoro::Task<QString> BroadcastEpisodeRequests::GetEpisodeForDownload(QString sessionId, QString corvaneServer, QString,
                                                                     QString episodeUid, QString, QString) const
{
    QString url = Parts::SessionPrefix(corvaneServer, sessionId) + EpisodePath(episodeUid);
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

} // namespace Corvane::Api::Broadcast::Episode
