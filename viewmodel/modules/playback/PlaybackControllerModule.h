#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

#include <QObject>

#include <memory>

namespace Corvane::ViewModel::Modules::Playback {

// The playback of stations, episodes and local files: the player, the playback units of the header,
// footer and playing slot, and the four playback flows.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class PlaybackControllerModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::Modules::Playback::PlayerComponent* player READ Player NOTIFY playerChanged)

public:
    explicit PlaybackControllerModule(QObject* parent = nullptr);
    ~PlaybackControllerModule() override;

    // The central view model's activation step for this object: a new player component on the
    // shared player with the status updater given (none: player states of items without a
    // controller reach no screen), and a new media-controls worker over its controls that acts on
    // the keys and the server's song changes. The previous component and worker are deactivated
    // first, so a key, a song change or a media end acts once.
    void ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        Controller::ControllersOperationModule& controllersController,
                        FrameNavigatorViewModel& frameNavigator, NavigationControllerModule& navigationController,
                        IStatusUpdater* statusUpdater = nullptr);

    // Null before the first activation.
    PlayerComponent* Player() const { return playerComponent.get(); }
    CustomSmtcWorker* SmtcWorker() const { return smtcWorker.get(); }

    // Steps the player's repeat state 0, 1, 2, 0.
    void SwitchRepeatOption();
    // Mutes the shared player, or lets it sound again.
    void MuteUnmutePlayback();

Q_SIGNALS:
    void playerChanged();

private:
    void SetPlayer(std::shared_ptr<PlayerComponent> value);

    std::shared_ptr<PlayerComponent> playerComponent;
    std::unique_ptr<CustomSmtcWorker> smtcWorker;
};

} // namespace Corvane::ViewModel::Modules::Playback
