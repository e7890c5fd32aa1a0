#pragma once

#include "common/PageKinds.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {
class EpisodePageStateModel;
class PageNavigationViewModel;
} // namespace Corvane::ViewModel

namespace Corvane::ViewModel::Modules::Request {
class RequestControllerModule;
}

namespace Corvane::ViewModel::Modules::Playback {
class PlayerComponent;
}

namespace Corvane::ViewModel::Playback {

class EpisodePageUIElementsModel;
class PlaybackStates;
class ResourcePlaybackType;
class VellumbarUpdater;

// The playback of podcast episodes: fills the header, footer and playing units from an episode
// page, chooses the episode page's single or dual view, selects the playing episode in its list
// and plays or stops episodes for the header's and footer's buttons, a list's play and stop and
// the episode the server names for next or previous. Made per activation of the playback module.
// UI thread only.
class EpisodePlayback {
public:
    using Episode = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>;
    using EpisodeItem = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>;
    using EpisodeDownload = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>;

    // The share of the page the episode content takes, as the page's size triggers report it.
    enum class ContentStates { State0, State25, State50, State75, State100 };

    // episodePageStateModel and pageNavigation may be null (no episode page): the list is then
    // empty and a start asks for no footer view.
    EpisodePlayback(ResourcePlaybackType& resourcePlaybackType, PlaybackStates& playbackStates,
                    Modules::Request::RequestControllerModule& requestController,
                    EpisodePageStateModel* episodePageStateModel, PageNavigationViewModel* pageNavigation,
                    VellumbarUpdater& vellumbarUpdater, Modules::Playback::PlayerComponent& playerComponent);
    ~EpisodePlayback();

    // An episode view without data, podcast or episode fills nothing (logged). A video episode
    // in the footer has no previous or next.
    void SetUnitData(const Episode& episodeView, Common::UnitLocation unitLocation);
    // Single view, or both the selected and the played episode when another episode of the
    // header's podcast plays. State0 keeps the last content state. Failures are logged.
    QCoro::Task<> SetDualEpisodesStates(ContentStates newContentState);
    // Selects and scrolls to the playing episode in the page's list (the plain list with the
    // layout "List", the tiles otherwise). IsItemLinkinActive is false meanwhile.
    QCoro::Task<> LinkSelectedItem();
    EpisodePageUIElementsModel* EpisodePageUIElements() const { return episodePageUIElements.get(); }
    ContentStates ContentState() const { return contentState; }

    QCoro::Task<> StartPlayEpisode(EpisodeDownload episodeDownloadData);
    // Stops whatever episode plays; the uids are not needed for that.
    QCoro::Task<> StopPlayEpisode(QString episodeUid, QString podcastUid);
    // The episode's download record from the server, or none.
    QCoro::Task<EpisodeDownload> GetEpisodeForDownload(QString episodeUid);
    // Per podcast: stops an episode of the header's podcast that plays, else starts the header's
    // episode (an episode of another podcast stops first). From next/previous it always starts.
    QCoro::Task<> HeaderPlayPauseButtonClick(bool calledFromNextPrev);
    // Stops the episode that plays, else starts the footer's episode.
    QCoro::Task<> FooterPlayPauseStopButtonClick();
    // Plays the episode of a list; the header keeps the selected episode.
    QCoro::Task<> ContextEpisodePlayClick(EpisodeItem broadcastEpisodeItem);
    // Stops the episode that plays and resets the episode page's views.
    QCoro::Task<> ContextEpisodeStopClick(EpisodeItem broadcastEpisodeItem);
    // Shows, and with immediatelyStartToPlay plays, the episode the server named for next or
    // previous: in the header on the episode page, else in the footer. A view without its
    // episode does nothing (logged).
    QCoro::Task<> EpisodeNextPreviouse(Episode broadcastPodcastSingleEpisodeView, bool currentPageIsPlayPage,
                                       bool immediatelyStartToPlay);
    // Stops a video episode that plays; true when it did.
    QCoro::Task<bool> CheckForVideoPlaybackStopNecessity();

private:
    void SetSingleEpisodeView(ContentStates state);
    void SetDualEpisodeView(ContentStates state);
    void ClearRemainedTimeForPlayback();
    void SetCoexistenceWithFooter(bool coexistence);
    QCoro::Task<> SpawnIntoFooter();
    // The footer after a footer start or stop: hidden and cleared under a page's own header item.
    void ApplyFooterRule();

    ResourcePlaybackType& resourcePlaybackType;
    PlaybackStates& playbackStates;
    Modules::Request::RequestControllerModule& requestController;
    EpisodePageStateModel* episodePageStateModel;
    PageNavigationViewModel* pageNavigation;
    const std::unique_ptr<EpisodePageUIElementsModel> episodePageUIElements;
    VellumbarUpdater& vellumbarUpdater;
    Modules::Playback::PlayerComponent& playerComponent;
    ContentStates contentState = ContentStates::State0;
};

} // namespace Corvane::ViewModel::Playback
