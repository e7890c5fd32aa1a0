#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {
class FrameNavigatorViewModel;
class ListPageNavigation;
class PageNavigationViewModel;
} // namespace Corvane::ViewModel

namespace Corvane::ViewModel::Modules::Playback {
class PlayerComponent;
}

namespace Corvane::ViewModel::Playback {

class EpisodePlayback;
class PlaybackStates;

// The playback of a podcast as a whole from a podcast list: its latest episode. An audio episode
// ("audio", exact) plays in the footer; anything else opens the episode page, which starts it.
// Made per activation of the playback module. UI thread only.
class PodcastPlayback {
public:
    using PodcastItem = std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>;

    // podcastNavigation and pageNavigation may be null: a video podcast then opens nothing and
    // an audio play asks for no footer view.
    PodcastPlayback(PlaybackStates& playbackStates,
                    FrameNavigatorViewModel& frameNavigator, EpisodePlayback& episodePlayback,
                    ListPageNavigation* podcastNavigation, PageNavigationViewModel* pageNavigation,
                    Modules::Playback::PlayerComponent& playerComponent);

    // A podcast without its podcast or latest episode plays nothing (logged).
    QCoro::Task<> ContextPodcastPlayClick(PodcastItem broadcastPodcastListItem);
    // Stops whatever episode plays; the uids are not needed for that.
    QCoro::Task<> ContextPodcastStopClick(QString episodeUid, QString podcastUid);

private:
    QCoro::Task<> StartPlayAudioPodcast(std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> view);
    QCoro::Task<> StartPlayVideoPodcast(PodcastItem broadcastPodcastListItem);
    QCoro::Task<> StopPlayAudioPodcast(QString episodeUid, QString podcastUid);
    void SetCoexistenceWithFooter(bool coexistence);

    FrameNavigatorViewModel& frameNavigator;
    EpisodePlayback& episodePlayback;
    PlaybackStates& playbackStates;
    ListPageNavigation* podcastNavigation;
    PageNavigationViewModel* pageNavigation;
    Modules::Playback::PlayerComponent& playerComponent;
};

} // namespace Corvane::ViewModel::Playback
