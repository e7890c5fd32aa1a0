#include "viewmodel/modules/playback/PlaybackControllerModule.h"

#include "api/events/XmppManager.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

namespace Corvane::ViewModel::Modules::Playback {

PlaybackControllerModule::PlaybackControllerModule(QObject* parent) : QObject(parent) {}

PlaybackControllerModule::~PlaybackControllerModule()
{
    if (smtcWorker)
        smtcWorker->deactivate();
    if (playerComponent)
        playerComponent->deactivate();
}

void PlaybackControllerModule::ActivateModule(ActivePageModel&, Session::SessionControllerModule& sessionController,
                                              Request::RequestControllerModule& requestController,
                                              Controller::ControllersOperationModule& controllersController,
                                              FrameNavigatorViewModel&, NavigationControllerModule&,
                                              IStatusUpdater* statusUpdater)
{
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

} // namespace Corvane::ViewModel::Modules::Playback
