#pragma once

#include "platform/core/Event.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/json/Contract.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Podcast::Episode {

// One episode of a podcast, with the live status of the controller that plays or downloads it.
class BroadcastPodcastEpisode {
public:
    static const Json::Contract<BroadcastPodcastEpisode>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<Types::LivingItems::ControllerStatus>& Status() const { return status; }
    void setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value);

    QString TYPE;
    QString displayPubDate;
    QString episodeDescription;
    QString episodeName;
    QString episodeUID;
    // "audio" or "video"; any other text is neither.
    QString mediaType;
    QString podcastUID;

private:
    // A fresh status of its own on every new record; null only when set or read so.
    std::shared_ptr<Types::LivingItems::ControllerStatus> status =
        std::make_shared<Types::LivingItems::ControllerStatus>();
};

} // namespace Corvane::Types::Podcast::Episode
