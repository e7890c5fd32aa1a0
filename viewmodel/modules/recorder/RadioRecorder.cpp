/*
 * Translates the two user actions into commands for the recorder component, which does the work;
 * each call ends when the switch has ended, and a failure passes through to the caller.
 */
#include "viewmodel/modules/recorder/RadioRecorder.h"

#include "viewmodel/modules/recorder/RecorderComponent.h"

namespace Corvane::ViewModel::Modules::Recorder {

RadioRecorder::RadioRecorder(std::shared_ptr<RecorderComponent> recorderComponent)
    : recorderComponent(std::move(recorderComponent))
{
}

QCoro::Task<> RadioRecorder::StartRecordRadio(Station singleStationView, bool apart)
{
    co_await recorderComponent->SwitchTheRecording(Common::RecordingCommand::RECORD, std::move(singleStationView),
                                                   apart);
}

QCoro::Task<> RadioRecorder::StopRecordRadio(Station singleStationView)
{
    // The false only fills the parameter: a stop ignores the mode.
    co_await recorderComponent->SwitchTheRecording(Common::RecordingCommand::STOP, std::move(singleStationView), false);
}

} // namespace Corvane::ViewModel::Modules::Recorder
