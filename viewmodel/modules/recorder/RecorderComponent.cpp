/*
 * Starts, changes and stops the recording of a station. Each switch waits for a gate, finds the
 * station's stream controller, and then sets the recorder's mode or stops the controller. A
 * controller may serve playback and recording at once, so its two flags decide whether ending a
 * recording may also end the stream. A switch that went through starts a background task that
 * reports the recorded stations and sends the notices.
 */
#include "viewmodel/modules/recorder/RecorderComponent.h"

#include "common/log/ImprovedLogger.h"
#include "controller/ControllerStatusUpdater.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/PoolResume.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

namespace Corvane::ViewModel::Modules::Recorder {

using Common::ControllerType;
using Common::RecordingCommand;
using Common::ShadowRecorderState;
using Corvane::Controller::ControllerStatusUpdater;
using Corvane::Controller::Stream::StreamController;

// Static, so a component made by a later activation shares the gate with the one it replaces,
// whose switch may still be running.
Platform::AsyncGate RecorderComponent::semaphoreSlimObject;

namespace {

QString streamUidOf(const RecorderComponent::Station& station)
{
    // A null at any level gives an empty uid instead of a crash.
    return station && station->data && station->data->stream ? station->data->stream->streamUID : QString();
}

} // namespace

RecorderComponent::RecorderComponent(Session::SessionControllerModule& sessionController,
                                     Request::RequestControllerModule& requestController,
                                     Controller::ControllersOperationModule& controllersModule)
    : sessionController(sessionController), requestController(requestController), controllersModule(controllersModule)
{
}

QCoro::Task<> RecorderComponent::SwitchTheRecording(RecordingCommand recordingCommand, Station singleStationView,
                                                    bool apart)
{
    // The owner may drop its pointer while this coroutine is suspended; this copy keeps the
    // members valid until the end.
    const auto self = shared_from_this();
    // Held until the coroutine ends, by return or by exception, so the whole switch, awaits
    // included, is over before the next one begins.
    const auto slot = co_await semaphoreSlimObject.lock();
    switch (recordingCommand) {
    case RecordingCommand::RECORD: co_await Record(std::move(singleStationView), apart); break;
    case RecordingCommand::STOP: co_await Stop(std::move(singleStationView)); break;
    default: break;
    }
}

QCoro::Task<> RecorderComponent::Record(Station singleStationView, bool apart)
{
    const QString uid = streamUidOf(singleStationView);
    // A station that records already keeps its connection and only changes its mode.
    std::shared_ptr<StreamController> controller = controllersModule.GetRecordingStreamController(uid);
    // Marks a controller acquired by this call. Only that one is given back on failure; a station
    // that was recording before must not be stopped because a mode change failed.
    const bool taken = !controller;
    if (taken)
        controller = co_await controllersModule.GetStreamControllerForUsing(singleStationView, false, nullptr);
    if (!controller)
        co_return;
    const auto recorder = controller->Recorder();
    if (!recorder) {
        Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(
            QStringLiteral("Record : the station cannot be recorded : ") + controller->RecordingRefusal(), uid));
        if (taken)
            co_await GiveBack(controller);
        co_return;
    }
    // C++ allows no co_await inside a catch handler, so the exception is kept, the controller is
    // given back after the handler, and the exception is then rethrown to the caller.
    std::exception_ptr failure;
    try {
        co_await recorder->ManageRecording(apart ? ShadowRecorderState::RECORDANDCUT_WAIT
                                                 : ShadowRecorderState::CONTINUERECORDING_WAIT);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (taken)
            co_await GiveBack(controller);
        std::rethrow_exception(failure);
    }
    // Reached only when the mode change went through, so a refused or failed start sends neither
    // report nor refresh.
    controller->setIsRecordingController(true);
    UpdateRecordingStateInDifferentThread(false);
}

QCoro::Task<> RecorderComponent::GiveBack(std::shared_ptr<StreamController> controller)
{
    // The recording flag drops in either case, but the stream ends only without playback. If a
    // playing station refuses to record, the listener keeps hearing it.
    controller->setIsRecordingController(false);
    if (!controller->IsPlayingController())
        co_await controller->StopControllerAsync();
}

QCoro::Task<> RecorderComponent::Stop(Station singleStationView)
{
    const QString uid = streamUidOf(singleStationView);
    // The controller that records; never the one that only plays while another records.
    std::shared_ptr<StreamController> controller = controllersModule.GetRecordingStreamController(uid);
    // The fallback looks the controller up by its id. The cast gives null for a controller of
    // another kind, and the stop then ends without a report.
    if (!controller)
        controller = std::dynamic_pointer_cast<StreamController>(controllersModule.GetControllerByControllerId(uid));
    if (!controller)
        co_return;
    controller->setIsRecordingController(false);
    // Without playback the whole controller stops; with it, only the recorder goes idle and the
    // stream runs on.
    if (!controller->IsPlayingController()) {
        co_await controller->StopControllerAsync();
    } else if (const auto recorder = controller->Recorder()) {
        co_await recorder->ManageRecording(ShadowRecorderState::IDLINGRECORDING);
    }
    UpdateRecordingStateInDifferentThread(true);
}

void RecorderComponent::UpdateRecordingStateInDifferentThread(bool notifyAboutNewFileCreated)
{
    // The modules live for the process; the component may be replaced by a later activation.
    Controller::ControllersOperationModule* controllers = &controllersModule;
    Session::SessionControllerModule* session = &sessionController;
    Request::RequestControllerModule* request = &requestController;
    // The caller does not wait, so the gate may be free again before the task runs. The ids are
    // read inside the task and may already show a later switch.
    Platform::fireAndForget(
        [controllers, session, request, notifyAboutNewFileCreated]() -> QCoro::Task<> {
            // Moves to the pool first, so that the reports and notices do not run on the UI
            // thread.
            co_await Platform::PoolResume::ensure();
            // The reports are awaited before the notices; if they throw, no notice is sent.
            co_await Controller::ControllersOperationModule::SendRecordingReports(
                controllers->GetCurrentRecordingControllersId(), *session, *request);
            auto& hub = ControllerStatusUpdater::Instance();
            if (notifyAboutNewFileCreated)
                hub.NotifyAboutNewFileCreated(ControllerType::RADIO, true);
            hub.NotifyAboutRefreshNeeded(ControllerType::RADIO);
        },
        QStringLiteral("UpdateRecordingStateInDifferentThread"));
}

} // namespace Corvane::ViewModel::Modules::Recorder
