#pragma once

#include "common/PageKinds.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"

#include <memory>

namespace Corvane::ViewModel::Playback {

class PlaybackStates;
class VellumbarUpdater;

// The playback of podcast episodes: fills the header, footer and playing units from an episode
// page. Made per activation of the playback module. UI thread only.
class EpisodePlayback {
public:
    using Episode = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>;

    EpisodePlayback(PlaybackStates& playbackStates, VellumbarUpdater& vellumbarUpdater);

    // An episode view without data, podcast or episode fills nothing (logged). A video episode
    // in the footer has no previous or next.
    void SetUnitData(const Episode& episodeView, Common::UnitLocation unitLocation);

private:
    PlaybackStates& playbackStates;
    VellumbarUpdater& vellumbarUpdater;
};

} // namespace Corvane::ViewModel::Playback
