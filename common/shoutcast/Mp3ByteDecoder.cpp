/*
 * Collects MPEG audio frame headers from pieces of a raw stream and derives bit-rate figures from
 * them. For each piece, a first pass picks the most frequent header format; a second pass walks
 * from frame to frame, accepts headers of that format and records them. The frame list, the
 * statistics and the stereo flag build up over all pieces, while the buffer pointer, the position
 * and the chosen format apply to one piece. Frames are not joined across pieces.
 */
#include "common/shoutcast/Mp3ByteDecoder.h"

#include <array>
#include <cstring>

namespace Corvane::Common::ShoutCast {

namespace {

constexpr int kHeaderSize = 4;
constexpr int kId3HeaderSize = 10;

// Position of the next 0xFF byte in [from, last], or -1; every header starts with one.
qint64 nextSyncByte(const unsigned char* data, qint64 from, qint64 last)
{
    // last is inclusive and negative for a piece shorter than a header; this test keeps a negative
    // length away from memchr.
    if (from > last)
        return -1;
    const void* hit = std::memchr(data + from, 0xFF, size_t(last - from + 1));
    return hit ? static_cast<const unsigned char*>(hit) - data : -1;
}

} // namespace

Mp3ByteDecoder::Mp3ByteDecoder() { Reset(); }

int Mp3ByteDecoder::SampleRate() const
{
    if (framesArray.isEmpty())
        return 0;
    const int rate = framesArray.first().m_iSampleRate;
    return rate > 0 ? rate : 0;
}

void Mp3ByteDecoder::AddFilePiece(const QByteArray& pData, qint64 ulDataLength)
{
    if (ulDataLength <= 0 || pData.isNull() || ulDataLength > pData.size())
        return;

    // Borrowed for this call: the helpers read pData through this pointer, which is cleared before
    // returning so that it cannot outlive the caller's bytes.
    parcedBuffer = reinterpret_cast<const unsigned char*>(pData.constData());
    bufferSize = ulDataLength;
    idexFrameStart = 0;
    behindCountedFrame = false;

    // Must come first: FindNextFrameInBuffer compares its candidates with the format chosen here.
    PreparseStream();
    while (FindNextFrameInBuffer())
        ParseNextFrame();
    ComputeStatistics();

    parcedBuffer = nullptr;
    idexFrameStart = 0;
    bufferSize = 0;
    behindCountedFrame = false;
}

// Refuses, in order, a missing 11-bit sync, the reserved version, the reserved layer, bit-rate
// index 15, sample-rate index 3 and bit-rate index 0 (free format). What passes has a table value
// for both rates, so FrameLength gives it a positive length.
bool Mp3ByteDecoder::IsValidFrame(const unsigned char* header)
{
    const unsigned char b0 = header[0];
    const unsigned char b1 = header[1];
    const unsigned char b2 = header[2];
    if (b0 != 0xFF)
        return false;
    if ((b1 & 0xE0) != 0xE0)
        return false;
    if ((b1 & 0x18) == 0x08)
        return false;
    if ((b1 & 0x06) == 0)
        return false;
    if ((b2 >> 4) == 15)
        return false;
    if ((b2 & 0x0C) == 0x0C)
        return false;
    return (b2 >> 4) != 0;
}

// Packs channel mode (bits 7-6), sample-rate index (5-4), version (3-2) and layer (1-0) into
// 0..255, leaving out bit rate and padding, which may change between frames. FF FB 90 00 gives 13;
// with C0 as the last byte (mono) it gives 205.
int Mp3ByteDecoder::GetFrameTypeComboIdx(const unsigned char* header)
{
    return (header[3] >> 6) << 6 | ((header[2] >> 2) & 3) << 4 | ((header[1] >> 1) & 15);
}

void Mp3ByteDecoder::Reset()
{
    framesArray.clear();
    avgBitrate = 0;
    minBitrate = 0;
    maxBitrate = 0;
    hasStereoFrames = false;
    parcedBuffer = nullptr;
    bufferSize = 0;
    idexFrameStart = 0;
    mostFrequentFrameType = 0;
    countMismatchingValidFrames = 0;
    behindCountedFrame = false;
}

void Mp3ByteDecoder::PreparseStream()
{
    std::array<int, 256> counts{};
    const qint64 last = bufferSize - kHeaderSize;
    // Moves on by one byte, not by a frame length, so chance patterns inside audio data are
    // counted too; the choice relies on real headers outnumbering them.
    for (qint64 i = nextSyncByte(parcedBuffer, 0, last); i >= 0; i = nextSyncByte(parcedBuffer, i + 1, last)) {
        if (IsValidFrame(parcedBuffer + i))
            ++counts[GetFrameTypeComboIdx(parcedBuffer + i)];
    }

    // Type 0 has the reserved layer, so its count stays 0, and a piece without valid headers keeps
    // a type that no valid header matches. On a tie the lower index wins.
    mostFrequentFrameType = 0;
    for (int type = 1; type < int(counts.size()); ++type) {
        if (counts[type] > counts[mostFrequentFrameType])
            mostFrequentFrameType = type;
    }
}

// FF FB 90 is MPEG-1 Layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes
// after truncation, or 418 with the padding bit set (FF FB 92).
int Mp3ByteDecoder::FrameLength(const unsigned char* header)
{
    const int version = (header[1] >> 3) & 3;
    const int layer = (header[1] >> 1) & 3;
    const int bitrateIndex = header[2] >> 4;
    const int sampleRateIndex = (header[2] >> 2) & 3;
    const int padding = (header[2] >> 1) & 1;
    if (version == int(EMpegAudioVersionID::VERSION_BAD) || layer == int(EMp3LayerType::LAYER_BAD))
        return 0;
    const int bitrate = BITRATES[version == int(EMpegAudioVersionID::VERSION_1) ? 0 : 1][layer][bitrateIndex];
    const int sampleRate = SAMPLERATES[version][sampleRateIndex];
    if (bitrate <= 0 || sampleRate <= 0)
        return 0;

    const qint64 bps = qint64(bitrate) * 1000;
    switch (EMp3LayerType(layer)) {
    case EMp3LayerType::LAYER_1: return int((12 * bps / sampleRate + padding) * 4);
    case EMp3LayerType::LAYER_2: return int(144 * bps / sampleRate + padding);
    case EMp3LayerType::LAYER_3:
        if (version == int(EMpegAudioVersionID::VERSION_1))
            return int(144 * bps / sampleRate + padding);
        return int(72 * bps / sampleRate + padding);
    case EMp3LayerType::LAYER_BAD: break;
    }
    return 0;
}

bool Mp3ByteDecoder::IsConfirmedAt(qint64 position) const
{
    const qint64 next = position + FrameLength(parcedBuffer + position);
    // The check below needs four readable bytes at next; without this exception the last frame of
    // a piece would be dropped.
    if (next + kHeaderSize > bufferSize)
        return true;
    // Free-format and forbidden bit rates still mark a frame of the same stream.
    const unsigned char* header = parcedBuffer + next;
    return header[0] == 0xFF && (header[1] & 0xE0) == 0xE0 && GetFrameTypeComboIdx(header) == mostFrequentFrameType;
}

bool Mp3ByteDecoder::FindNextFrameInBuffer()
{
    // Done only at the start of a piece. The size has 7 bits per byte and excludes the tag header:
    // size bytes 0 0 2 1 give 257, so the search starts at 267. A tag longer than the piece puts
    // the start past last, and the scan finds nothing.
    if (idexFrameStart == 0 && bufferSize >= 3 && std::memcmp(parcedBuffer, "ID3", 3) == 0) {
        // A tag header cut short holds no frames behind it.
        if (bufferSize < kId3HeaderSize)
            return false;
        const qint64 tagSize = ((qint64(parcedBuffer[6]) * 128 + parcedBuffer[7]) * 128 + parcedBuffer[8]) * 128
            + parcedBuffer[9];
        idexFrameStart = kId3HeaderSize + tagSize;
    }

    const qint64 last = bufferSize - kHeaderSize;
    // A frame right behind a counted one needs no confirmation of its own.
    if (behindCountedFrame) {
        // Used up at once: if the header here does not fit, the scan starts from the same byte but
        // asks for confirmation.
        behindCountedFrame = false;
        if (idexFrameStart <= last && IsValidFrame(parcedBuffer + idexFrameStart)
            && GetFrameTypeComboIdx(parcedBuffer + idexFrameStart) == mostFrequentFrameType)
            return true;
    }

    for (qint64 i = nextSyncByte(parcedBuffer, idexFrameStart, last); i >= 0;
         i = nextSyncByte(parcedBuffer, i + 1, last)) {
        if (!IsValidFrame(parcedBuffer + i))
            continue;
        if (GetFrameTypeComboIdx(parcedBuffer + i) != mostFrequentFrameType) {
            ++countMismatchingValidFrames;
            continue;
        }
        if (IsConfirmedAt(i)) {
            idexFrameStart = i;
            return true;
        }
    }
    idexFrameStart = bufferSize;
    return false;
}

void Mp3ByteDecoder::ParseNextFrame()
{
    const unsigned char* header = parcedBuffer + idexFrameStart;
    const int version = (header[1] >> 3) & 3;
    const int layer = (header[1] >> 1) & 3;
    const int bitrateIndex = header[2] >> 4;
    const int sampleRateIndex = (header[2] >> 2) & 3;
    const int channelMode = header[3] >> 6;

    if (channelMode != int(EMp3ChannelMode::CHANNEL_MONO))
        hasStereoFrames = true;

    int bitrate = -1;
    if (version != int(EMpegAudioVersionID::VERSION_BAD) && layer != int(EMp3LayerType::LAYER_BAD))
        bitrate = BITRATES[version == int(EMpegAudioVersionID::VERSION_1) ? 0 : 1][layer][bitrateIndex];
    if (bitrate > 0) {
        if (bitrate < minBitrate || minBitrate == 0)
            minBitrate = bitrate;
        if (bitrate > maxBitrate || maxBitrate == 0)
            maxBitrate = bitrate;
    }
    const int sampleRate = SAMPLERATES[version][sampleRateIndex];

    const int length = FrameLength(header);
    int samples = 0;
    if (length > 0) {
        if (layer == int(EMp3LayerType::LAYER_1))
            samples = 384;
        else if (layer == int(EMp3LayerType::LAYER_3) && version != int(EMpegAudioVersionID::VERSION_1))
            samples = 576;
        else
            samples = 1152;
    }

    framesArray.append(SMp3Frame{version, layer, channelMode, bitrate, sampleRate, length, samples});
    // May pass the end of the piece when its last frame is cut; the next search then finds nothing
    // and ends the loop.
    idexFrameStart += length > 0 ? length : kHeaderSize;
    behindCountedFrame = length > 0;
}

void Mp3ByteDecoder::ComputeStatistics()
{
    // Covers the frames of earlier pieces too, and truncates: 128, 160 and 160 give 448 / 3 = 149.
    qint64 sum = 0;
    qint64 count = 0;
    for (const SMp3Frame& frame : framesArray) {
        if (frame.m_iBitrateKbps > 0) {
            sum += frame.m_iBitrateKbps;
            ++count;
        }
    }
    if (count > 0)
        avgBitrate = int(sum / count);
}

} // namespace Corvane::Common::ShoutCast
