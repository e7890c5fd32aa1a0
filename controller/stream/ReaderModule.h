#pragma once

#include "common/ComponentStates.h"
#include "common/ItemKinds.h"
#include "controller/DataChannel.h"
#include "controller/stream/ConnectorModule.h"
#include "controller/stream/IStreamReports.h"
#include "controller/stream/StreamFailure.h"
#include "platform/async/AsyncGate.h"
#include "platform/core/Event.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Platform {
class TcpStream;
}

namespace Corvane::Controller::Stream {

// Reads one ICY radio stream for one stream controller: connects through its connector, reports
// the connection, works out the stream's type and sound parameters from the answer header and
// the first block, then hands block after block to the player channel (1) and the recorder
// channel (2) and reports every title that arrives in the metadata.
//
// The stream is pumped by one coroutine per reader that runs on pool threads: it reads the
// next block once every channel in use has been emptied (or its consumer has left), so neither
// the stack nor the consumers' locks grow with the number of blocks. A stream that ends, is
// reset or stays silent for the read time-out, and a session switch that fails, end the reader
// as NOTSTARTED: the end is reported and OnStreamLost raised.
//
// Threading: made with create() and held by shared_ptr (the pump keeps it alive while it runs).
// Start, stop and the session switch from any thread; channels are fed from pool threads.
class ReaderModule : public std::enable_shared_from_this<ReaderModule> {
    struct Token {};

public:
    static constexpr int ICY_BLOCK_SIZE = 16;
    static constexpr int CHARACTERISTIC_SEQUENCE_LENGTH = 64;

    struct Options {
        ConnectorModule::Timeouts connector;
        // A stream that sends no byte for this long is dead.
        std::chrono::milliseconds readTimeout{15000};
    };

    static std::shared_ptr<ReaderModule> create(QString sessionId, QString corvaneServer, QString streamId,
                                                QString streamDisplayType,
                                                std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject,
                                                std::shared_ptr<IStreamReports> streamRequests, Options options);
    static std::shared_ptr<ReaderModule> create(QString sessionId, QString corvaneServer, QString streamId,
                                                QString streamDisplayType,
                                                std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject,
                                                std::shared_ptr<IStreamReports> streamRequests);
    ReaderModule(Token, QString sessionId, QString corvaneServer, QString streamId, QString streamDisplayType,
                 std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject,
                 std::shared_ptr<IStreamReports> streamRequests, Options options);
    ~ReaderModule();
    ReaderModule(const ReaderModule&) = delete;
    ReaderModule& operator=(const ReaderModule&) = delete;

    // Raised once when a started stream is lost, inside the reading gate, on the thread of the
    // reading step (a pool thread) or of the failed switch; a handler must not wait for that gate.
    Platform::Event<StreamFailure> OnStreamLost;

    QCoro::Task<bool> StartConnectionToTheStation();
    // Announces the standing connection again under a new session, which takes effect inside
    // the reading gate, between two reading steps; restart runs there too, as the byte count
    // restarts at 0, so what it resets lines up with the new count. A reader that is no longer
    // STARTED only takes the new session over; a switch that fails ends the stream as lost.
    QCoro::Task<> SimulateConnectionToTheStation(QString sessionId, QString corvaneServer,
                                                 std::function<void()> restart = nullptr);
    QCoro::Task<> StopConnectionToTheStation();

    Common::ReaderState Status() const { return status; }
    // Why the start failed or the stream was lost; None while all is well.
    StreamFailure Failure() const { return failure; }
    std::shared_ptr<DataChannel> PlayerChannel() const { return channels[PlayerSlot].channel; }
    std::shared_ptr<DataChannel> RecorderChannel() const { return channels[RecorderSlot].channel; }
    quint32 IcyMetaint() const { return icyMetaint; }
    quint32 IcyBitRate() const { return icyBitRate; }
    const QString& IcyStationName() const { return icyStationName; }
    const QString& IcyMirrorUrl() const { return icyMirrorUrl; }
    Common::MediaStreamType StreamType() const { return streamType; }
    const QString& StreamFileExtensionType() const { return streamFileExtensionType; }
    int Id3BitRate() const { return id3BitRate; }
    int Id3SampleRate() const { return id3SampleRate; }
    int Id3ChannelCount() const { return id3ChannelCount; }
    bool Terminated() const { return terminated; }
    void setTerminated(bool value) { terminated = value; }
    // Audio bytes read since the connection or the last session switch.
    quint64 ReadBytesFromStream() const { return readBytesFromStream; }
    // The last title as text.
    QString CurrentTitle() const;

private:
    class RoundAwaiter;
    struct Session {
        QString sessionId;
        QString corvaneServer;
    };
    // One consumer's channel and its part in the emptied round.
    struct ChannelSlot {
        // Made by the start before the reader is STARTED, then fixed.
        std::shared_ptr<DataChannel> channel;
        // Under roundMutex: emptied (or left) since the last block.
        bool fired = false;
        // Under roundMutex: the reader's handlers on the channel's cleared and stopped events.
        unsigned long long clearedToken = 0;
        unsigned long long stoppedToken = 0;
    };
    static constexpr std::size_t PlayerSlot = 0; // channel 1
    static constexpr std::size_t RecorderSlot = 1; // channel 2

    Session CurrentSession() const;
    static std::size_t SlotOf(int channelNumber) { return channelNumber == 1 ? PlayerSlot : RecorderSlot; }

    void GetStreamIcyParameters(const ConnectorModule::ConnectionResult& result);
    bool GetStreamSoundParameters(Platform::TcpStream& stream);
    bool CheckForNewTag(Platform::TcpStream& stream);
    void DecodeTag(const QByteArray& tagBytes);
    void NotifyChannels();
    void DataChannel_OnChannelIsCleared(int number);
    void AddEventHandlers(ChannelSlot& slot);
    void RemoveEventHandlers(ChannelSlot& slot);
    QCoro::Task<> Destroy();

    // self keeps the reader alive while the pump runs.
    QCoro::Task<> Pump(std::shared_ptr<ReaderModule> self);
    // One block: false when the stream is gone and pumping ends.
    QCoro::Task<bool> ReadNextDataPack();
    RoundAwaiter NextRound();
    void StopPump();
    // Ends a stream that was in state `from` as lost; nothing when a stop got there first.
    void StreamLost(StreamFailure why, Common::ReaderState from);
    void ReportConnectionEnded();
    // Tells both consumers that no block follows.
    void CloseChannels();

    // Fixed at construction.
    const std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject;
    const std::shared_ptr<IStreamReports> streamRequests;
    const Options options;
    const std::unique_ptr<ConnectorModule> connectorModule;
    const QString streamId;

    // The reader's own gate: one start or destroy at a time. The start writes what follows
    // before the status turns STARTED; from then on it is only read, from any thread.
    Platform::AsyncGate connectionSemaphoreSlimObject;
    std::array<ChannelSlot, 2> channels;
    QString streamDisplayType;
    Common::MediaStreamType streamType = Common::MediaStreamType::UNKNOWN;
    QString streamFileExtensionType = QStringLiteral("");
    QString icyStationName = QStringLiteral("");
    QString icyMirrorUrl = QStringLiteral("");
    QString icyStreamType = QStringLiteral("");
    quint32 icyBitRate = 0;
    quint32 icyMetaint = 0;
    std::optional<ConnectorModule::ConnectionResult> connectionResults;
    int id3SampleRate = 0;
    int id3BitRate = 0;
    int id3ChannelCount = 0;

    // The controller's reading gate (semaphoreSlimObject): touched by the reading steps and the
    // session switch, which it keeps apart, and by the start's first block, before any step.
    QByteArray dataBytes;
    QByteArray characteristicBytes;
    quint8 icyByte = 0;
    quint32 icyByteValue = 0;
    quint32 icyTagSize = 0;
    QString base64Tag;
    bool newTagCame = false;

    // sessionMutex: replaced by the session switch inside the reading gate; read by every
    // report, also by the end report of a stop, which runs outside that gate.
    mutable std::mutex sessionMutex;
    Session session;

    // titleMutex: the last title, written by the reading steps, shown from any thread.
    mutable std::mutex titleMutex;
    QString currentTitle;

    // roundMutex: the emptied round. Both slots' marks and tokens, a round that completed while
    // no step waited, the pump's stop, and the pump waiting for the next round.
    std::mutex roundMutex;
    bool roundReady = false;
    bool pumpStopped = false;
    std::coroutine_handle<> pumpWaiting;

    // deliveryMutex: a block handed to the channels, and their close, which no block follows.
    // Re-entrant: a consumer may stop the reader from inside its handler.
    std::recursive_mutex deliveryMutex;
    bool channelsClosed = false;

    // Atomic: read and written from any thread.
    std::atomic<quint64> readBytesFromStream{0};
    std::atomic<bool> terminated{false};
    std::atomic<Common::ReaderState> status{Common::ReaderState::NONE};
    std::atomic<StreamFailure> failure{StreamFailure::None};
    std::atomic<bool> endReported{false};
};

} // namespace Corvane::Controller::Stream
