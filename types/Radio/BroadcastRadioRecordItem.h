#pragma once

namespace Corvane::Types::Radio {

// How a station can be recorded, and whether it is.
class BroadcastRadioRecordItem {
public:
    // As one continuous stream.
    bool canRecordContinue = false;
    // Cut into songs.
    bool canRecordApart = false;
    bool isRecording = false;
};

} // namespace Corvane::Types::Radio
