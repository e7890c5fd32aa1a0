#pragma once

#include "common/PageKinds.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <memory>

namespace Corvane::ViewModel {

// The playback module's playing units as the shared navigation uses them. UI thread only.
class PlaybackUnitPresenter {
public:
    virtual ~PlaybackUnitPresenter() = default;

    // Shows the station in the unit at that place (header, footer or playing unit).
    virtual void SetUnitData(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station,
                             Common::UnitLocation location) = 0;
    // The same for an episode.
    virtual void SetUnitData(std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> episode,
                             Common::UnitLocation location) = 0;
};

} // namespace Corvane::ViewModel
