#include "viewmodel/modules/recorder/RecorderControllerModule.h"

namespace Corvane::ViewModel::Modules::Recorder {

RecorderControllerModule::RecorderControllerModule(QObject* parent) : QObject(parent) {}

void RecorderControllerModule::ActivateModule(ActivePageModel&, Session::SessionControllerModule&,
                                              Request::RequestControllerModule&,
                                              Controller::ControllersOperationModule&, FrameNavigatorViewModel&,
                                              NavigationControllerModule&)
{
}

} // namespace Corvane::ViewModel::Modules::Recorder
