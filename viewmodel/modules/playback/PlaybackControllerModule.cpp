#include "viewmodel/modules/playback/PlaybackControllerModule.h"

namespace Corvane::ViewModel::Modules::Playback {

PlaybackControllerModule::PlaybackControllerModule(QObject* parent) : QObject(parent) {}

void PlaybackControllerModule::ActivateModule(ActivePageModel&, Session::SessionControllerModule&,
                                              Request::RequestControllerModule&,
                                              Controller::ControllersOperationModule&, FrameNavigatorViewModel&,
                                              NavigationControllerModule&)
{
}

} // namespace Corvane::ViewModel::Modules::Playback
