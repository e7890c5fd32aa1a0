// Feeds arbitrary bytes to the MPEG audio decoder. The frames it lists must be those of a plain
// walk over the piece: the format most headers show, and of its headers only those that a header
// of the format follows at the frame length (or the piece ends first), or that follow a counted
// frame back to back. The figures must agree with the frames, only the given length is read, and a
// second equal piece doubles the frames without moving the figures.
#include "common/shoutcast/Mp3ByteDecoder.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::Common::ShoutCast::Mp3ByteDecoder;
using Corvane::Common::ShoutCast::SMp3Frame;

// Calls abort rather than assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// reports the input as a crash.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Looks through the rows of all versions. A rate of 0 fails even if a row holds it.
bool isTableRate(int rate)
{
    for (const auto& row : Mp3ByteDecoder::SAMPLERATES) {
        if (std::find(std::begin(row), std::end(row), rate) != std::end(row))
            return rate > 0;
    }
    return false;
}

// Recomputes the summary figures from the frame list alone, so it can run after each added piece.
void checkFigures(const Mp3ByteDecoder& decoder)
{
    const QList<SMp3Frame>& frames = decoder.Frames();
    require(decoder.HasFoundFrames() == !frames.isEmpty());
    require(decoder.IsVBR() == (decoder.MinBitrate() != decoder.MaxBitrate()));
    require(decoder.BitRate() == decoder.AvgBitrate() * 1000);
    // Without frames there is no first frame to start the minimum from, so the figures must be 0
    // and the rest is skipped.
    if (frames.isEmpty()) {
        require(decoder.SampleRate() == 0 && decoder.BitRate() == 0 && !decoder.IsStereo());
        require(decoder.MinBitrate() == 0 && decoder.MaxBitrate() == 0);
        return;
    }

    qint64 sum = 0;
    int lowest = frames.first().m_iBitrateKbps;
    int highest = lowest;
    bool stereo = false;
    for (const SMp3Frame& frame : frames) {
        require(frame.m_iBitrateKbps > 0);
        require(isTableRate(frame.m_iSampleRate));
        require(frame.m_uiCntBytes > 0);
        require(frame.m_uiCntSamples == 384 || frame.m_uiCntSamples == 576 || frame.m_uiCntSamples == 1152);
        sum += frame.m_iBitrateKbps;
        lowest = std::min(lowest, frame.m_iBitrateKbps);
        highest = std::max(highest, frame.m_iBitrateKbps);
        stereo = stereo || frame.m_iChannelMode != int(Mp3ByteDecoder::EMp3ChannelMode::CHANNEL_MONO);
    }
    require(decoder.MinBitrate() == lowest && decoder.MaxBitrate() == highest);
    // The average drops its fraction: 128, 160 and 160 sum to 448 and give 149, so BitRate is
    // 149000.
    require(decoder.AvgBitrate() == int(sum / frames.size()));
    // One frame that is not mono is enough to make the whole stereo.
    require(decoder.IsStereo() == stereo);
    require(decoder.SampleRate() == frames.first().m_iSampleRate);
}

// Points into the caller's bytes without owning them, so they must outlive it. The accessors check
// no bounds: a caller must first ensure that at + 4 <= length.
struct Walk {
    const quint8* bytes;
    qint64 length;
    int format = 0;

    bool isSync(qint64 at) const { return bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0; }
    int version(qint64 at) const { return (bytes[at + 1] >> 3) & 3; }
    int layer(qint64 at) const { return (bytes[at + 1] >> 1) & 3; }
    int rateIndex(qint64 at) const { return bytes[at + 2] >> 4; }
    int frequencyIndex(qint64 at) const { return (bytes[at + 2] >> 2) & 3; }
    // Packs channel mode, frequency index, version and layer into eight bits, so the result fits
    // the 256 counters in frames(). Version 3, layer 1 and zeros elsewhere give 3 << 2 | 1 = 13.
    // The bitrate is left out, so frames of varying bitrate share a format.
    int formatOf(qint64 at) const
    {
        return (bytes[at + 3] >> 6) << 6 | frequencyIndex(at) << 4 | version(at) << 2 | layer(at);
    }

    // Must hold before frameLength is called, which divides by the table's frequency.
    bool isHeader(qint64 at) const
    {
        return isSync(at) && version(at) != 1 && layer(at) != 0 && rateIndex(at) != 0 && rateIndex(at) != 15
            && frequencyIndex(at) != 3;
    }

    int kbits(qint64 at) const { return Mp3ByteDecoder::BITRATES[version(at) == 3 ? 0 : 1][layer(at)][rateIndex(at)]; }
    int frequency(qint64 at) const { return Mp3ByteDecoder::SAMPLERATES[version(at)][frequencyIndex(at)]; }

    // Each division truncates before the padding is added: layer 1, version 3, 128 kbit/s at 44100
    // Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding. For layer value 3 the
    // padding counts in units of four bytes, hence the multiplication last.
    int frameLength(qint64 at) const
    {
        const qint64 bps = qint64(kbits(at)) * 1000;
        const int padding = (bytes[at + 2] >> 1) & 1;
        if (layer(at) == 3)
            return int((12 * bps / frequency(at) + padding) * 4);
        if (layer(at) == 1 && version(at) != 3)
            return int(72 * bps / frequency(at) + padding);
        return int(144 * bps / frequency(at) + padding);
    }

    // Needs format to be set. With a 417-byte frame at 0, a length of 420 leaves no room for a
    // next header and the frame is accepted; from 421 on, the bytes at 417 must match. The next
    // header's bitrate index is not looked at.
    bool isFollowed(qint64 at) const
    {
        const qint64 next = at + frameLength(at);
        return next + 4 > length || (isSync(next) && formatOf(next) == format);
    }

    QList<qint64> frames()
    {
        int counts[256] = {};
        for (qint64 at = 0; at + 4 <= length; ++at) {
            if (isHeader(at))
                ++counts[formatOf(at)];
        }
        // A tie goes to the lowest format value. If no header was counted this gives 0, whose
        // layer 0 isHeader refuses, so no frame is listed.
        format = int(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));

        qint64 at = 0;
        if (length >= 3 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
            if (length < 10)
                return {};
            // The size is read in base 128: bytes 0, 0, 2, 1 mean 257, so the walk starts at 267.
            // A start beyond the piece simply skips the loop.
            at = 10 + (((qint64(bytes[6]) * 128 + bytes[7]) * 128 + bytes[8]) * 128 + bytes[9]);
        }
        QList<qint64> starts;
        bool behindFrame = false;
        while (at + 4 <= length) {
            if (isHeader(at) && formatOf(at) == format && (behindFrame || isFollowed(at))) {
                starts.append(at);
                at += frameLength(at);
                behindFrame = true;
            } else {
                ++at;
                // A gap ends the run, so the next header must again prove itself through
                // isFollowed.
                behindFrame = false;
            }
        }
        return starts;
    }
};

void checkWalk(const QByteArray& bytes, qint64 length, const QList<SMp3Frame>& frames)
{
    Walk walk{reinterpret_cast<const quint8*>(bytes.constData()), length};
    const QList<qint64> starts = walk.frames();
    // Equal counts come first, as the loop indexes both lists together.
    require(starts.size() == frames.size());
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qint64 at = starts[i];
        const SMp3Frame& frame = frames[i];
        require(frame.m_iMpegVersion == walk.version(at) && frame.m_iMp3Layer == walk.layer(at));
        require(frame.m_iChannelMode == walk.bytes[at + 3] >> 6);
        require(frame.m_iBitrateKbps == walk.kbits(at) && frame.m_iSampleRate == walk.frequency(at));
        // A last frame cut off by the end of the piece still reports its full computed length.
        require(frame.m_uiCntBytes == walk.frameLength(at));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes pick how much of the rest is left out of the piece's length (none for 0).
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    // The remainder runs from 0 to the full size, so length stays within the bytes, and the + 1
    // avoids dividing by 0 when they are empty. With bytes 1 and 2 and 100 bytes left, 258 % 101 =
    // 56 are left out and length is 44.
    const qint64 length = bytes.size() - (qint64(data[0]) << 8 | data[1]) % (bytes.size() + 1);

    Mp3ByteDecoder decoder;
    decoder.AddFilePiece(bytes, length);
    checkFigures(decoder);
    checkWalk(bytes, length, decoder.Frames());

    // This decoder gets a copy without the tail, so a result that depends on bytes beyond length
    // shows as a difference.
    Mp3ByteDecoder prefix;
    prefix.AddFilePiece(bytes.left(length), length);
    require(prefix.Frames().size() == decoder.Frames().size());
    require(prefix.BitRate() == decoder.BitRate() && prefix.SampleRate() == decoder.SampleRate());

    decoder.AddFilePiece(bytes, length);
    checkFigures(decoder);
    // Compared with prefix, which still holds one piece. Sum and count both double, so even the
    // truncated average stays the same.
    require(decoder.Frames().size() == 2 * prefix.Frames().size());
    require(decoder.AvgBitrate() == prefix.AvgBitrate() && decoder.MinBitrate() == prefix.MinBitrate()
            && decoder.MaxBitrate() == prefix.MaxBitrate() && decoder.IsStereo() == prefix.IsStereo());
    return 0;
}
