#pragma once

namespace Corvane::Common::ShoutCast {

// One parsed MPEG audio frame header; the three header fields hold the raw 2-bit values.
struct SMp3Frame {
    int m_iMpegVersion = 0;
    int m_iMp3Layer = 0;
    int m_iChannelMode = 0;
    int m_iBitrateKbps = 0;
    int m_iSampleRate = 0;
    int m_uiCntBytes = 0;
    int m_uiCntSamples = 0;
};

} // namespace Corvane::Common::ShoutCast
