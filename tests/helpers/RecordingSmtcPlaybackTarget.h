#pragma once

#include "viewmodel/SmtcPlaybackTarget.h"

#include <QList>

namespace Corvane::Tests {

// A player that records every media button it is handed and answers with a status set by the
// test (Playing unless told otherwise).
class RecordingSmtcPlaybackTarget final : public ViewModel::SmtcPlaybackTarget {
public:
    using Button = Platform::MediaControls::Button;
    using Status = Platform::MediaControls::PlaybackStatus;

    QList<Button> pressed;
    Status status = Status::Playing;

    Status CurrentSmtcStatus() const override { return status; }
    void OnSmtcButtonPressed(Button button) override { pressed << button; }
};

} // namespace Corvane::Tests
