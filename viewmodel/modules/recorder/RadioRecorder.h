#pragma once

#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QCoroTask>

#include <memory>

namespace Corvane::ViewModel::Modules::Recorder {

class RecorderComponent;

// What the single-station page and the context menus call to record a station and to stop it.
// UI thread only.
class RadioRecorder {
public:
    using Station = std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>;

    explicit RadioRecorder(std::shared_ptr<RecorderComponent> recorderComponent);

    // apart: cut into songs; else one continuous recording.
    QCoro::Task<> StartRecordRadio(Station singleStationView, bool apart);
    QCoro::Task<> StopRecordRadio(Station singleStationView);

private:
    const std::shared_ptr<RecorderComponent> recorderComponent;
};

} // namespace Corvane::ViewModel::Modules::Recorder
