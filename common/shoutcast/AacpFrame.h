#pragma once

#include <QByteArray>

#include <array>

namespace Corvane::Common::ShoutCast {

class AacFrameDecoder;

// One parsed ADTS frame header (its fixed and variable part; the payload is never read).
class AacpFrame {
public:
    static constexpr int FrameHeaderSize = 7;
    static inline const QByteArray SyncBytes{"\xFF\xF0", 2};
    static constexpr int syncValue = 4095;
    static constexpr std::array<int, 16> sampleRateTable = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                                            16000, 12000, 11025, 8000,  7350,  0,     0,     -1};
    static constexpr std::array<int, 16> numberOfChannelsTable = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    static constexpr int bitsPerBlock = 6144;
    static constexpr int samplesPerBlock = 1024;

    // Parses a header of at least 6 bytes. BitRate is this frame's own rate (its length over the
    // 1024 samples it carries); the decoder replaces it by the average over the block.
    explicit AacpFrame(const QByteArray& frameHeader);

    int NumberOfChannels() const { return m_numberOfChannels; }
    int BitRate() const { return m_bitRate; }
    int SamplingRate() const { return m_samplingRate; }
    int FrameSize() const { return m_frameSize; }

    static bool IsValidFrame(const QByteArray& frameHeader);

    // Same channel count, sampling rate and bit rate; the frame length is not compared.
    bool Equals(const AacpFrame* other) const;
    int GetHashCode() const;
    friend bool operator==(const AacpFrame& a, const AacpFrame& b) { return a.Equals(&b); }

protected:
    void setNumberOfChannels(int value) { m_numberOfChannels = value; }
    void setBitRate(int value) { m_bitRate = value; }
    void setSamplingRate(int value) { m_samplingRate = value; }
    void setFrameSize(int value) { m_frameSize = value; }

private:
    friend class AacFrameDecoder;

    static int ParseChannel(const QByteArray& frameHeader);
    static int ParseSampleRate(const QByteArray& frameHeader);
    static int ParseFrameSize(const QByteArray& frameHeader);
    // Average bits per second of `frames` frames holding `frameBytes` bytes, headers included.
    static int CalculateBitRate(qint64 frameBytes, qint64 frames, int sampleRate);

    int m_numberOfChannels = 0;
    int m_bitRate = 0;
    int m_samplingRate = 0;
    int m_frameSize = 0;
};

} // namespace Corvane::Common::ShoutCast
