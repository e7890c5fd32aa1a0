#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace Corvane::Platform {

// What a transcode writes. A rate or channel count of 0 keeps the source's.
struct AudioProfile {
    enum class Container { Wav, Mp3, Wma };
    Container container = Container::Wav;
    int channels = 0;
    int bitsPerSample = 16;
    int bitrate = 0;
    int sampleRate = 0;
};

// Decodes audio with the platform's media pipeline. Every call blocks until the pipeline has
// finished and may run on any thread; calls on different threads run side by side.
class AudioTranscoder {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    // Only WAV can be written: 16-bit little-endian PCM behind a 44-byte header when the
    // profile fixes at most two channels.
    static bool canWrite(const AudioProfile& profile);

    // Decodes source and writes it to destination in the profile's format. False when the
    // source cannot be decoded, the profile cannot be written, or the time runs out; what
    // was written then stays for the caller to remove.
    static bool transcodeFile(const QString& source, const QString& destination, const AudioProfile& profile,
                              std::chrono::milliseconds timeout = DefaultTimeout);

    // Decodes encoded audio held in memory into raw 16-bit little-endian PCM with no header;
    // nothing when it cannot be decoded in time. The same samples as a file of the same audio
    // gives. Builds its decoder for this one call; a PcmDecoder keeps one for many.
    static std::optional<QByteArray> decodeToPcm(const QByteArray& encoded, int sampleRate, int channels,
                                                 std::chrono::milliseconds timeout = DefaultTimeout);
};

} // namespace Corvane::Platform
