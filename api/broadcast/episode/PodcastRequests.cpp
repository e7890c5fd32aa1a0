/*
 * Fetches one episode's record and converts it to an object in a single coroutine: build the
 * address, await the text, log it, deserialise it. The path comes from BroadcastEpisodeRequests,
 * so a change there alters this request too.
 */
#include "api/broadcast/episode/PodcastRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"
#include "api/broadcast/episode/BroadcastEpisodeRequests.h"
#include "api/requests/ApiLog.h"
#include "common/json/ObjectConverter.h"

namespace Corvane::Api::BroadcastEpisode {

QCoro::Task<std::shared_ptr<Types::Podcast::BroadcastEpisodeDownload>>
PodcastRequests::GetPodcastEpisode(QString corvaneServer, QString sessionId, QString episodeUID) const
{
    QString url = Broadcast::BroadcastRequestParts::SessionPrefix(corvaneServer, sessionId)
        + Broadcast::Episode::BroadcastEpisodeRequests::EpisodePath(episodeUID);
    const QString text = co_await Broadcast::BroadcastRequestParts::Send(
        Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url), corvaneServer);
    // Logged before parsing, so that a text the converter cannot read is still on record. If Send
    // throws, this line is not reached.
    Requests::ApiLog::Write(QStringLiteral("GetPodcastEpisode"), text);
    co_return Common::ObjectConverter::Deserialize<Types::Podcast::BroadcastEpisodeDownload>(text);
}

} // namespace Corvane::Api::BroadcastEpisode
