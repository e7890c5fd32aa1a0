#pragma once

#include "common/RequestKinds.h"
#include "types/Base/BroadcastBaseItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {

// The playback module's operations that list items, the footer's buttons and the context
// menus start. The playback module implements them; the commands only forward. UI thread only.
class PlaybackCommands {
public:
    virtual ~PlaybackCommands() = default;

    // Plays or pauses the item of a list (a podcast, an episode, a saved file).
    virtual QCoro::Task<> ContextPlayPauseButtonClick(std::shared_ptr<Types::Base::BroadcastBaseItem> item) = 0;
    // The radio component: starts or stops the station of a station page.
    virtual QCoro::Task<>
    ContextPlayClick(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station) = 0;
    virtual QCoro::Task<>
    ContextStopClick(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station) = 0;
    // The podcast component: plays a podcast's episode, or stops the episode of that podcast.
    virtual QCoro::Task<> ContextPodcastPlayClick(std::shared_ptr<Types::Base::BroadcastBaseItem> podcast) = 0;
    virtual QCoro::Task<> ContextPodcastStopClick(QString episodeUid, QString podcastUid) = 0;
    // The footer player's buttons.
    virtual QCoro::Task<> FooterPlayPauseStopButtonClick() = 0;
    virtual QCoro::Task<> NavigateNextPreviouse(Common::RequestType direction, QString resource, bool callFromFooter,
                                                bool currentPageIsPlayPage, bool immediatelyStartToPlay) = 0;
    virtual void MuteUnmutePlayback() = 0;
    // The player component's repeat switch.
    virtual void SwitchRepeatOption() = 0;
};

} // namespace Corvane::ViewModel
