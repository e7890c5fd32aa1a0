#pragma once

#include "viewmodel/modules/playback/MediaStream.h"

namespace Corvane::ViewModel::Modules::Playback {

// A station's ADTS AAC audio (AAC and AAC+) for the player: samples of 1024 bytes whatever the
// metaint, so a sample may span two blocks.
class RadioAacStream : public MediaStream {
public:
    static constexpr int DEFAULT_1024 = 1024;
    static constexpr int DEFAULT_4000 = 4000;
    static constexpr int DEFAULT_4096 = 4096;
    static constexpr quint32 METAINT_4096 = 4096;
    static constexpr quint32 METAINT_8192 = 8192;
    static constexpr quint32 METAINT_16000 = 16000;
    static constexpr quint32 METAINT_16384 = 16384;
    static constexpr quint32 METAINT_32768 = 32768;

    RadioAacStream();

    // The table of the MP3 stream; the AAC stream's samples do not use it.
    static int CalculateBufferSize(quint32 metaint);

protected:
    int SampleSizeFor(quint32) const override { return DEFAULT_1024; }
    Platform::RadioStreamSource::Format SourceFormat() const override
    {
        return Platform::RadioStreamSource::Format::Adts;
    }
};

} // namespace Corvane::ViewModel::Modules::Playback
