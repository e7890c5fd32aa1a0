#pragma once

#include "api/broadcast/BroadcastAnswerScheme.h"
#include "types/Base/BroadcastAnswer.h"

#include <memory>

namespace Corvane::Api::Broadcast::Podcast {

// The answers of the podcast pages: the browse list and the single podcast. getPinned has
// no effect; any other view type gives the empty answer.
class BroadcastPodcastFactory {
public:
    std::shared_ptr<Types::Base::BroadcastAnswer>
    GetBroadcastPodcastAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer, bool getPinned,
                              const QString& broadcastType, const BroadcastTypesDictionary& typesDictionary) const;
    BroadcastAnswerScheme::Items ParsePodcastBroadcastData(const BroadcastAnswerText& answer,
                                                           const BroadcastTypesDictionary& typesDictionary,
                                                           const QString& corvaneServer) const;
};

} // namespace Corvane::Api::Broadcast::Podcast
