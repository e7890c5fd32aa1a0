#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"

#include <QObject>

namespace Corvane::ViewModel::Modules::Playback {

// The playback of stations, episodes and local files: the player, the playback units of the header,
// footer and playing slot, and the four playback flows.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class PlaybackControllerModule : public QObject {
    Q_OBJECT

public:
    explicit PlaybackControllerModule(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    void ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        Controller::ControllersOperationModule& controllersController,
                        FrameNavigatorViewModel& frameNavigator, NavigationControllerModule& navigationController);
};

} // namespace Corvane::ViewModel::Modules::Playback
