#pragma once

#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Base/BroadcastRadioStreamInfo.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QString>

#include <memory>

namespace Corvane::Api::Broadcast {

// The JSON text of the records that pages hand to each other, and back. A record that
// cannot be written (or none) gives "", a text that cannot be read gives none; the
// failure is logged by the converter underneath.
class BroadcastTypeConverter {
public:
    BroadcastTypeConverter() = delete;

    static QString GetJsonFromRadioItem(const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& broadcastItem);
    static std::shared_ptr<Types::Base::BroadcastCurrentPlaying> GetCurrentPlayingFromJson(const QString& jsonText);

    static QString GetJsonFromPodcastItem(
        const std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>& broadcastItem);
    static std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>
    GetPodcastItemFromJson(const QString& jsonText);

    static QString GetJsonFromRadioItem(const std::shared_ptr<Types::Radio::BroadcastRadioListItem>& broadcastItem);
    static std::shared_ptr<Types::Radio::BroadcastRadioListItem> GetRadioItemFromJson(const QString& jsonText);

    static QString GetJsonFromRadioSingleStation(
        const std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>& broadcastItem);
    static std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>
    GetRadioSingleStationFromJson(const QString& jsonText);

    static QString GetJsonFromItemInfo(const std::shared_ptr<Types::Base::BroadcastRadioStreamInfo>& itemInfo);
    static std::shared_ptr<Types::Base::BroadcastRadioStreamInfo> GetItemInfoFromJson(const QString& jsonText);
};

} // namespace Corvane::Api::Broadcast
