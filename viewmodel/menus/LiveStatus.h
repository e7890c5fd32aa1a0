#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "viewmodel/menus/MenuSources.h"

namespace Corvane::ViewModel {

// The live status of a list item: the first status of the list that matches it, compared
// exactly: a station by its stream's streamUID, an episode by its episodeUID and a saved file
// by its fileUID against the status's controllerId, a podcast by its podcastUID against the
// status's additionalId. None for any other item or one without those parts.
class LiveStatus {
public:
    LiveStatus() = delete;

    static std::shared_ptr<Types::LivingItems::ControllerStatus> Of(const Types::Base::BroadcastBaseItem& item,
                                                                    const MenuSources::Statuses& statuses);
};

} // namespace Corvane::ViewModel
