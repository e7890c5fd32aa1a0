#pragma once

#include "api/broadcast/BroadcastAnswerScheme.h"
#include "types/Base/BroadcastAnswer.h"

#include <memory>

namespace Corvane::Api::Broadcast::Episode {

// The answers of the episode pages: a podcast's episode list, the single episode and the
// episode to play or download. getPinned has no effect; any other view type gives the
// empty answer.
class BroadcastEpisodeFactory {
public:
    std::shared_ptr<Types::Base::BroadcastAnswer>
    GetBroadcastEpisodeAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer, bool getPinned,
                              const QString& broadcastType, const BroadcastTypesDictionary& typesDictionary) const;
    BroadcastAnswerScheme::Items ParseEpisodeBroadcastData(const BroadcastAnswerText& answer,
                                                           const BroadcastTypesDictionary& typesDictionary,
                                                           const QString& corvaneServer) const;
    // The episode entries of "data" as read: no group type, no positions.
    static BroadcastAnswerScheme::Items ReadEpisodeItems(const BroadcastAnswerText& answer,
                                                         const BroadcastTypesDictionary& typesDictionary);
};

} // namespace Corvane::Api::Broadcast::Episode
