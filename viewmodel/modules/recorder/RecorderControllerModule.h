#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"

#include <QObject>

#include <memory>

namespace Corvane::ViewModel::Modules::Recorder {

class RadioRecorder;
class RecorderComponent;

// The recording of stations: the recorder component and the radio recorder, made anew by each
// activation. The constructor subscribes to nothing, starts no timer and sends nothing. UI
// thread only.
class RecorderControllerModule : public QObject {
    Q_OBJECT

public:
    explicit RecorderControllerModule(QObject* parent = nullptr);
    ~RecorderControllerModule() override;

    // Makes the component and the radio recorder on the session, request and controllers
    // modules; the other modules are not needed here.
    void ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        Controller::ControllersOperationModule& controllersController,
                        FrameNavigatorViewModel& frameNavigator, NavigationControllerModule& navigationController);

    // None before the first activation.
    Recorder::RadioRecorder* RadioRecorder() const { return radioRecorder.get(); }

private:
    std::shared_ptr<RecorderComponent> recorderComponent;
    std::unique_ptr<Recorder::RadioRecorder> radioRecorder;
};

} // namespace Corvane::ViewModel::Modules::Recorder
