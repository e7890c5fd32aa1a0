#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Podcast {

// The server's description of one episode to download.
class BroadcastEpisodeDownload {
public:
    static const Json::Contract<BroadcastEpisodeDownload>& contract();

    QString TYPE;
    QString author;
    QString displayPubDate;
    QString episodeDescription;
    QString episodeName;
    QString episodeUID;
    QString logo;
    QString mediaType;
    QString podcastName;
    QString podcastUID;
    // Address of the episode's media.
    QString url;
    QString web;
};

} // namespace Corvane::Types::Podcast
