#pragma once

#include "platform/core/Event.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/json/Contract.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Podcast::Podcast {

// One podcast, with the live status of the controller that works on it.
class BroadcastPodcastPodcast {
public:
    static const Json::Contract<BroadcastPodcastPodcast>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<Types::LivingItems::ControllerStatus>& Status() const { return status; }
    void setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value);

    QString TYPE;
    QString podcastUID;
    QString podcastName;
    QString podcastDescription;
    qint32 episodeCount = 0;
    QString language;
    QString author;
    // Empty, not null, on a fresh podcast (an episode's starts null).
    QString mediaType = QStringLiteral("");
    QString web;
    QString logo;
    qint32 logo_w = 0;
    qint32 logo_h = 0;

private:
    // A fresh status of its own on every new record; null only when set or read so.
    std::shared_ptr<Types::LivingItems::ControllerStatus> status =
        std::make_shared<Types::LivingItems::ControllerStatus>();
};

} // namespace Corvane::Types::Podcast::Podcast
