#pragma once

#include "api/broadcast/BroadcastAnswerScheme.h"
#include "types/Base/BroadcastAnswer.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Corvane::Api::Broadcast::Dashboard {

// The answer of the start page.
class BroadcastDashboardFactory {
public:
    // The address of the app's default podcast picture; none while the app has no such
    // image (then the pinned tile keeps its logo).
    using ImageSource = std::function<std::optional<QString>()>;
    static void SetDefaultPodcastImageSource(ImageSource source);

    std::shared_ptr<Types::Base::BroadcastAnswer>
    GetBroadcastDashboardAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer,
                                const BroadcastTypesDictionary& typesDictionary) const;
    BroadcastAnswerScheme::Items ParseBroadcastData(const BroadcastAnswerText& answer,
                                                    const BroadcastTypesDictionary& typesDictionary,
                                                    const QString& corvaneServer) const;

    // The tile table the start page shares with the favourites list. dashboardPinned:
    // pinned podcast tiles without an icon get the default podcast picture.
    static BroadcastAnswerScheme::Items ParseTiles(const BroadcastAnswerText& answer,
                                                   const BroadcastTypesDictionary& typesDictionary,
                                                   const QString& corvaneServer, Common::BroadcastType groupType,
                                                   bool dashboardPinned);
};

} // namespace Corvane::Api::Broadcast::Dashboard
