/*
 * Plays local files by passing them through three shared units: SetUnitData fills the header or
 * footer unit, a click on that unit copies it into the playing unit, and the entity it holds goes
 * to the player. Stopping needs only the file's id, taken from the playing unit. Next and previous
 * choose a neighbour in the file's list, fill a unit with it and then use the same click path. A
 * unit must be filled before its click method runs, since a click on a unit that is not LOCAL does
 * nothing.
 */
#include "viewmodel/playback/LocalPlayback.h"

#include "common/json/ObjectConverter.h"
#include "common/settings/ApplicationSettings.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/RecordPageNavigation.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ResourcePlaybackType.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/recordingtab/LocalItemsModel.h"

namespace Corvane::ViewModel::Playback {

using Common::MediaType;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::RequestType;
using Common::ResourceType;
using Common::UnitLocation;
using Common::UnitType;

namespace {

// Compared with the player's RepeatState: at this value, next from the last place of the list goes
// round to the first.
constexpr int RepeatAll = 2;

// Matches the exact spelling, case included: "MP3" gives AUDIO, "mp3" gives UNKNOWN. The start and
// stop choices below test only for AUDIO, so UNKNOWN takes the video path.
MediaType mediaTypeOf(const QString& streamDisplayType)
{
    if (streamDisplayType == QLatin1String("MP3") || streamDisplayType == QLatin1String("AAC"))
        return MediaType::AUDIO;
    if (streamDisplayType == QLatin1String("MP4"))
        return MediaType::VIDEO;
    return MediaType::UNKNOWN;
}

// Reads the file's mediaType text, a different field from the display type used by mediaTypeOf. An
// empty entry or one without a file counts as not audio.
bool isAudioItem(const RecordingTab::LocalItemsModel::Item& item)
{
    return item && item->file && item->file->mediaType == QLatin1String("audio");
}

} // namespace

// The references are kept for the object's whole life, and the coroutines use them after
// suspension, so what they refer to must outlive both this object and its running tasks.
LocalPlayback::LocalPlayback(ResourcePlaybackType& resourcePlaybackType, PlaybackStates& playbackStates,
                             FrameNavigatorViewModel* frameNavigator, RecordPageNavigation* recordNavigation,
                             FilesListOf filesListOf, VellumbarUpdater& vellumbarUpdater,
                             Modules::Playback::PlayerComponent& playerComponent)
    : resourcePlaybackType(resourcePlaybackType), playbackStates(playbackStates), frameNavigator(frameNavigator),
      recordNavigation(recordNavigation), filesListOf(std::move(filesListOf)), vellumbarUpdater(vellumbarUpdater),
      playerComponent(playerComponent)
{
}

// Any location other than header or footer means the playing unit.
ViewUnit& LocalPlayback::UnitAt(UnitLocation location) const
{
    switch (location) {
    case UnitLocation::HEADER: return *playbackStates.HeaderUnit();
    case UnitLocation::FOOTER: return *playbackStates.FooterUnit();
    default: return *playbackStates.PlayingUnit();
    }
}

void LocalPlayback::SetUnitData(const Entity& localView, UnitLocation unitLocation)
{
    if (!localView || !localView->file)
        return;
    const auto& file = *localView->file;
    // An empty function is tested first because calling one would throw. Without a list the entity
    // keeps the previous and next flags it came with. This has to run before the flags are read
    // into the unit below.
    if (const auto* list = filesListOf ? filesListOf(file.fileType) : nullptr)
        SetPreviousNextStates(localView, *list);

    ViewUnit& unit = UnitAt(unitLocation);
    // Clearing first removes what the last radio, episode or file left in fields that are not
    // filled here, such as the additional uid, the item id and the favourite mark.
    PlaybackHelper::ClearUnit(unit);
    unit.SetUnitType(UnitType::LOCAL);
    unit.SetMediaContentType(mediaTypeOf(file.streamDisplayType));
    // The status says it too: a playing video is found and stopped by its status.
    unit.UnitStatus()->setMediaType(unit.MediaContentType());
    unit.SetItemUid(file.fileUID);
    unit.SetSingleView(localView);
    unit.UnitStatus()->setPlayerStateIndex(Common::ShadowPlayerState::STOPPED);
    unit.UnitStatus()->setControllerId(file.fileUID);
    unit.SetImages(file.cover, file.albumLogo);
    unit.SetRemainingTime(0);
    unit.SetEstimatedTime(-1);
    unit.SetUnitDetail1(file.displayName);
    // An MP4 gets "Downloaded from " before its source; audio and unknown types get "Recorded from
    // ".
    unit.SetUnitDetail2((unit.MediaContentType() == MediaType::VIDEO ? QStringLiteral("Downloaded from ")
                                                                     : QStringLiteral("Recorded from "))
                        + file.fileTakenFromResource);
    unit.SetUnitDetail3(QString());
    unit.SetIsPreviousEnabled(localView->isPreviousEnabled);
    unit.SetIsNextEnabled(localView->isNextEnabled);
    // ClearUnit marked the unit as empty, so the mark must be taken back once it is filled.
    // CopyUnits carries it on to the playing unit.
    unit.SetIsClear(false);
    if (unitLocation == UnitLocation::HEADER || unitLocation == UnitLocation::FOOTER)
        vellumbarUpdater.SetCovers(unit.CoverMain(), unit.CoverAdditional());
}

// Returns the first place with the same file id, or -1. Empty entries are skipped, but localView
// and its file must be set: callers check that beforehand.
int LocalPlayback::IndexOf(const Entity& localView, const RecordingTab::LocalItemsModel& filesList)
{
    // By the unique id: two files of one display name are two places in the list.
    const auto& items = filesList.ItemList();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i) && items.at(i)->file && items.at(i)->file->fileUID == localView->file->fileUID)
            return i;
    }
    return -1;
}

void LocalPlayback::SetPreviousNextStates(const Entity& localView, const RecordingTab::LocalItemsModel& filesList)
{
    // Both flags follow the list as it is now, so a file that lost its neighbour shows it.
    const int index = IndexOf(localView, filesList);
    // In a list of three, place 0 gives false and true, place 1 true and true, place 2 true and
    // false. A file not found has index -1, which turns both off, as does being the only file.
    localView->isPreviousEnabled = index > 0;
    localView->isNextEnabled = index >= 0 && index < filesList.ItemList().size() - 1;
}

// The shared path of both play buttons, which works as a toggle: a press on the file that plays
// stops it, a press on another file stops the old one and starts the new. The units are taken by
// reference and used after each co_await, so they must live until the task ends.
QCoro::Task<> LocalPlayback::UnitPlayPauseClick(ViewUnit& unit, ViewUnit& otherUnit, bool footerVisible,
                                                bool calledFromNextPrev)
{
    if (unit.UnitType() != UnitType::LOCAL)
        co_return;
    ViewUnit& playing = *playbackStates.PlayingUnit();
    bool startAfterwards = true;
    if (playbackStates.IsLocalPlaying()) {
        // Compared before ClearUnit below wipes the playing unit's id. If A plays and the unit
        // holds A, this gives false and the click only stops; if the unit holds B, it gives true
        // and B starts after A has stopped.
        startAfterwards = !PlaybackStates::AreUnitsEqualsByItemUid(playing, unit);
        const QString playingUid = playing.ItemUid();
        if (playing.MediaContentType() == MediaType::AUDIO)
            co_await StopPlayAudioLocal(playingUid);
        else
            co_await StopPlayVideoLocal(playingUid);
        PlaybackHelper::ClearUnit(playing);
    }
    // A next or previous move starts even the same file: in a list of one with repeat on, the file
    // chosen is the one just stopped, and without this flag it would stay silent.
    if (startAfterwards || calledFromNextPrev) {
        // The copy precedes the start, so the playing unit already is LOCAL when the remaining
        // times are reset. The cast gives null when the unit holds no local entity.
        PlaybackHelper::CopyUnits(unit, playing, UnitLocation::HEADER, UnitLocation::PLAYING, false, false);
        auto entity = std::dynamic_pointer_cast<Types::Local::BroadcastLocalSingleFileEntity>(unit.SingleView());
        if (unit.MediaContentType() == MediaType::AUDIO)
            co_await StartPlayAudioLocal(std::move(entity));
        else
            co_await StartPlayVideoLocal(std::move(entity));
        // Only one bar keeps the started file. After a plain stop the other unit is left as it is.
        PlaybackHelper::ClearUnit(otherUnit);
    }
    // Also runs after a plain stop: a header click hides the footer and a footer click shows it.
    playbackStates.SetIsFooterVisible(footerVisible);
    SetCoexistenceWithFooter(footerVisible);
}

QCoro::Task<> LocalPlayback::HeaderPlayPauseButtonClick(bool calledFromNextPrev)
{
    co_await UnitPlayPauseClick(*playbackStates.HeaderUnit(), *playbackStates.FooterUnit(), false, calledFromNextPrev);
}

QCoro::Task<> LocalPlayback::FooterPlayPauseStopButtonClick(bool calledFromNextPrev)
{
    co_await UnitPlayPauseClick(*playbackStates.FooterUnit(), *playbackStates.HeaderUnit(), true, calledFromNextPrev);
}

// Goes through the footer unit for both kinds of file, so its flags and covers are set before the
// copy into the playing unit. Only audio is started here.
QCoro::Task<> LocalPlayback::ContextPlayClick(Entity entity)
{
    if (!entity || !entity->file)
        co_return;
    SetUnitData(entity, UnitLocation::FOOTER);
    ViewUnit& footer = *playbackStates.FooterUnit();
    PlaybackHelper::CopyUnits(footer, *playbackStates.PlayingUnit(), UnitLocation::FOOTER, UnitLocation::PLAYING, false,
                              false);
    if (footer.MediaContentType() == MediaType::AUDIO) {
        co_await StartPlayAudioLocal(
            std::dynamic_pointer_cast<Types::Local::BroadcastLocalSingleFileEntity>(footer.SingleView()));
    } else if (recordNavigation && frameNavigator) {
        // A video plays on its own page, which starts it.
        auto item = std::make_shared<Types::Local::BroadcastLocalListItem>();
        item->file = entity->file;
        if (const auto navigation = recordNavigation->LocalItemFastPlayNavigation(item))
            frameNavigator->NavigateTo(QStringLiteral("SingleLocalPage"), QVariant::fromValue(*navigation));
    }
    playbackStates.SetIsFooterVisible(true);
    SetCoexistenceWithFooter(true);
}

// The entity passed in is ignored: whatever the playing unit holds is stopped. The unit keeps its
// content, and the footer stays shown or hidden as it was.
QCoro::Task<> LocalPlayback::ContextStopClick(Entity)
{
    ViewUnit& playing = *playbackStates.PlayingUnit();
    const QString playingUid = playing.ItemUid();
    if (playing.MediaContentType() == MediaType::AUDIO)
        co_await StopPlayAudioLocal(playingUid);
    else
        co_await StopPlayVideoLocal(playingUid);
    SetCoexistenceWithFooter(playbackStates.IsFooterVisible());
}

// Needs the header unit filled beforehand. It starts nothing while something plays, so opening a
// page neither interrupts playback nor toggles it off.
QCoro::Task<> LocalPlayback::PageLoadingPlayPauseClick()
{
    if (playbackStates.HeaderUnit()->UnitType() == UnitType::LOCAL && !playbackStates.IsSomethingPlaying())
        co_await HeaderPlayPauseButtonClick(false);
}

QCoro::Task<bool> LocalPlayback::CheckForVideoPlaybackStopNecessity()
{
    ViewUnit& playing = *playbackStates.PlayingUnit();
    if (playing.UnitType() != UnitType::LOCAL || playing.UnitStatus()->MediaType() != MediaType::VIDEO
        || !playing.UnitStatus()->IsPlayingInProgress())
        co_return false;
    co_await StopPlayVideoLocal(playing.ItemUid());
    co_return true;
}

// The entity marks the starting place and must still be in its list; otherwise nothing changes.
// All reads of the list come before the first co_await, so a list that changes while the player
// works cannot affect the choice.
QCoro::Task<> LocalPlayback::LocalNextPreviouse(Entity localView, RequestType navigationDirection,
                                                bool currentPageIsPlayPage, bool immediatelyStartToPlay)
{
    if (!localView || !localView->file)
        co_return;
    const auto* list = filesListOf ? filesListOf(localView->file->fileType) : nullptr;
    if (!list || list->ItemList().isEmpty())
        co_return;
    const auto& items = list->ItemList();
    const int index = IndexOf(localView, *list);
    if (index < 0)
        co_return;

    int chosen = -1;
    // Previous never goes round: from place 0 the loop does not run and nothing is chosen.
    if (navigationDirection == RequestType::NAVIGATE_PREVIOUS) {
        for (int candidate = index - 1; candidate >= 0; --candidate) {
            // The single page plays any file; the footer plays audio only.
            if (currentPageIsPlayPage || isAudioItem(items.at(candidate))) {
                chosen = candidate;
                break;
            }
        }
    } else {
        // Any other direction counts as next. With audio, video, audio in the list, the footer
        // goes from place 0 past 1 to 2. From 2 the candidate is 3, the list's size, so repeat
        // turns it into 0; without repeat the search ends empty.
        int candidate = index + 1;
        if (playerComponent.RepeatState() == RepeatAll && candidate == items.size())
            candidate = 0;
        for (; candidate < items.size(); ++candidate) {
            if (currentPageIsPlayPage || isAudioItem(items.at(candidate))) {
                chosen = candidate;
                break;
            }
        }
    }
    if (chosen < 0 || !items.at(chosen) || !items.at(chosen)->file)
        co_return;

    // A fresh entity takes the neighbour's file, and SetUnitData then works out its own previous
    // and next flags.
    auto next = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    next->file = items.at(chosen)->file;
    if (currentPageIsPlayPage) {
        SetUnitData(next, UnitLocation::HEADER);
        if (immediatelyStartToPlay)
            co_await HeaderPlayPauseButtonClick(true);
    } else {
        SetUnitData(next, UnitLocation::FOOTER);
        if (immediatelyStartToPlay) {
            // Shows the footer before the start is awaited, so it is visible while the player is
            // still switching.
            playbackStates.SetIsFooterVisible(true);
            SetCoexistenceWithFooter(true);
            co_await FooterPlayPauseStopButtonClick(true);
        }
    }
}

QCoro::Task<> LocalPlayback::StartPlay(Entity entity)
{
    co_await playerComponent.SwitchThePlayback(PlaybackType::LOCAL, PlaybackCommand::PLAY, nullptr, nullptr, entity);
    // Saved only after the player's task has completed; if that throws, the old setting stays. A
    // null entity is saved as an empty string.
    Common::ApplicationSettings::SetLocalSingleFileEntity(entity ? Common::ObjectConverter::Serialize(entity)
                                                                 : QString());
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::LOCAL);
}

QCoro::Task<> LocalPlayback::StartPlayAudioLocal(Entity entity)
{
    ClearRemainedTimeForPlayback();
    co_await StartPlay(std::move(entity));
}

QCoro::Task<> LocalPlayback::StartPlayVideoLocal(Entity entity) { co_await StartPlay(std::move(entity)); }

// The player gets an entity that carries only the file id. When one file replaces another, this
// empties the setting first and StartPlay then writes the new file.
QCoro::Task<> LocalPlayback::StopPlay(QString fileUid)
{
    auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    entity->file->fileUID = fileUid;
    co_await playerComponent.SwitchThePlayback(PlaybackType::LOCAL, PlaybackCommand::STOP, nullptr, nullptr, entity);
    ClearRemainedTimeForPlayback();
    Common::ApplicationSettings::SetLocalSingleFileEntity(QString());
}

QCoro::Task<> LocalPlayback::StopPlayAudioLocal(QString fileUid) { co_await StopPlay(std::move(fileUid)); }

QCoro::Task<> LocalPlayback::StopPlayVideoLocal(QString fileUid) { co_await StopPlay(std::move(fileUid)); }

void LocalPlayback::ClearRemainedTimeForPlayback()
{
    // Radio and episode units keep their remaining time. On a stop, this must run before the
    // playing unit is cleared, because its type is then no longer LOCAL.
    for (ViewUnit* unit : {playbackStates.FooterUnit(), playbackStates.HeaderUnit(), playbackStates.PlayingUnit()}) {
        if (unit->UnitType() == UnitType::LOCAL)
            unit->SetRemainingTime(0);
    }
}

void LocalPlayback::SetCoexistenceWithFooter(bool coexistence) { playbackStates.SetCoexistenceWithFooter(coexistence); }

} // namespace Corvane::ViewModel::Playback
