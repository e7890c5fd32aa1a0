#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QString>

namespace Corvane::Types::Podcast::Episode {

// The one episode to download or play, as the server describes it.
class BroadcastPodcastEpisodeDownload : public Types::Base::BroadcastBaseItem {
public:
    static const Json::Contract<BroadcastPodcastEpisodeDownload>& contract();

    QString episodeUID;
    QString podcastUID;
    QString podcastName;
    QString author;
    // The publication date as display text.
    QString displayPubDate;
    QString episodeName;
    QString episodeDescription;
    // For example "audio".
    QString mediaType;
    QString web;
    // Address of the media file.
    QString url;
    QString logo;
};

} // namespace Corvane::Types::Podcast::Episode
