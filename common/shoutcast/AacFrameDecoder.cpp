#include "common/shoutcast/AacFrameDecoder.h"

#include "common/shoutcast/BitTools.h"

namespace Corvane::Common::ShoutCast {

namespace {

bool sameFormat(const AacpFrame& a, const AacpFrame& b)
{
    return a.NumberOfChannels() == b.NumberOfChannels() && a.SamplingRate() == b.SamplingRate();
}

// The header at pos when it is inside the data, valid and long enough to be a frame at all.
std::optional<AacpFrame> frameAt(const QByteArray& data, qsizetype pos)
{
    if (pos + AacpFrame::FrameHeaderSize > data.size())
        return std::nullopt;
    const QByteArray header = data.mid(pos, AacpFrame::FrameHeaderSize);
    if (!AacpFrame::IsValidFrame(header))
        return std::nullopt;
    AacpFrame frame(header);
    // A length shorter than its own header would confirm itself and never move on.
    if (frame.FrameSize() < AacpFrame::FrameHeaderSize)
        return std::nullopt;
    return frame;
}

} // namespace

std::optional<AacpFrame> AacFrameDecoder::AddFilePiece(const QByteArray& audioData) const
{
    if (audioData.isEmpty())
        return std::nullopt;

    for (qsizetype pos = BitTools::FindBitPattern(audioData, AacpFrame::SyncBytes, AacpFrame::SyncBytes, 0);
         pos >= 0;) {
        if (pos + AacpFrame::FrameHeaderSize > audioData.size())
            return std::nullopt;
        if (std::optional<AacpFrame> first = frameAt(audioData, pos)) {
            // A follower past the block's end is no confirmation; a false sync inside the partial
            // first frame often announces one, so the search goes on behind it.
            const std::optional<AacpFrame> second = frameAt(audioData, pos + first->FrameSize());
            if (second && sameFormat(*first, *second)) {
                // The rate of what the stream really carries: every whole frame of this format from here.
                qint64 bytes = 0;
                qint64 frames = 0;
                qsizetype at = pos;
                for (std::optional<AacpFrame> frame = first;
                     frame && sameFormat(*first, *frame) && at + frame->FrameSize() <= audioData.size();
                     frame = frameAt(audioData, at)) {
                    bytes += frame->FrameSize();
                    ++frames;
                    at += frame->FrameSize();
                }
                first->setBitRate(AacpFrame::CalculateBitRate(bytes, frames, first->SamplingRate()));
                return first;
            }
        }
        if (pos + 1 >= audioData.size())
            return std::nullopt;
        pos = BitTools::FindBitPattern(audioData, AacpFrame::SyncBytes, AacpFrame::SyncBytes, int(pos + 1));
    }
    return std::nullopt;
}

} // namespace Corvane::Common::ShoutCast
