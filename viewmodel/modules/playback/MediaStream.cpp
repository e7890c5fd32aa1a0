#include "viewmodel/modules/playback/MediaStream.h"

#include "controller/DataChannel.h"
#include "controller/stream/ReaderModule.h"
#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"

#include <algorithm>

namespace Corvane::ViewModel::Modules::Playback {

namespace {

// The player's share of the stream: half a second of audio, and never less than two blocks,
// so the next block is on its way while one still plays.
qint64 queueBytesFor(quint32 metaint, quint32 bitrate) { return std::max<qint64>(2 * qint64(metaint), bitrate / 16); }

} // namespace

MediaStream::MediaStream(int bufferSize) : int32BufferSize(bufferSize), uint32BufferSize(quint32(bufferSize)) {}

MediaStream::~MediaStream() = default;

bool MediaStream::StartMediaStreamSource(std::shared_ptr<::Corvane::Controller::DataChannel> channel, quint32 metaint,
                                         quint32 bitrate, quint32 samplerate, quint32 channelcount,
                                         std::shared_ptr<::Corvane::Controller::Stream::ReaderModule> reader)
{
    if (!channel || metaint == 0 || channel->ChannelSize() > qint64(metaint))
        return false;
    auto source = Platform::RadioStreamSource::create(SourceFormat(), int(samplerate), int(channelcount),
                                                      queueBytesFor(metaint, bitrate));
    if (!source)
        return false;
    readerModule = std::move(reader);
    metaInt = metaint;
    bitRate = bitrate;
    sampleRate = samplerate;
    channelCount = channelcount;
    int32BufferSize = SampleSizeFor(metaint);
    uint32BufferSize = quint32(int32BufferSize);
    metaintBytes = QByteArray(qsizetype(metaint), '\0');
    cutter.emplace(int32BufferSize);
    playerChannel = std::move(channel);
    MSS = std::move(source);

    const std::weak_ptr<MediaStream> weak = weak_from_this();
    MSS->setClosedHandler([weak] {
        if (const auto self = weak.lock())
            self->MSS_Closed();
    });
    MSS->keepFeederWhilePlaying(shared_from_this());
    filledSubscription = playerChannel->OnChannelIsFilled.subscribe([weak](int number) {
        if (const auto self = weak.lock())
            self->StreamChannel_OnChannelIsFilled(number);
    });
    closedSubscription = playerChannel->OnChannelIsClosed.subscribe([weak](int number) {
        if (const auto self = weak.lock())
            self->StreamChannel_OnChannelIsClosed(number);
    });
    return true;
}

void MediaStream::StreamChannel_OnChannelIsFilled(int number)
{
    if (number != 1)
        return;
    const std::shared_ptr<::Corvane::Controller::DataChannel> channel = playerChannel;
    try {
        std::lock_guard lock(cutMutex);
        channel->GetBytesFromChannel(metaintBytes, false);
        for (const QByteArray& sample : cutter->Cut(metaintBytes))
            MSS->push(sample);
        // The reader goes on once the player has room; until then the block is held here.
        const std::weak_ptr<::Corvane::Controller::DataChannel> weakChannel = channel;
        MSS->whenReady([weakChannel] {
            if (const auto taken = weakChannel.lock())
                taken->NotifyCleared();
        });
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("A station's block did not reach the player"),
                                Platform::exceptionText(std::current_exception()));
        // Done with the block all the same: the reader and a recording of the station go on.
        channel->NotifyCleared();
    }
}

void MediaStream::StreamChannel_OnChannelIsClosed(int number)
{
    if (number != 1)
        return;
    std::lock_guard lock(cutMutex);
    // No byte is lost at the end either: a sample begun in the last block goes out short.
    const QByteArray rest = cutter->TakeRest();
    if (!rest.isEmpty())
        MSS->push(rest);
    MSS->endOfStream();
}

void MediaStream::MSS_Closed()
{
    filledSubscription.reset();
    closedSubscription.reset();
    try {
        playerChannel->StopStreamChannel();
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("The player could not leave its channel"),
                                Platform::exceptionText(std::current_exception()));
    }
}

} // namespace Corvane::ViewModel::Modules::Playback
