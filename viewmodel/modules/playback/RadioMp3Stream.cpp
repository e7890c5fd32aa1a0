/*
 * Gives the base stream 1152 at construction and holds the one metaint table.
 */
#include "viewmodel/modules/playback/RadioMp3Stream.h"

namespace Corvane::ViewModel::Modules::Playback {

RadioMp3Stream::RadioMp3Stream() : MediaStream(DEFAULT_1152) {}

int RadioMp3Stream::CalculateBufferSize(quint32 metaint)
{
    // 16000 is no multiple of 4096, so it takes 4000: four samples a block.
    switch (metaint) {
    case METAINT_4096:
    case METAINT_8192:
    case METAINT_16384:
    case METAINT_32768: return DEFAULT_4096;
    case METAINT_16000: return DEFAULT_4000;
    default: return int(metaint);
    }
}

} // namespace Corvane::ViewModel::Modules::Playback
