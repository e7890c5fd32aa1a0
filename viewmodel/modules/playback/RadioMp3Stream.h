#pragma once

#include "viewmodel/modules/playback/MediaStream.h"

namespace Corvane::ViewModel::Modules::Playback {

// A station's MP3 audio for the player: samples whose size follows from the metaint, so a
// block holds a whole number of them.
class RadioMp3Stream : public MediaStream {
public:
    static constexpr int DEFAULT_1152 = 1152;
    static constexpr int DEFAULT_1024 = 1024;
    static constexpr int DEFAULT_4000 = 4000;
    static constexpr int DEFAULT_4096 = 4096;
    static constexpr quint32 METAINT_1024 = 1024;
    static constexpr quint32 METAINT_4096 = 4096;
    static constexpr quint32 METAINT_8192 = 8192;
    static constexpr quint32 METAINT_16000 = 16000;
    static constexpr quint32 METAINT_16384 = 16384;
    static constexpr quint32 METAINT_32768 = 32768;

    RadioMp3Stream();

    // 4096 for a metaint of 4096, 8192, 16384 or 32768; 4000 for 16000; the metaint itself
    // otherwise (one sample a block).
    static int CalculateBufferSize(quint32 metaint);

protected:
    int SampleSizeFor(quint32 metaint) const override { return CalculateBufferSize(metaint); }
    Platform::RadioStreamSource::Format SourceFormat() const override
    {
        return Platform::RadioStreamSource::Format::Mp3;
    }
};

} // namespace Corvane::ViewModel::Modules::Playback
