#include "viewmodel/modules/downloader/DownloaderControllerModule.h"

namespace Corvane::ViewModel::Modules::Downloader {

DownloaderControllerModule::DownloaderControllerModule(QObject* parent) : QObject(parent) {}

QCoro::Task<> DownloaderControllerModule::ActivateModule(ActivePageModel&, Session::SessionControllerModule&,
                                                         Request::RequestControllerModule&,
                                                         Controller::ControllersOperationModule&,
                                                         FrameNavigatorViewModel&, NavigationControllerModule&)
{
    co_return;
}

} // namespace Corvane::ViewModel::Modules::Downloader
