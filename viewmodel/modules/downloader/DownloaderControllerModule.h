#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"

#include <QCoroTask>
#include <QObject>

namespace Corvane::ViewModel::Modules::Downloader {

// The episode downloads: the download history, the downloader component and the episode
// downloader.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class DownloaderControllerModule : public QObject {
    Q_OBJECT

public:
    explicit DownloaderControllerModule(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    QCoro::Task<> ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                                 Request::RequestControllerModule& requestController,
                                 Controller::ControllersOperationModule& controllersController,
                                 FrameNavigatorViewModel& frameNavigator,
                                 NavigationControllerModule& navigationController);
};

} // namespace Corvane::ViewModel::Modules::Downloader
