#pragma once

#include "api/stream/StreamRequests.h"
#include "controller/ItemController.h"

#include <QList>

#include <memory>
#include <mutex>

namespace Corvane::ViewModel {
class NavigationControllerModule;
}

namespace Corvane::ViewModel::Modules::Session {
class SessionControllerModule;
}

namespace Corvane::ViewModel::Modules::Request {
class RequestControllerModule;
}

namespace Corvane::ViewModel::Modules::Controller {

// The owner of the running item controllers (stations, episodes, local files), which the
// player, the recorder and the downloader share. The constructor only makes the empty list
// and the stream reporter; it subscribes to nothing and sends nothing.
//
// Threading: activate on the UI thread. The list is changed and read under controllerLockObject,
// which is never held across an await or a call into a controller.
class ControllersOperationModule {
public:
    using Controllers = QList<std::shared_ptr<Corvane::Controller::ItemController>>;

    ControllersOperationModule();
    ControllersOperationModule(const ControllersOperationModule&) = delete;
    ControllersOperationModule& operator=(const ControllersOperationModule&) = delete;

    void ActivateModule(Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        NavigationControllerModule& navigationController);

    // A snapshot of the running controllers.
    Controllers ControllersList() const;

    Session::SessionControllerModule* SessionController() const { return sessionController; }
    Request::RequestControllerModule* RequestController() const { return requestController; }
    NavigationControllerModule* NavigationController() const { return navigationController; }

private:
    mutable std::mutex controllerLockObject;
    Session::SessionControllerModule* sessionController = nullptr;
    Request::RequestControllerModule* requestController = nullptr;
    NavigationControllerModule* navigationController = nullptr;
    const std::shared_ptr<const Api::BroadcastStream::StreamRequests> streamRequests;
    Controllers controllers;
};

} // namespace Corvane::ViewModel::Modules::Controller
