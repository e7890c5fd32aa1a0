/*
 * Runs one radio stream from connect to loss or stop and hands its audio, in blocks of the
 * metadata interval, to a player and a recorder channel. The start connects, reads the interval
 * from the answer header, measures the first block and launches the pump coroutine. The pump reads
 * one block and the tag behind it per round, then waits until the channels in use have emptied
 * theirs, so the consumers pace the socket. The status decides who may act: reading needs STARTED,
 * and a loss counts only for the caller that moves the status to NOTSTARTED. Loss and stop both
 * end the pump and close the channels.
 */
#include "controller/stream/ReaderModule.h"

#include "common/device/TimeUtils.h"
#include "common/shoutcast/AacFrameDecoder.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "common/shoutcast/Mp3ByteDecoder.h"
#include "controller/stream/IcyAnswerHeader.h"
#include "controller/stream/IcyText.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/PoolResume.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/net/TcpStream.h"

#include <cstring>
#include <utility>

namespace Corvane::Controller::Stream {

using Common::MediaStreamType;
using Common::ReaderState;
using Platform::PoolResume;
using Platform::TcpStream;

namespace {

// Cancelled becomes Terminated, the one reason StreamLost ignores, so a read that was cut off on
// purpose is not reported as a loss.
StreamFailure lossOf(TcpStream::Error error)
{
    switch (error) {
    case TcpStream::Error::Closed: return StreamFailure::StreamEnded;
    case TcpStream::Error::Reset: return StreamFailure::StreamReset;
    case TcpStream::Error::TimedOut: return StreamFailure::StreamSilent;
    case TcpStream::Error::Cancelled: return StreamFailure::Terminated;
    default: return StreamFailure::StreamFailed;
    }
}

QString base64Of(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

} // namespace

// Suspends the pump until the next emptied round (or a stop), then continues it on the pool.
class ReaderModule::RoundAwaiter {
public:
    explicit RoundAwaiter(ReaderModule& reader) : m_reader(reader) {}

    // A round completed by consumers that took their blocks inside the pump's own delivery
    // goes on in the same job: the loop iterates, the stack stays as it is.
    bool await_ready() const
    {
        // A stopped pump is sent through await_suspend too, which posts it at once; Pump then sees
        // pumpStopped and leaves its loop.
        std::lock_guard lock(m_reader.roundMutex);
        if (!m_reader.roundReady || m_reader.pumpStopped)
            return false;
        m_reader.roundReady = false;
        return true;
    }

    void await_suspend(std::coroutine_handle<> handle)
    {
        {
            // The round may have completed since await_ready let go of the lock. Without this
            // second look its signal would be missed and the pump would sleep on, since a finished
            // round is announced once.
            std::lock_guard lock(m_reader.roundMutex);
            if (!m_reader.roundReady && !m_reader.pumpStopped) {
                m_reader.pumpWaiting = handle;
                return;
            }
            // The coroutine is already suspended here, so it has to be posted to go on.
            m_reader.roundReady = false;
        }
        PoolResume::post(handle);
    }

    void await_resume() const noexcept {}

private:
    ReaderModule& m_reader;
};

// The methods use shared_from_this and weak_from_this, which work only on a reader owned by a
// shared_ptr; make_shared sees to that.
std::shared_ptr<ReaderModule> ReaderModule::create(QString sessionId, QString corvaneServer, QString streamId,
                                                   QString streamDisplayType,
                                                   std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject,
                                                   std::shared_ptr<IStreamReports> streamRequests, Options options)
{
    return std::make_shared<ReaderModule>(Token(), std::move(sessionId), std::move(corvaneServer), std::move(streamId),
                                          std::move(streamDisplayType), std::move(semaphoreSlimObject),
                                          std::move(streamRequests), options);
}

std::shared_ptr<ReaderModule> ReaderModule::create(QString sessionId, QString corvaneServer, QString streamId,
                                                   QString streamDisplayType,
                                                   std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject,
                                                   std::shared_ptr<IStreamReports> streamRequests)
{
    return create(std::move(sessionId), std::move(corvaneServer), std::move(streamId), std::move(streamDisplayType),
                  std::move(semaphoreSlimObject), std::move(streamRequests), Options());
}

// characteristicBytes gets its full length here because ReadNextDataPack copies into it with
// memcpy, which does not grow it.
ReaderModule::ReaderModule(Token, QString sessionId, QString corvaneServer, QString streamId, QString streamDisplayType,
                           std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject,
                           std::shared_ptr<IStreamReports> streamRequests, Options options)
    : semaphoreSlimObject(std::move(semaphoreSlimObject)), streamRequests(std::move(streamRequests)), options(options),
      connectorModule(std::make_unique<ConnectorModule>(sessionId, corvaneServer, streamId, this->streamRequests,
                                                        options.connector)),
      streamId(std::move(streamId)), streamDisplayType(std::move(streamDisplayType)),
      characteristicBytes(CHARACTERISTIC_SEQUENCE_LENGTH, '\0'), session{std::move(sessionId), std::move(corvaneServer)}
{
}

// A consumer may still hold a channel after the reader is gone, so the handlers are taken off it
// here.
ReaderModule::~ReaderModule()
{
    for (ChannelSlot& slot : channels)
        RemoveEventHandlers(slot);
}

// Copies both texts under one lock, so a session switch cannot leave a caller with the new session
// and the old server.
ReaderModule::Session ReaderModule::CurrentSession() const
{
    std::lock_guard lock(sessionMutex);
    return session;
}

QString ReaderModule::CurrentTitle() const
{
    std::lock_guard lock(titleMutex);
    return currentTitle;
}

// Returns true once the pump is launched; each way to false sets status and failure first. The
// gate is held to the end, so a Destroy that comes meanwhile waits until the start is over.
QCoro::Task<bool> ReaderModule::StartConnectionToTheStation()
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    const std::shared_ptr<ReaderModule> self = shared_from_this();
    try {
        status = ReaderState::STARTING;
        failure = StreamFailure::None;
        connectionResults = co_await connectorModule->Connect();
        // Tested before the result: a connect cut short by a stop also has no usable result and
        // would otherwise be recorded as a connection failure.
        if (terminated) {
            status = ReaderState::TERMINATED;
            failure = StreamFailure::Terminated;
            co_return false;
        }
        if (connectorModule->Status() != Common::ConnectorState::CONNECTED || !connectionResults
            || connectionResults->status != QLatin1String("200")) {
            status = ReaderState::NOTSTARTED;
            // A connector that names no reason still leaves one here, so a failed start does not
            // end with None.
            failure = connectorModule->LastFailure() == StreamFailure::None ? StreamFailure::StreamFailed
                                                                            : connectorModule->LastFailure();
            co_return false;
        }
        const Session current = CurrentSession();
        co_await streamRequests->ConnectionSucceeded(current.corvaneServer, current.sessionId, streamId,
                                                     connectionResults->mirrorUrl, QStringLiteral(""),
                                                     connectionResults->header);
        GetStreamIcyParameters(*connectionResults);
        // GetStreamIcyParameters turns an absent, unreadable or out-of-range interval into 0,
        // which lies below MinMetaint and fails here. Without the interval, audio and tags cannot
        // be told apart in the byte flow.
        if (icyMetaint < IcyAnswerHeader::MinMetaint || icyMetaint > IcyAnswerHeader::MaxMetaint) {
            status = ReaderState::NOTSTARTED;
            failure = StreamFailure::MetaintInvalid;
            co_return false;
        }
        // The buffer's size is the read size: each block read fills it completely, so it must stay
        // exactly one interval long.
        dataBytes = QByteArray(qsizetype(icyMetaint), '\0');
        const std::shared_ptr<TcpStream> stream = connectorModule->StreamReader();
        if (!stream) {
            status = ReaderState::NOTSTARTED;
            failure = StreamFailure::StreamFailed;
            co_return false;
        }
        // The first read blocks, so it runs on the pool; the captured pointers keep reader and
        // stream alive for it.
        const auto firstBlock = [self, stream] { return self->GetStreamSoundParameters(*stream); };
        if (!co_await Platform::runOnPool(firstBlock)) {
            status = ReaderState::NOTSTARTED;
            // GetStreamSoundParameters sets a failure itself when it finds no AAC frame. Only a
            // failed read leaves None, and then the stream's error gives the reason.
            if (failure == StreamFailure::None)
                failure = lossOf(stream->error());
            co_return false;
        }
        // The channels are built only now because their bit rate comes from the first block. The
        // numbers 1 and 2 come back in the cleared and stopped events, where SlotOf maps them to a
        // slot.
        channels[PlayerSlot].channel = std::make_shared<DataChannel>(int(icyMetaint), id3BitRate, 1, false);
        channels[RecorderSlot].channel = std::make_shared<DataChannel>(int(icyMetaint), id3BitRate, 2, false);
        for (ChannelSlot& slot : channels)
            AddEventHandlers(slot);
        {
            std::lock_guard lock(roundMutex);
            for (ChannelSlot& slot : channels)
                slot.fired = false;
            // With roundReady false the pump begins by waiting: the first block for the channels
            // is read once a consumer in use reports its channel cleared.
            roundReady = pumpStopped = false;
        }
        endReported = false;
        {
            std::lock_guard delivery(deliveryMutex);
            channelsClosed = false;
        }
        // Must precede the pump, since ReadNextDataPack ends it on any status but STARTED.
        status = ReaderState::STARTED;
        Platform::fireAndForget(Pump(self), QStringLiteral("Stream pump of ") + streamId);
        co_return true;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Stream start failed"),
                                QStringLiteral("stream ") + streamId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    status = ReaderState::NOTSTARTED;
    if (failure == StreamFailure::None)
        failure = StreamFailure::StreamFailed;
    co_return false;
}

// The type counts only when the server's content type and streamDisplayType agree: "audio/aacp"
// with "AAC" gives AACP, while "audio/mpeg" with "AAC" gives UNKNOWN. UNKNOWN does not fail the
// start; the sound parameters are then simply not measured.
void ReaderModule::GetStreamIcyParameters(const ConnectorModule::ConnectionResult& result)
{
    const QString& header = result.header;
    const IcyAnswerHeader answer(header.toUtf8());
    const IcyAnswerHeader::Metaint metaint = answer.metaint();
    // Zero stands for every unusable interval; the start checks the range afterwards.
    icyMetaint = metaint.state == IcyAnswerHeader::MetaintState::Valid ? metaint.value : 0;
    icyStationName = result.name;
    icyMirrorUrl = result.mirrorUrl;
    const Common::IcyAnalyzer::IcyAnalyzer icy;
    icyStreamType = icy.GetIcyStreamType(header);
    if (streamDisplayType.isEmpty() || icyStreamType.isEmpty()) {
        streamDisplayType = QStringLiteral("");
        icyStreamType = QStringLiteral("");
        streamType = MediaStreamType::UNKNOWN;
    } else if (icyStreamType == QLatin1String("audio/mpeg") && streamDisplayType == QLatin1String("MP3")) {
        streamType = MediaStreamType::MP3;
        streamFileExtensionType = QStringLiteral(".mp3");
    } else if (icyStreamType == QLatin1String("audio/aac") && streamDisplayType == QLatin1String("AAC")) {
        streamType = MediaStreamType::AAC;
        streamFileExtensionType = QStringLiteral(".aac");
    } else if (icyStreamType == QLatin1String("audio/aacp") && streamDisplayType == QLatin1String("AAC")) {
        streamType = MediaStreamType::AACP;
        streamFileExtensionType = QStringLiteral(".aac");
    } else {
        streamType = MediaStreamType::UNKNOWN;
        streamFileExtensionType = QStringLiteral("");
    }
    icyBitRate = icy.GetIcyBitrate(header);
}

// Needs the connection to stand at the first audio byte. It reads one interval and then the tag
// behind it, which leaves the connection at the start of the next block, where the pump takes
// over.
bool ReaderModule::GetStreamSoundParameters(TcpStream& stream)
{
    // The first block only serves these parameters: it is counted but reaches no channel.
    if (!stream.readExactly(dataBytes.data(), dataBytes.size(), options.readTimeout))
        return false;
    // Only audio is counted; the length byte and the tag bytes never enter this sum.
    readBytesFromStream += icyMetaint;
    if (streamType == MediaStreamType::MP3) {
        Common::ShoutCast::Mp3ByteDecoder decoder;
        decoder.AddFilePiece(dataBytes, dataBytes.size());
        // The decoder's average is scaled by 1000, so 128 becomes 128000; the AAC branch takes its
        // frame's bit rate as it is.
        id3BitRate = decoder.AvgBitrate() * 1000;
        id3SampleRate = decoder.SampleRate();
        id3ChannelCount = decoder.IsStereo() ? 2 : 1;
    } else if (streamType == MediaStreamType::AAC || streamType == MediaStreamType::AACP) {
        const auto frame = Common::ShoutCast::AacFrameDecoder().AddFilePiece(dataBytes);
        if (!frame) {
            failure = StreamFailure::StreamFailed;
            return false;
        }
        id3BitRate = frame->BitRate();
        id3SampleRate = frame->SamplingRate();
        id3ChannelCount = frame->NumberOfChannels();
    } else {
        streamType = MediaStreamType::UNKNOWN;
    }
    return CheckForNewTag(stream);
}

// Must be called right after a full block, when the next byte is the tag length. One byte too many
// or too few would make audio pass for a length and shift every later read. False means that a
// read failed, not that there was no tag.
bool ReaderModule::CheckForNewTag(TcpStream& stream)
{
    char length = 0;
    if (!stream.readExactly(&length, 1, options.readTimeout))
        return false;
    // char may be signed: without the cast a length byte of 200 would turn into -56 and give a
    // negative size.
    icyByte = quint8(length);
    icyByteValue = icyByte;
    // A zero length means no new tag, so the current title stays.
    if (icyByteValue == 0)
        return true;
    // The length byte counts units of ICY_BLOCK_SIZE: a 3 announces three such units.
    icyTagSize = icyByteValue * ICY_BLOCK_SIZE;
    QByteArray tagBytes(qsizetype(icyTagSize), '\0');
    if (!stream.readExactly(tagBytes.data(), tagBytes.size(), options.readTimeout))
        return false;
    DecodeTag(tagBytes);
    // Tells the next ReadNextDataPack to report this tag together with the start of its block.
    newTagCame = true;
    return true;
}

void ReaderModule::DecodeTag(const QByteArray& tagBytes)
{
    QString title;
    QByteArray titleBytes;
    try {
        // Latin-1 keeps every byte as one character, so the title's own bytes come back out
        // unchanged: the server gets them as they came, the display reads them in their encoding.
        titleBytes = Common::IcyAnalyzer::IcyAnalyzer().GetIcyTegChangeName(QString::fromLatin1(tagBytes)).toLatin1();
        title = IcyText::decode(titleBytes);
    } catch (...) {
        title = QStringLiteral("");
        titleBytes.clear();
    }
    // Base64 carries the title's bytes to the server unchanged, whatever their encoding.
    base64Tag = base64Of(titleBytes);
    std::lock_guard lock(titleMutex);
    currentTitle = title;
}

// Hands the block to each channel in use while holding deliveryMutex, so CloseChannels waits for a
// running delivery. If a stop has changed the status since the read, the block is dropped and the
// pump waits for StopPump.
void ReaderModule::NotifyChannels()
{
    if (status != ReaderState::STARTED)
        return;
    std::lock_guard delivery(deliveryMutex);
    for (const ChannelSlot& slot : channels) {
        const std::shared_ptr<DataChannel>& channel = slot.channel;
        if (channelsClosed)
            return;
        if (!channel || !channel->InUse())
            continue;
        try {
            channel->SetBytesToChannel(dataBytes, true);
        } catch (...) {
            // A consumer that fails with its block has done with it; the other still gets its own.
            Platform::diagnosticLog(
                QStringLiteral("Stream channel %1 failed with a block").arg(channel->ChannelNumber()),
                Platform::exceptionText(std::current_exception()));
            DataChannel_OnChannelIsCleared(channel->ChannelNumber());
        }
    }
}

// Counts a channel as done and ends the round when no other channel in use is still busy. With
// both in use, the player's report returns early and the recorder's then completes the round; with
// only the player in use, its own report is enough.
void ReaderModule::DataChannel_OnChannelIsCleared(int number)
{
    const auto inUse = [](const ChannelSlot& slot) { return slot.channel && slot.channel->InUse(); };
    std::coroutine_handle<> resume;
    {
        std::lock_guard lock(roundMutex);
        ChannelSlot& own = channels[SlotOf(number)];
        const ChannelSlot& other = channels[SlotOf(number) == PlayerSlot ? RecorderSlot : PlayerSlot];
        own.fired = true;
        if (inUse(other) && !other.fired)
            return;
        for (ChannelSlot& slot : channels)
            slot.fired = false;
        // With no consumer left nothing is read until one starts again.
        if (!inUse(own) && !inUse(other))
            return;
        // Taking the handle out under the lock keeps two reports from resuming the same suspension
        // twice. If the pump is not waiting yet, as when a consumer clears its channel during the
        // delivery, roundReady keeps the signal for the next RoundAwaiter.
        if (pumpWaiting)
            std::swap(resume, pumpWaiting);
        else
            roundReady = true;
    }
    // Never inside the consumer's call (and its channel lock): the pump goes on in its own job.
    if (resume)
        PoolResume::post(resume);
}

void ReaderModule::AddEventHandlers(ChannelSlot& slot)
{
    // A shared pointer here would close a ring of reader, channel and handler, and none of them
    // would ever be freed.
    const std::weak_ptr<ReaderModule> weak = weak_from_this();
    const auto handler = [weak](int number) {
        if (const auto reader = weak.lock())
            reader->DataChannel_OnChannelIsCleared(number);
    };
    // A consumer that leaves counts as having emptied its channel.
    const auto cleared = slot.channel->OnChannelIsCleared.add(handler);
    const auto stopped = slot.channel->OnChannelIsStopped.add(handler);
    std::lock_guard lock(roundMutex);
    slot.clearedToken = cleared;
    slot.stoppedToken = stopped;
}

// Destroy and the destructor both come here; the exchange gives the tokens to the first caller
// only. The removal happens outside roundMutex, which a handler running at that moment needs in
// DataChannel_OnChannelIsCleared.
void ReaderModule::RemoveEventHandlers(ChannelSlot& slot)
{
    if (!slot.channel)
        return;
    unsigned long long cleared = 0;
    unsigned long long stopped = 0;
    {
        std::lock_guard lock(roundMutex);
        cleared = std::exchange(slot.clearedToken, 0);
        stopped = std::exchange(slot.stoppedToken, 0);
    }
    slot.channel->OnChannelIsCleared.remove(cleared);
    slot.channel->OnChannelIsStopped.remove(stopped);
}

ReaderModule::RoundAwaiter ReaderModule::NextRound() { return RoundAwaiter(*this); }

// Ends the pump wherever it is: a waiting one is resumed to see the flag, a busy one meets it at
// its next wait. Left suspended, the coroutine would keep its reader alive through the pointer it
// holds.
void ReaderModule::StopPump()
{
    std::coroutine_handle<> resume;
    {
        std::lock_guard lock(roundMutex);
        pumpStopped = true;
        std::swap(resume, pumpWaiting);
    }
    if (resume)
        PoolResume::post(resume);
}

// The self parameter lives in the coroutine frame, so the reader cannot be destroyed while its
// pump is running or waiting.
QCoro::Task<> ReaderModule::Pump([[maybe_unused]] std::shared_ptr<ReaderModule> self)
{
    for (;;) {
        co_await NextRound();
        {
            std::lock_guard lock(roundMutex);
            if (pumpStopped)
                break;
        }
        if (!co_await ReadNextDataPack())
            break;
    }
}

QCoro::Task<bool> ReaderModule::ReadNextDataPack()
{
    // A session switch takes the same gate, so it falls between two packs and not into the middle
    // of one.
    auto guard = co_await semaphoreSlimObject->lock();
    co_await PoolResume::ensure();
    // The wait for the gate may have been long; a stop or a loss in that time ends the pump here,
    // before it touches the connection.
    if (status != ReaderState::STARTED)
        co_return false;
    const std::shared_ptr<TcpStream> stream = connectorModule->StreamReader();
    if (!stream) {
        co_return false;
    }
    if (!stream->readExactly(dataBytes.data(), dataBytes.size(), options.readTimeout)) {
        StreamLost(lossOf(stream->error()), ReaderState::STARTED);
        co_return false;
    }
    // The tag read behind the previous block takes effect with this one, so this block's first
    // bytes are sent along to mark the place. The byte count is still the one before this block:
    // with an interval of 16000, a tag found behind the third block is reported at 48000.
    if (newTagCame) {
        std::memcpy(characteristicBytes.data(), dataBytes.constData(), CHARACTERISTIC_SEQUENCE_LENGTH);
        // Cleared before CheckForNewTag below, which may set it again for the following block.
        newTagCame = false;
        try {
            const Session current = CurrentSession();
            co_await streamRequests->TagsChanged(current.corvaneServer, current.sessionId, streamId, base64Tag,
                                                 base64Of(characteristicBytes), QStringLiteral("0"),
                                                 QString::number(readBytesFromStream.load()),
                                                 Common::TimeUtils::getCurrentZuluTime());
        } catch (...) {
            // The server's answer paces the stream but is not needed: the block goes on.
            Platform::diagnosticLog(QStringLiteral("TagsChanged failed"),
                                    QStringLiteral("stream ") + streamId + QStringLiteral(": ")
                                        + Platform::exceptionText(std::current_exception()));
        }
        // The server's answer may have resumed this coroutine on another thread, and the tag read
        // below blocks.
        co_await PoolResume::ensure();
    }
    readBytesFromStream += icyMetaint;
    // The tag is read before the block goes out, so the connection already stands at the next
    // block when a consumer clears this one.
    if (!CheckForNewTag(*stream)) {
        StreamLost(lossOf(stream->error()), ReaderState::STARTED);
        co_return false;
    }
    NotifyChannels();
    co_return true;
}

// from is the status the caller believes in. The exchange lets one caller through and none once a
// stop has set STOPPING, so cleanup and event do not run twice for one loss.
void ReaderModule::StreamLost(StreamFailure why, ReaderState from)
{
    // A stop closes the connection under a running read: that is no loss.
    if (why == StreamFailure::Terminated || !status.compare_exchange_strong(from, ReaderState::NOTSTARTED))
        return;
    failure = why;
    // The pump is stopped before the channels close, so a channel that reports back during its
    // close cannot set off another read. The handlers come last and find the channels closed and
    // the failure set.
    StopPump();
    CloseChannels();
    Platform::diagnosticLog(QStringLiteral("Stream lost: ") + streamFailureText(why),
                            QStringLiteral("stream ") + streamId);
    ReportConnectionEnded();
    try {
        OnStreamLost.raise(why);
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("A stream-lost handler failed"),
                                QStringLiteral("stream ") + streamId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
}

void ReaderModule::CloseChannels()
{
    {
        // A block being handed out goes first; none follows the close.
        std::lock_guard delivery(deliveryMutex);
        // The flag lets only the first caller close the channels, be it a loss or a stop. The lock
        // is released before the closes, and each has its own try, so one failing channel does not
        // keep the other open.
        if (std::exchange(channelsClosed, true))
            return;
    }
    for (const ChannelSlot& slot : channels) {
        if (!slot.channel)
            continue;
        try {
            slot.channel->CloseStreamChannel();
        } catch (...) {
            Platform::diagnosticLog(
                QStringLiteral("Stream channel %1 failed at its close").arg(slot.channel->ChannelNumber()),
                Platform::exceptionText(std::current_exception()));
        }
    }
}

void ReaderModule::ReportConnectionEnded()
{
    // A loss followed by a stop comes here twice; the exchange lets one report out per start.
    if (endReported.exchange(true))
        return;
    auto reports = streamRequests;
    const Session current = CurrentSession();
    // The report may outlast the reader, so it captures copies and not this. The lambda itself is
    // handed over instead of its task, because a coroutine lambda's captures live in the lambda
    // object and not in the coroutine frame.
    auto report = [reports, server = current.corvaneServer, session = current.sessionId, id = streamId,
                   url = icyMirrorUrl]() -> QCoro::Task<> {
        co_await reports->ConnectionEnded(server, session, id, url, QStringLiteral(""));
    };
    Platform::fireAndForget(std::move(report), QStringLiteral("ConnectionEnded"));
}

// Moves the running connection to a new session without reconnecting: it holds the read gate,
// counts from zero, calls restart and announces the connection again with the stored header. The
// pump's next read waits at the gate and goes on once STARTED is back.
QCoro::Task<> ReaderModule::SimulateConnectionToTheStation(QString newSessionId, QString newCorvaneServer,
                                                           std::function<void()> restart)
{
    auto guard = co_await semaphoreSlimObject->lock();
    {
        std::lock_guard lock(sessionMutex);
        session = {std::move(newSessionId), std::move(newCorvaneServer)};
    }
    // Lost or stopped meanwhile: there is nothing to announce, and STARTING would stay for ever.
    ReaderState expected = ReaderState::STARTED;
    if (!status.compare_exchange_strong(expected, ReaderState::STARTING))
        co_return;
    try {
        if (!connectionResults || connectionResults->status != QLatin1String("200")) {
            StreamLost(StreamFailure::SessionSwitchFailed, ReaderState::STARTING);
            co_return;
        }
        // A tag still waiting to be reported is dropped with the old count. Later reports count
        // from the switch: with an interval of 16000, a tag behind the second block after it is
        // reported at 32000.
        newTagCame = false;
        readBytesFromStream = 0;
        if (restart)
            restart();
        const Session current = CurrentSession();
        co_await streamRequests->ConnectionSucceeded(current.corvaneServer, current.sessionId, streamId,
                                                     connectionResults->mirrorUrl, QStringLiteral(""),
                                                     connectionResults->header);
        expected = ReaderState::STARTING;
        // Exchanged, not stored: a stop during the await may have set another status, which a
        // plain STARTED would overwrite.
        status.compare_exchange_strong(expected, ReaderState::STARTED);
        co_return;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Stream session switch failed"),
                                QStringLiteral("stream ") + streamId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    // A reader left STARTING reads nothing again: the stream is lost.
    StreamLost(StreamFailure::SessionSwitchFailed, ReaderState::STARTING);
}

// A running start holds the gate that Destroy needs, so the connector is disconnected first;
// otherwise the stop would wait out the connect timeouts.
QCoro::Task<> ReaderModule::StopConnectionToTheStation()
{
    if (status == ReaderState::STARTING) {
        terminated = true;
        // Cuts a running connect or first read short; the start then ends on its own.
        co_await connectorModule->Disconnect();
    }
    co_await Destroy();
}

QCoro::Task<> ReaderModule::Destroy()
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    try {
        // STOPPING comes before the disconnect, so the read that breaks off fails the status
        // exchange in StreamLost and raises no loss. The handlers go before the channels close, so
        // the close starts no new round.
        status = ReaderState::STOPPING;
        co_await connectorModule->Disconnect();
        for (ChannelSlot& slot : channels)
            RemoveEventHandlers(slot);
        StopPump();
        CloseChannels();
        ReportConnectionEnded();
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Stream stop failed"),
                                QStringLiteral("stream ") + streamId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    // Reached after a caught exception as well, so a stop that failed halfway still ends as
    // STOPPED.
    status = ReaderState::STOPPED;
}

} // namespace Corvane::Controller::Stream
