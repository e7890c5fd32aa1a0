#include "viewmodel/modules/controller/ControllersOperationModule.h"

namespace Corvane::ViewModel::Modules::Controller {

ControllersOperationModule::ControllersOperationModule()
    : streamRequests(std::make_shared<const Api::BroadcastStream::StreamRequests>())
{
}

void ControllersOperationModule::ActivateModule(Session::SessionControllerModule& session,
                                                Request::RequestControllerModule& request,
                                                NavigationControllerModule& navigation)
{
    sessionController = &session;
    requestController = &request;
    navigationController = &navigation;
}

ControllersOperationModule::Controllers ControllersOperationModule::ControllersList() const
{
    std::lock_guard lock(controllerLockObject);
    return controllers;
}

} // namespace Corvane::ViewModel::Modules::Controller
