#pragma once

#include "api/broadcast/BroadcastAnswerScheme.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Base/BroadcastListView.h"

#include <QString>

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

    // Keeps only the pinned tiles (getPinned) or only the others, in order, in the view's
    // own data (a "Data" notice follows); returns the view. A view without data stays so.
    static std::shared_ptr<Types::Base::BroadcastListView>
    SortBroadcastPodcastList(const std::shared_ptr<Types::Base::BroadcastListView>& broadcastPodcast, bool getPinned);
    // The member that holds an answer's items: "data" when the object has that member,
    // else "episodes" when it has that one, else "" (also for what is no JSON object).
    static QString GetDataTypeFromJson(const QString& jsonText);
    // The episode entries as the episode factory reads them, without the group type and
    // the positions it gives them.
    BroadcastAnswerScheme::Items ParseEpisodeBroadcastData(const BroadcastAnswerText& answer,
                                                           const BroadcastTypesDictionary& typesDictionary,
                                                           const QString& corvaneServer) const;
};

} // namespace Corvane::Api::Broadcast::Podcast
