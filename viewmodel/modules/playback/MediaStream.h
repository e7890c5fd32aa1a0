#pragma once

#include "platform/core/EventSubscription.h"
#include "platform/media/RadioStreamSource.h"
#include "viewmodel/modules/playback/SampleCutter.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Controller {
class DataChannel;
}
namespace Corvane::Controller::Stream {
class ReaderModule;
}

namespace Corvane::ViewModel::Modules::Playback {

// A station's audio for the player: the blocks of the reader's player channel, cut into
// samples and pushed into a radio source that the player opens (MediaSource).
//
// Each block is taken when the channel reports it filled; the channel is told it is empty
// (and the reader reads on) once the source's queue has room, so a player that is behind holds
// the reader up without anything waiting. The times of the samples come from the player's
// parser, from the frames themselves. When the reader leaves, the source ends its stream; when
// the player is done with the source (closed), the stream leaves the channel
// (StopStreamChannel), so a recording of the same station is fed on without the player.
//
// Threading: made with the factory and held by shared_ptr; the source keeps its stream alive
// while a player has it. The channel's handlers run on the reader's threads, the close on the
// player's thread.
class MediaStream : public std::enable_shared_from_this<MediaStream> {
public:
    virtual ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    std::shared_ptr<Platform::RadioStreamSource> MediaSource() const { return MSS; }

    // Sets the stream up on the reader's player channel and makes its source. False, with no
    // source, for a channel missing or shorter than the metaint, or a sample rate or channel
    // count of 0 (nothing the parser could be told).
    bool StartMediaStreamSource(std::shared_ptr<::Corvane::Controller::DataChannel> playerChannel, quint32 metaint,
                                quint32 bitrate, quint32 samplerate, quint32 channelcount,
                                std::shared_ptr<::Corvane::Controller::Stream::ReaderModule> readerModule);

    int Int32BufferSize() const { return int32BufferSize; }
    quint32 Uint32BufferSize() const { return uint32BufferSize; }
    quint32 BitRate() const { return bitRate; }
    quint32 SampleRate() const { return sampleRate; }
    quint32 ChannelCount() const { return channelCount; }
    quint32 MetaInt() const { return metaInt; }

protected:
    explicit MediaStream(int bufferSize);

    // The sample size for the stream's metaint.
    virtual int SampleSizeFor(quint32 metaint) const = 0;
    virtual Platform::RadioStreamSource::Format SourceFormat() const = 0;

    std::shared_ptr<Platform::RadioStreamSource> MSS;

private:
    void StreamChannel_OnChannelIsFilled(int number);
    void StreamChannel_OnChannelIsClosed(int number);
    void MSS_Closed();

    // Between the reader's threads: its filled handler and its close.
    std::mutex cutMutex;
    std::shared_ptr<::Corvane::Controller::Stream::ReaderModule> readerModule;
    std::shared_ptr<::Corvane::Controller::DataChannel> playerChannel;
    QByteArray metaintBytes;
    std::optional<SampleCutter> cutter;
    int int32BufferSize;
    quint32 uint32BufferSize;
    quint32 bitRate = 0;
    quint32 sampleRate = 0;
    quint32 channelCount = 0;
    quint32 metaInt = 0;
    Platform::EventSubscription filledSubscription;
    Platform::EventSubscription closedSubscription;
};

} // namespace Corvane::ViewModel::Modules::Playback
