/*
 * Hands the base stream 1024 at construction and forwards the metaint table to the MP3 stream,
 * keeping one copy.
 */
#include "viewmodel/modules/playback/RadioAacStream.h"

#include "viewmodel/modules/playback/RadioMp3Stream.h"

namespace Corvane::ViewModel::Modules::Playback {

RadioAacStream::RadioAacStream() : MediaStream(DEFAULT_1024) {}

int RadioAacStream::CalculateBufferSize(quint32 metaint) { return RadioMp3Stream::CalculateBufferSize(metaint); }

} // namespace Corvane::ViewModel::Modules::Playback
