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
    // the run of whole frames of that format from there on. A header whose successor would lie beyond
    // the block confirms nothing and is passed over, so a block holding two whole frames always gives
    // its format. Empty when the block holds no confirmed pair.
    std::optional<AacpFrame> AddFilePiece(const QByteArray& audioData) const;
};

} // namespace Corvane::Common::ShoutCast
