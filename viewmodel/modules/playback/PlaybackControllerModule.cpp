#include "viewmodel/modules/playback/PlaybackControllerModule.h"

#include "api/events/XmppManager.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/VellumbarUpdater.h"

namespace Corvane::ViewModel::Modules::Playback {

using Common::ActivePageName;
using Common::PlaybackCentralIcon;
using Common::UnitLocation;
using ViewModel::Playback::PlaybackHelper;
using ViewModel::Playback::PlaybackStates;
using ViewModel::Playback::VellumbarUpdater;
using ViewModel::Playback::ViewUnit;

PlaybackControllerModule::PlaybackControllerModule(QObject* parent) : QObject(parent) {}

PlaybackControllerModule::~PlaybackControllerModule()
{
    if (smtcWorker)
        smtcWorker->deactivate();
    if (playerComponent)
        playerComponent->deactivate();
    if (videoElementsBox)
        videoElementsBox->deactivate();
}

void PlaybackControllerModule::ActivateModule(ActivePageModel& activePageModel,
                                              Session::SessionControllerModule& sessionController,
                                              Request::RequestControllerModule& requestController,
                                              Controller::ControllersOperationModule& controllersController,
                                              FrameNavigatorViewModel&, NavigationControllerModule&,
                                              IStatusUpdater* statusUpdater)
{
    activePage = &activePageModel;
    // The old ones go first: the new controls take the bus name they held, and the old worker
    // dies before the controls it works on.
    if (smtcWorker)
        smtcWorker->deactivate();
    smtcWorker.reset();
    if (playerComponent)
        playerComponent->deactivate();
    SetPlayer(
        std::make_shared<PlayerComponent>(sessionController, requestController, controllersController, statusUpdater));
    smtcWorker = std::make_unique<CustomSmtcWorker>(playerComponent->Smtc(), playerComponent->SmtcInfo(),
                                                    &Api::Events::XmppManager::Instance().OnMessageReplaceReceived,
                                                    playerComponent->Covers(), playerComponent.get());
    SetStates(std::make_unique<PlaybackStates>());
    SetVellumbar(std::make_unique<VellumbarUpdater>(activePageModel));
    SetVideoBox(windowState ? std::make_unique<VideoElementsBox>(*windowState) : nullptr);
}

void PlaybackControllerModule::SetPlayer(std::shared_ptr<PlayerComponent> value)
{
    playerComponent = std::move(value);
    Q_EMIT playerChanged();
}

void PlaybackControllerModule::SwitchRepeatOption()
{
    if (playerComponent)
        playerComponent->SwitchRepeatOption();
}

void PlaybackControllerModule::MuteUnmutePlayback()
{
    if (!playerComponent)
        return;
    Platform::MediaPlayer& player = playerComponent->CurrentPlayer();
    player.setMuted(!player.isMuted());
}

void PlaybackControllerModule::SetStates(std::unique_ptr<PlaybackStates> value)
{
    const auto previous = std::move(playbackStates);
    playbackStates = std::move(value);
    Q_EMIT statesChanged();
}

void PlaybackControllerModule::SetVellumbar(std::unique_ptr<VellumbarUpdater> value)
{
    const auto previous = std::move(vellumbarUpdater);
    vellumbarUpdater = std::move(value);
    Q_EMIT vellumbarChanged();
}

void PlaybackControllerModule::SetVideoBox(std::unique_ptr<VideoElementsBox> value)
{
    if (videoElementsBox)
        videoElementsBox->deactivate();
    const auto previous = std::move(videoElementsBox);
    videoElementsBox = std::move(value);
    Q_EMIT videoBoxChanged();
}

void PlaybackControllerModule::ShowHideFooter()
{
    if (!playbackStates || !activePage)
        return;
    auto& states = *playbackStates;
    ViewUnit& playing = *states.PlayingUnit();
    ViewUnit& header = *states.HeaderUnit();
    ViewUnit& footer = *states.FooterUnit();
    const bool plays = playing.IsPlaying();
    const auto intoFooter = [&](bool stateOnlyWhenHeld) {
        const bool stateOnly = stateOnlyWhenHeld && footer.ItemUid() == playing.ItemUid();
        PlaybackHelper::CopyUnits(playing, footer, UnitLocation::PLAYING, UnitLocation::FOOTER, false, stateOnly);
    };

    switch (activePage->ActivePage()) {
    case ActivePageName::SINGLE_RADIO:
    case ActivePageName::SINGLE_LOCAL: {
        const bool fullCopy = activePage->ActivePage() == ActivePageName::SINGLE_LOCAL;
        if (plays && playing.ItemUid() == header.ItemUid()) {
            PlaybackHelper::CopyUnits(playing, header, UnitLocation::PLAYING, UnitLocation::HEADER, false, !fullCopy);
            states.SetIsFooterVisible(false);
        } else if (plays) {
            intoFooter(!fullCopy);
            states.SetIsFooterVisible(true);
        } else {
            states.SetIsFooterVisible(false);
        }
        break;
    }
    case ActivePageName::EPISODE:
        if (!states.IsSomethingPlaying() ||
            (states.IsEpisodePlaying() && PlaybackStates::AreUnitsEqualsByAdditionalUid(playing, header))) {
            states.SetIsFooterVisible(false);
        } else {
            intoFooter(false);
            states.SetIsFooterVisible(true);
        }
        break;
    case ActivePageName::PODCAST:
        PlaybackHelper::ClearUnit(header);
        if (plays)
            intoFooter(false);
        states.SetIsFooterVisible(plays);
        break;
    default:
        if (plays) {
            intoFooter(true);
            states.SetIsFooterVisible(true);
            PlaybackHelper::ClearUnit(header);
            if (vellumbarUpdater)
                vellumbarUpdater->SetCovers(footer.CoverMain(), footer.CoverAdditional());
        } else {
            PlaybackHelper::ClearUnit(playing);
            states.SetIsFooterVisible(false);
            if (vellumbarUpdater)
                vellumbarUpdater->SetCovers({}, {});
        }
        break;
    }
    SetCoexistenceWithFooter(states.IsFooterVisible());
    SetCentrallPlayPauseStopIcons();
    ManageMediaPlayerElements();
}

void PlaybackControllerModule::SetCoexistenceWithFooter(bool coexistence)
{
    if (playbackStates)
        playbackStates->SetListMargin(coexistence ? QMarginsF(0, 0, 0, FooterMargin) : QMarginsF());
}

void PlaybackControllerModule::SetCentrallPlayPauseStopIcons()
{
    if (!playbackStates || !activePage)
        return;
    auto& states = *playbackStates;
    ViewUnit& playing = *states.PlayingUnit();
    ViewUnit& header = *states.HeaderUnit();
    ViewUnit& footer = *states.FooterUnit();
    // The units' own player state decides here, clear or not.
    const bool headerPlays = header.UnitStatus()->IsPlayingInProgress();
    const bool footerPlays = footer.UnitStatus()->IsPlayingInProgress();

    switch (activePage->ActivePage()) {
    case ActivePageName::SINGLE_RADIO:
    case ActivePageName::SINGLE_LOCAL:
        header.SetCentralIcon(headerPlays ? PlaybackCentralIcon::PAUSE : PlaybackCentralIcon::PLAY);
        if (!headerPlays && footerPlays)
            footer.SetCentralIcon(PlaybackCentralIcon::STOP);
        break;
    case ActivePageName::EPISODE: {
        const bool samePodcastPlays = playing.UnitType() == Common::UnitType::EPISODE &&
                                      playing.UnitStatus()->IsPlayingInProgress() &&
                                      playing.AdditionalUid() == header.AdditionalUid();
        header.SetCentralIcon(samePodcastPlays ? PlaybackCentralIcon::PAUSE : PlaybackCentralIcon::PLAY);
        break;
    }
    default:
        footer.SetCentralIcon(footerPlays ? PlaybackCentralIcon::PAUSE : PlaybackCentralIcon::PLAY);
        break;
    }
    states.SetIsHeaderContainsPlayingUnits(IsViewContainsPlayingUnit(playing, header));
    states.SetIsFooterContainsPlayingUnits(IsViewContainsPlayingUnit(playing, footer));
}

bool PlaybackControllerModule::IsViewContainsPlayingUnit(const ViewUnit& unit1, const ViewUnit& unit2) const
{
    if (!playbackStates || !playbackStates->IsSomethingPlaying())
        return false;
    if (playbackStates->IsRadioPlaying() || playbackStates->IsLocalPlaying())
        return PlaybackStates::AreUnitsEqualsByItemUid(unit1, unit2);
    if (playbackStates->IsEpisodePlaying())
        return PlaybackStates::AreUnitsEqualsByAdditionalUid(unit1, unit2);
    return false;
}

void PlaybackControllerModule::ManageMediaPlayerElements()
{
    if (!videoElementsBox || !playbackStates || !activePage)
        return;
    const ViewUnit& playing = *playbackStates->PlayingUnit();
    videoElementsBox->ManageMediaPlayerElements(playbackStates->IsSomethingPlaying(), playing.MediaContentType(),
                                                playbackStates->IsFooterVisible(), activePage->ActivePage());
}

} // namespace Corvane::ViewModel::Modules::Playback
