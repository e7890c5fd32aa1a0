#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::LivingItems {

// One entry of the episode download history: what a started download fetches and under which
// name it is stored, so a download that went on in the background can be joined to its episode.
class DownloadingItem {
public:
    static const Json::Contract<DownloadingItem>& contract();

    // GUID text of the background download; the key of the history.
    QString DownloadGuid;
    QString EpisodeUid;
    QString EpisodeUrl;
    QString EpisodeOriginName;
    QString PodcastOriginName;
    QString EpisodeMediaType;
    QString EpisodeDownloadingName;
    QString EpisodeCover;
    QString EpisodePubDate;
};

} // namespace Corvane::Types::LivingItems
