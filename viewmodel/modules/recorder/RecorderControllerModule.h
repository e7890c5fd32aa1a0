#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"

#include <QObject>

namespace Corvane::ViewModel::Modules::Recorder {

// The recording of stations: the recorder component and the radio recorder.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class RecorderControllerModule : public QObject {
    Q_OBJECT

public:
    explicit RecorderControllerModule(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    void ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        Controller::ControllersOperationModule& controllersController,
                        FrameNavigatorViewModel& frameNavigator, NavigationControllerModule& navigationController);
};

} // namespace Corvane::ViewModel::Modules::Recorder
