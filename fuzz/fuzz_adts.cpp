// Feeds arbitrary bytes to the ADTS decoder and checks it against a plain scan of every byte
// offset: the answer is the first header that a header of the same format confirms at its frame
// length, with the average rate of the whole frames of that format from there on; a block with no
// such pair gives nothing.
#include "common/shoutcast/AacFrameDecoder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using Corvane::Common::ShoutCast::AacFrameDecoder;
using Corvane::Common::ShoutCast::AacpFrame;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Header {
    int channels;
    int sampleRate;
    int length;
};

constexpr int SampleRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                 16000, 12000, 11025, 8000,  7350,  0,     0,     -1};
constexpr int Channels[8] = {0, 1, 2, 3, 4, 5, 6, 8};

// A header that can be a frame: syncword, a sampling rate that is not forbidden, a channel
// configuration, a length that holds at least the header itself.
std::optional<Header> headerAt(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 7 > data.size())
        return std::nullopt;
    const auto byte = [&](qsizetype i) { return int(quint8(data[at + i])); };
    if (byte(0) != 0xFF || (byte(1) & 0xF0) != 0xF0)
        return std::nullopt;
    const int rateIndex = (byte(2) >> 2) & 0xF;
    const int configuration = (byte(2) & 1) << 2 | byte(3) >> 6;
    const int length = (byte(3) & 3) << 11 | byte(4) << 3 | byte(5) >> 5;
    if (SampleRates[rateIndex] < 0 || configuration == 0 || length < 7)
        return std::nullopt;
    return Header{Channels[configuration], SampleRates[rateIndex], length};
}

bool sameFormat(const Header& a, const Header& b) { return a.channels == b.channels && a.sampleRate == b.sampleRate; }

struct Expected {
    Header first;
    int bitRate;
};

std::optional<Expected> plainScan(const QByteArray& data)
{
    for (qsizetype at = 0; at < data.size(); ++at) {
        const std::optional<Header> first = headerAt(data, at);
        if (!first)
            continue;
        const std::optional<Header> second = headerAt(data, at + first->length);
        if (!second || !sameFormat(*first, *second))
            continue;
        qint64 bytes = 0;
        qint64 frames = 0;
        for (qsizetype run = at;;) {
            const std::optional<Header> frame = headerAt(data, run);
            if (!frame || !sameFormat(*first, *frame) || run + frame->length > data.size())
                break;
            bytes += frame->length;
            ++frames;
            run += frame->length;
        }
        const int bitRate = first->sampleRate > 0 ? int(bytes * 8 * first->sampleRate / (1024 * frames)) : 0;
        return Expected{*first, bitRate};
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<AacpFrame> found = AacFrameDecoder().AddFilePiece(block);
    const std::optional<Expected> expected = plainScan(block);
    require(found.has_value() == expected.has_value());
    if (!found)
        return 0;
    require(found->NumberOfChannels() == expected->first.channels);
    require(found->SamplingRate() == expected->first.sampleRate);
    require(found->FrameSize() == expected->first.length);
    require(found->BitRate() == expected->bitRate);
    return 0;
}
