#pragma once

#include "common/shoutcast/SMp3Frame.h"

#include <QByteArray>
#include <QList>

namespace Corvane::Common::ShoutCast {

// Estimates bit rate, sample rate and channel count of an MPEG audio stream from raw stream
// bytes by finding and parsing frame headers; it never decodes audio.
class Mp3ByteDecoder {
public:
    enum class EMpegAudioVersionID { VERSION_25 = 0, VERSION_BAD = 1, VERSION_2 = 2, VERSION_1 = 3 };
    enum class EMp3LayerType { LAYER_BAD = 0, LAYER_3 = 1, LAYER_2 = 2, LAYER_1 = 3 };
    enum class EMp3ChannelMode {
        CHANNEL_STEREO = 0,
        CHANNEL_JOINT_STEREO = 1,
        CHANNEL_DUAL_CHANNEL = 2,
        CHANNEL_MONO = 3
    };

    // kbit/s by [version row (0 MPEG-1, 1 MPEG-2/2.5)][layer field][bit-rate index].
    static constexpr int BITRATES[2][4][16] = {
        {
            {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
            {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
            {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
        },
        {
            {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
        },
    };

    // Hz by [version field][sample-rate index].
    static constexpr int SAMPLERATES[4][4] = {
        {11025, 12000, 8000, -1},
        {-1, -1, -1, -1},
        {22050, 24000, 16000, -1},
        {44100, 48000, 32000, -1},
    };

    Mp3ByteDecoder();

    // Parses the first ulDataLength bytes of pData and adds the frames found to the statistics.
    // A header counts only when a header of the same format follows at its frame length (or the
    // piece ends before one could), and so do the frames that follow a counted one back to back:
    // sync patterns in junk or inside frame data do not count.
    // A null array, a length of 0 or less, or one beyond the array adds nothing.
    void AddFilePiece(const QByteArray& pData, qint64 ulDataLength);

    int AvgBitrate() const { return avgBitrate; }
    int MinBitrate() const { return minBitrate; }
    int MaxBitrate() const { return maxBitrate; }
    bool IsVBR() const { return minBitrate != maxBitrate; }
    bool IsStereo() const { return hasStereoFrames; }
    bool HasFoundFrames() const { return !framesArray.isEmpty(); }
    int SampleRate() const;
    int BitRate() const { return avgBitrate * 1000; }

    // Every frame accepted since construction, in stream order.
    const QList<SMp3Frame>& Frames() const { return framesArray; }

private:
    static bool IsValidFrame(const unsigned char* header);
    static int GetFrameTypeComboIdx(const unsigned char* header);
    // Frame length in bytes; 0 when the bit rate or the sample rate has no table value.
    static int FrameLength(const unsigned char* header);
    bool IsConfirmedAt(qint64 position) const;
    void Reset();
    void PreparseStream();
    bool FindNextFrameInBuffer();
    void ParseNextFrame();
    void ComputeStatistics();

    QList<SMp3Frame> framesArray;
    int avgBitrate = 0;
    int minBitrate = 0;
    int maxBitrate = 0;
    bool hasStereoFrames = false;
    const unsigned char* parcedBuffer = nullptr;
    qint64 bufferSize = 0;
    qint64 idexFrameStart = 0;
    int mostFrequentFrameType = 0;
    int countMismatchingValidFrames = 0;
    // idexFrameStart is right behind a counted frame.
    bool behindCountedFrame = false;
};

} // namespace Corvane::Common::ShoutCast
