/*
 * Gives each record type a named pair of functions, one to JSON text and one back, over the shared
 * ObjectConverter. The functions keep no state and add no checks of their own. The text is not
 * examined to find its type: the caller must pick the reader that belongs to the writer used.
 */
#include "api/broadcast/BroadcastTypeConverter.h"

#include "common/json/ObjectConverter.h"

namespace Corvane::Api::Broadcast {

using Common::ObjectConverter;
using Types::Base::BroadcastCurrentPlaying;
using Types::Base::BroadcastRadioStreamInfo;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem;
using Types::Radio::BroadcastRadioListItem;
using Types::Radio::BroadcastRadioSingleStationEntity;

// Overloaded with the list item version below; the pointer's type selects one, so a bare nullptr
// argument would be ambiguous.
QString BroadcastTypeConverter::GetJsonFromRadioItem(const std::shared_ptr<BroadcastCurrentPlaying>& broadcastItem)
{
    return ObjectConverter::Serialize(broadcastItem);
}

std::shared_ptr<BroadcastCurrentPlaying> BroadcastTypeConverter::GetCurrentPlayingFromJson(const QString& jsonText)
{
    // The target type has to be named, as the text argument gives the template nothing to deduce
    // it from.
    return ObjectConverter::Deserialize<BroadcastCurrentPlaying>(jsonText);
}

QString BroadcastTypeConverter::GetJsonFromPodcastItem(
    const std::shared_ptr<BroadcastPodcastEpisodeDetailListItem>& broadcastItem)
{
    return ObjectConverter::Serialize(broadcastItem);
}

std::shared_ptr<BroadcastPodcastEpisodeDetailListItem>
BroadcastTypeConverter::GetPodcastItemFromJson(const QString& jsonText)
{
    return ObjectConverter::Deserialize<BroadcastPodcastEpisodeDetailListItem>(jsonText);
}

QString BroadcastTypeConverter::GetJsonFromRadioItem(const std::shared_ptr<BroadcastRadioListItem>& broadcastItem)
{
    return ObjectConverter::Serialize(broadcastItem);
}

// The readers of the two GetJsonFromRadioItem overloads need different names, because functions
// cannot be overloaded on their return type alone.
std::shared_ptr<BroadcastRadioListItem> BroadcastTypeConverter::GetRadioItemFromJson(const QString& jsonText)
{
    return ObjectConverter::Deserialize<BroadcastRadioListItem>(jsonText);
}

QString BroadcastTypeConverter::GetJsonFromRadioSingleStation(
    const std::shared_ptr<BroadcastRadioSingleStationEntity>& broadcastItem)
{
    return ObjectConverter::Serialize(broadcastItem);
}

std::shared_ptr<BroadcastRadioSingleStationEntity>
BroadcastTypeConverter::GetRadioSingleStationFromJson(const QString& jsonText)
{
    return ObjectConverter::Deserialize<BroadcastRadioSingleStationEntity>(jsonText);
}

QString BroadcastTypeConverter::GetJsonFromItemInfo(const std::shared_ptr<BroadcastRadioStreamInfo>& itemInfo)
{
    return ObjectConverter::Serialize(itemInfo);
}

std::shared_ptr<BroadcastRadioStreamInfo> BroadcastTypeConverter::GetItemInfoFromJson(const QString& jsonText)
{
    return ObjectConverter::Deserialize<BroadcastRadioStreamInfo>(jsonText);
}

} // namespace Corvane::Api::Broadcast
