#pragma once

#include <QByteArray>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Platform {

// Decodes excerpts held in memory into raw 16-bit little-endian PCM of one rate and channel
// count. MP3 (layer III) and ADTS AAC go through a parser and decoder chain that is built once
// and kept for the next excerpt, and that runs on the calling thread; any other input goes
// through an automatic decoder built for that call. One decode runs at a time; decoders do
// not share anything, so different ones run side by side.
class PcmDecoder {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    PcmDecoder(int sampleRate, int channels);
    ~PcmDecoder();
    PcmDecoder(const PcmDecoder&) = delete;
    PcmDecoder& operator=(const PcmDecoder&) = delete;

    // The samples of encoded, with no header; nothing when it cannot be decoded in time.
    std::optional<QByteArray> decode(const QByteArray& encoded, std::chrono::milliseconds timeout = DefaultTimeout);

    // How the excerpt is decoded: the kind its first frames show.
    enum class Kind { Other, Mp3, Adts };
    // Behind any ID3v2 tags: three chained frames of one kind decide it.
    static Kind sniff(const QByteArray& encoded, qsizetype from = 0);
    // Where the audio behind the ID3v2 tags at the start begins.
    static qsizetype audioStart(const QByteArray& encoded);

private:
    class Chain;

    std::optional<QByteArray> decodeAutomatically(const QByteArray& encoded, std::chrono::milliseconds timeout);

    const int sampleRate;
    const int channels;
    std::mutex busy;
    std::unique_ptr<Chain> mp3;
    std::unique_ptr<Chain> adts;
};

} // namespace Corvane::Platform
