#pragma once

#include "common/PageKinds.h"
#include "common/RequestKinds.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace Corvane::ViewModel {
class FrameNavigatorViewModel;
class RecordPageNavigation;
} // namespace Corvane::ViewModel

namespace Corvane::ViewModel::RecordingTab {
class LocalItemsModel;
}

namespace Corvane::ViewModel::Modules::Playback {
class PlayerComponent;
}

namespace Corvane::ViewModel::Playback {

class PlaybackStates;
class ResourcePlaybackType;
class VellumbarUpdater;
class ViewUnit;

// The playback of the user's own files (recorded songs and streams, downloaded episodes): fills
// the header, footer and playing units, starts and stops the file in the player, and moves to the
// next or previous file of the recordings page's list that holds the file. Files are found in
// their list by their unique file id. The file that plays is kept in the setting
// "LocalSingleFileEntity". Made per activation of the playback module. UI thread only.
class LocalPlayback {
public:
    using Entity = std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity>;
    // The recordings page's list for a file type (cut or continuous recordings, downloaded
    // episodes); none for another type or while the page has no list.
    using FilesListOf = std::function<const RecordingTab::LocalItemsModel*(qint32 fileType)>;

    // frameNavigator and recordNavigation may be null: a video chosen in a list then opens no page.
    LocalPlayback(ResourcePlaybackType& resourcePlaybackType, PlaybackStates& playbackStates,
                  FrameNavigatorViewModel* frameNavigator, RecordPageNavigation* recordNavigation,
                  FilesListOf filesListOf, VellumbarUpdater& vellumbarUpdater,
                  Modules::Playback::PlayerComponent& playerComponent);

    void SetUnitData(const Entity& localView, Common::UnitLocation unitLocation);
    QCoro::Task<> HeaderPlayPauseButtonClick(bool calledFromNextPrev);
    QCoro::Task<> FooterPlayPauseStopButtonClick(bool calledFromNextPrev);
    QCoro::Task<> ContextPlayClick(Entity entity);
    QCoro::Task<> ContextStopClick(Entity entity);
    QCoro::Task<> PageLoadingPlayPauseClick();
    // Stops a local video that plays, so an episode or another file can take the screen; true
    // when one was stopped.
    QCoro::Task<bool> CheckForVideoPlaybackStopNecessity();
    QCoro::Task<> LocalNextPreviouse(Entity localView, Common::RequestType navigationDirection,
                                     bool currentPageIsPlayPage, bool immediatelyStartToPlay);

    QCoro::Task<> StartPlayAudioLocal(Entity entity);
    QCoro::Task<> StartPlayVideoLocal(Entity entity);
    QCoro::Task<> StopPlayAudioLocal(QString fileUid);
    QCoro::Task<> StopPlayVideoLocal(QString fileUid);
    void SetCoexistenceWithFooter(bool coexistence);

private:
    QCoro::Task<> UnitPlayPauseClick(ViewUnit& unit, ViewUnit& otherUnit, bool footerVisible, bool calledFromNextPrev);
    QCoro::Task<> StartPlay(Entity entity);
    QCoro::Task<> StopPlay(QString fileUid);
    // Both flags from where the file stands in its list now.
    static void SetPreviousNextStates(const Entity& localView, const RecordingTab::LocalItemsModel& filesList);
    static int IndexOf(const Entity& localView, const RecordingTab::LocalItemsModel& filesList);
    void ClearRemainedTimeForPlayback();
    ViewUnit& UnitAt(Common::UnitLocation location) const;

    ResourcePlaybackType& resourcePlaybackType;
    PlaybackStates& playbackStates;
    FrameNavigatorViewModel* frameNavigator;
    RecordPageNavigation* recordNavigation;
    FilesListOf filesListOf;
    VellumbarUpdater& vellumbarUpdater;
    Modules::Playback::PlayerComponent& playerComponent;
};

} // namespace Corvane::ViewModel::Playback
