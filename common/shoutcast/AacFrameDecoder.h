#pragma once

#include "common/shoutcast/AacpFrame.h"

#include <QByteArray>

#include <optional>

namespace Corvane::Common::ShoutCast {

// Finds the stream parameters of an ADTS (AAC, AAC+) block.
class AacFrameDecoder {
public:
    AacFrameDecoder() = default;

    // The first frame that an equal frame right behind it confirms, with BitRate the average rate of
    // the run of frames of that format from there on. Empty when the block holds no confirmed pair or
    // when a header's successor would lie beyond the block.
    std::optional<AacpFrame> AddFilePiece(const QByteArray& audioData) const;
};

} // namespace Corvane::Common::ShoutCast
