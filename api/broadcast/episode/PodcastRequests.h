#pragma once

#include "types/Podcast/BroadcastEpisodeDownload.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Api::BroadcastEpisode {

// One episode's record read from the server by the caller itself (the server comes first
// here). Nothing in the app calls it; the browse path uses the episode requests.
class PodcastRequests {
public:
    // None for an empty or unreadable answer; the answer is logged in any case.
    QCoro::Task<std::shared_ptr<Types::Podcast::BroadcastEpisodeDownload>>
    GetPodcastEpisode(QString corvaneServer, QString sessionId, QString episodeUID) const;
};

} // namespace Corvane::Api::BroadcastEpisode
