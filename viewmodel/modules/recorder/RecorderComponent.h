#pragma once

#include "common/RequestKinds.h"
#include "platform/async/AsyncGate.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/modules/ModuleDeclarations.h"

#include <QCoroTask>

#include <memory>

namespace Corvane::Controller::Stream {
class StreamController;
}

namespace Corvane::ViewModel::Modules::Recorder {

// Switches the recording of stations, one switch at a time in the whole process: takes the
// station's stream controller from the controllers module (the one that plays it, when there is
// one, so a recording never opens a second connection), puts its recorder into the mode asked
// for, and reports the whole set of recorded stations to the server from a pool task. A station
// that records already only changes its mode; a stop takes the controller that records.
//
// Threading: switches are called on the UI thread; hold the component in a shared_ptr (a switch
// keeps it alive while it runs).
class RecorderComponent : public std::enable_shared_from_this<RecorderComponent> {
public:
    using Station = std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>;

    RecorderComponent(Session::SessionControllerModule& sessionController,
                      Request::RequestControllerModule& requestController,
                      Controller::ControllersOperationModule& controllersModule);

    // RECORD (apart: cut into songs, else one continuous recording) or STOP; other commands do
    // nothing. A failure reaches the caller.
    QCoro::Task<> SwitchTheRecording(Common::RecordingCommand recordingCommand, Station singleStationView, bool apart);

private:
    QCoro::Task<> Record(Station singleStationView, bool apart);
    QCoro::Task<> Stop(Station singleStationView);
    // A controller taken for a recording that did not come about: its use goes back, and it
    // stops unless it plays.
    static QCoro::Task<> GiveBack(std::shared_ptr<Corvane::Controller::Stream::StreamController> controller);
    // The two reports of the recorded stations, then the notices: a new file (stop only) and a
    // refresh. Runs on the pool; nobody waits for it, a failure is logged.
    void UpdateRecordingStateInDifferentThread(bool notifyAboutNewFileCreated);

    static Platform::AsyncGate semaphoreSlimObject;
    Session::SessionControllerModule& sessionController;
    Request::RequestControllerModule& requestController;
    Controller::ControllersOperationModule& controllersModule;
};

} // namespace Corvane::ViewModel::Modules::Recorder
