/*
 * Cuts the channel count, sampling rate and frame length out of an ADTS header and works out a bit
 * rate from them. The constructor takes table values without checking them, so call IsValidFrame
 * first, as the frame decoder does.
 */
#include "common/shoutcast/AacpFrame.h"

#include "common/shoutcast/BitTools.h"

#include <stdexcept>

namespace Corvane::Common::ShoutCast {

AacpFrame::AacpFrame(const QByteArray& frameHeader)
{
    setNumberOfChannels(ParseChannel(frameHeader));
    setSamplingRate(ParseSampleRate(frameHeader));
    setFrameSize(ParseFrameSize(frameHeader));
    // Has to come last, because it reads the frame size and sampling rate set above.
    setBitRate(CalculateBitRate(FrameSize(), 1, SamplingRate()));
}

bool AacpFrame::IsValidFrame(const QByteArray& frameHeader)
{
    if (frameHeader.isNull())
        throw std::invalid_argument("frameHeader must not be null");
    if (BitTools::MaskBits(frameHeader, 0, 12) != syncValue)
        return false;
    if (sampleRateTable[BitTools::MaskBits(frameHeader, 18, 4)] == -1)
        return false;
    return ParseChannel(frameHeader) != -1;
}

bool AacpFrame::Equals(const AacpFrame* other) const
{
    return other && other->NumberOfChannels() == NumberOfChannels() && other->SamplingRate() == SamplingRate()
        && other->BitRate() == BitRate();
}

int AacpFrame::GetHashCode() const
{
    // Uses the same three fields as Equals, so equal frames hash alike. Unsigned arithmetic lets
    // the products wrap without undefined behaviour.
    quint32 hash = quint32(NumberOfChannels()) + 289u;
    hash = hash * 17u + quint32(SamplingRate());
    hash = hash * 17u + quint32(BitRate());
    return int(hash);
}

int AacpFrame::ParseChannel(const QByteArray& frameHeader)
{
    // Configuration 0 gives -1, which IsValidFrame rejects; 7 stands for 8 channels.
    const int configuration = BitTools::MaskBits(frameHeader, 23, 3);
    return configuration == 0 ? -1 : numberOfChannelsTable[configuration];
}

int AacpFrame::ParseSampleRate(const QByteArray& frameHeader)
{
    return sampleRateTable[BitTools::MaskBits(frameHeader, 18, 4)];
}

// Bits 30 to 42 span bytes 3 to 5, so six bytes are needed. The largest length is 8191.
int AacpFrame::ParseFrameSize(const QByteArray& frameHeader) { return BitTools::MaskBits(frameHeader, 30, 13); }

int AacpFrame::CalculateBitRate(qint64 frameBytes, qint64 frames, int sampleRate)
{
    if (frames <= 0 || sampleRate <= 0)
        return 0;
    // One frame of 372 bytes at 44100 Hz gives 372 * 8 * 44100 / 1024 = 128165, rounded down. The
    // product is built in 64 bits because long runs would overflow an int.
    return int(frameBytes * BitTools::ByteSize * sampleRate / (qint64(samplesPerBlock) * frames));
}

} // namespace Corvane::Common::ShoutCast
