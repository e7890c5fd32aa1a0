#pragma once

#include "common/PageKinds.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QCoroTask>

#include <memory>

namespace Corvane::ViewModel {
class PageNavigationViewModel;
}

namespace Corvane::ViewModel::Modules::Session {
class SessionControllerModule;
}

namespace Corvane::ViewModel::Modules::Playback {
class PlayerComponent;
}

namespace Corvane::ViewModel::Playback {

class PlaybackStates;
class ResourcePlaybackType;
class VellumbarUpdater;

// The playback of stations: fills the header, footer and playing units from a station page and
// starts or stops the station in the player for the header's and footer's buttons, a list's play
// and stop, the page's own start and the station the server names for next or previous. Made per
// activation of the playback module. UI thread only.
class RadioPlayback {
public:
    using Station = std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>;

    // pageNavigation may be null: a header start then asks for no footer view.
    RadioPlayback(ResourcePlaybackType& resourcePlaybackType, PlaybackStates& playbackStates,
                  Modules::Session::SessionControllerModule& sessionController, PageNavigationViewModel* pageNavigation,
                  VellumbarUpdater& vellumbarUpdater, Modules::Playback::PlayerComponent& playerComponent);

    // A station without data, stream or current song fills nothing (logged).
    void SetUnitData(const Station& stationView, Common::UnitLocation unitLocation);
    QCoro::Task<> StartPlayRadio(Station singleStationEntity);
    QCoro::Task<> StopPlayRadio(Station singleStationEntity);
    QCoro::Task<> HeaderPlayPauseButtonClick();
    QCoro::Task<> FooterPlayPauseStopButtonClick();
    QCoro::Task<> ContextPlayClick(Station station);
    QCoro::Task<> ContextStopClick(Station station);
    QCoro::Task<> RadioNextPreviouse(Station station, bool currentPageIsPlayPage, bool immediatelyStartToPlay);
    // The single station page has loaded: its station starts unless something plays.
    QCoro::Task<> PageLoadingPlayPauseClick();

private:
    QCoro::Task<> StartFromHeader();

    ResourcePlaybackType& resourcePlaybackType;
    PlaybackStates& playbackStates;
    Modules::Session::SessionControllerModule& sessionController;
    PageNavigationViewModel* pageNavigation;
    VellumbarUpdater& vellumbarUpdater;
    Modules::Playback::PlayerComponent& playerComponent;
};

} // namespace Corvane::ViewModel::Playback
