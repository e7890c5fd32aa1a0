#pragma once

#include "api/broadcast/dashboard/BroadcastDashboardFactory.h"
#include "api/broadcast/episode/BroadcastEpisodeFactory.h"
#include "api/broadcast/other/BroadcastOtherFactory.h"
#include "api/broadcast/podcast/BroadcastPodcastFactory.h"
#include "api/broadcast/radio/BroadcastRadioFactory.h"
#include "types/Base/BroadcastAnswer.h"

#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Api::Broadcast {

// Reads a browse answer's type table, finds the kind of view it holds and has the
// factory of that kind build the typed answer. The text is tokenised once for all of it.
class BroadcastFactory {
public:
    // The empty answer for a text that is no JSON object, has no "TYPES" or names none
    // of the known views. A bad type table, an alias the table lacks or a view that
    // cannot be read fail with their error. getPinned has no effect.
    std::shared_ptr<Types::Base::BroadcastAnswer>
    GetBroadcastAnswer(const QString& jsonText, const QString& corvaneServer, bool getPinned) const;

private:
    // The first type name, in the table's order, that names one of the known views.
    static std::optional<QString> GetBroadcastReturnType(const BroadcastTypesDictionary& typesDictionary);

    const Dashboard::BroadcastDashboardFactory dashboardFactory{};
    const Radio::BroadcastRadioFactory radioFactory{};
    const Podcast::BroadcastPodcastFactory podcastFactory{};
    const Episode::BroadcastEpisodeFactory episodeFactory{};
    const Other::BroadcastOtherFactory otherFactory{};
};

} // namespace Corvane::Api::Broadcast
