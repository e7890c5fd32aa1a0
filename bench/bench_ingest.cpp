// The stream path from socket to consumers: block loop, metadata and both channels against
// memcpy of the same bytes, and many unpaced loopback streams per CPU core, with and without the
// recorder writing each stream's second channel to its ring and a continuous file.
#include "controller/DataChannel.h"
#include "controller/StateModule.h"
#include "controller/stream/IStreamReports.h"
#include "controller/stream/ReaderModule.h"
#include "controller/streaming/RecorderModule.h"
#include "platform/async/AsyncGate.h"

#include <QCoroTask>
#include <QFile>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Corvane::Controller;
using namespace Corvane::Controller::Stream;

namespace {

// The icy-metaint header in makeWire spells out the same number; a reader would lose the block
// boundaries if they differed.
constexpr int kMetaint = 16000;
// 128000 / 8 = 16000 bytes, so one block of kMetaint bytes is one second of audio.
constexpr double kStreamBytesPerSecond = 16000; // 128 kbit/s

using Clock = std::chrono::steady_clock;

// CPU time of the whole process, all threads added up, so it can grow faster than the wall clock.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Builds the response a station would send: headers, then for each block kMetaint audio bytes, a
// length byte and the metadata it announces. The audio alone goes to the caller as well, for the
// memcpy baseline and the byte counts.
QByteArray makeWire(int blocks, QByteArray* audio)
{
    QByteArray wire = "ICY 200 OK\r\ncontent-type: audio/mpeg\r\nicy-br: 128\r\nicy-metaint: 16000\r\n\r\n";
    audio->resize(qsizetype(blocks) * kMetaint);
    // A fixed seed gives the same bytes in each run. The unsigned arithmetic wraps modulo 2^32,
    // and the top eight bits become the audio byte.
    quint32 state = 7;
    for (qsizetype i = 0; i < audio->size(); ++i) {
        state = state * 1664525u + 1013904223u;
        (*audio)[i] = char(state >> 24);
    }
    for (int i = 0; i < blocks; ++i) {
        wire += audio->mid(qsizetype(i) * kMetaint, kMetaint);
        if (i % 100 == 0) {
            QByteArray meta = "StreamTitle='Artist " + QByteArray::number(i) + " - Song';StreamUrl='';";
            // The length byte counts units of 16 bytes, so the text is rounded up and padded with
            // zeros. For block 0 the text is 43 bytes: (43 + 15) / 16 = 3 units, with 5 zeros
            // added to make 48.
            const qsizetype units = (meta.size() + 15) / 16;
            meta.append(units * 16 - meta.size(), '\0');
            wire += char(units) + meta;
        } else {
            // A zero length byte means no metadata follows this block; leaving it out would shift
            // everything after it.
            wire += '\0';
        }
    }
    return wire;
}

// Serves one prepared stream to one client as fast as it reads, then closes.
class LoopbackStream {
public:
    // The socket already listens when the constructor returns, so a client can connect to url() at
    // once, even before the thread reaches accept.
    explicit LoopbackStream(QByteArray wire) : m_wire(std::move(wire))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        // The port was left at zero, which lets the kernel pick a free one; it is read back here.
        // This lets many servers run side by side.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because serve() uses the listener and the wire.
        m_thread = std::thread([this] { serve(); });
    }
    // The shutdown wakes a thread still blocked in accept4, so the join returns even if no client
    // ever came. A thread in the middle of sending ends only when the client has read everything
    // or closed, so the reader has to be stopped first. The listener is closed after the join,
    // when the thread can no longer use it.
    ~LoopbackStream()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/stream").arg(m_port); }

private:
    void serve()
    {
        // One client per server: the thread ends after serving it, and a second connection would
        // not be accepted.
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        QByteArray request;
        char buffer[1024];
        // The request may arrive in pieces, so it is gathered up to the blank line that ends its
        // headers. What it asks for is not looked at.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        qsizetype sent = 0;
        while (sent < m_wire.size()) {
            // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a client
            // that has gone into an error return instead of a SIGPIPE, which would end the whole
            // benchmark.
            const ssize_t n = ::send(client, m_wire.constData() + sent, size_t(m_wire.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        ::close(client);
    }

    QByteArray m_wire;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// Gives the reader the loopback url as its one mirror. The other calls finish at once with an
// empty string, so no reporting work enters the figures.
class QuietReports : public IStreamReports {
public:
    explicit QuietReports(QString mirror) : m_mirror(std::move(mirror)) {}
    QCoro::Task<std::shared_ptr<Corvane::Types::Requests::StreamMirrors>> GetStreamMirrors(QString, QString,
                                                                                           QString) override
    {
        auto answer = std::make_shared<Corvane::Types::Requests::StreamMirrors>();
        answer->mirrors = QStringList{m_mirror};
        co_return answer;
    }
    QCoro::Task<QString> ConnectionSucceeded(QString, QString, QString, QString, QString, QString) override
    {
        co_return QString();
    }
    QCoro::Task<QString> ConnectionFailed(QString, QString, QString, QString, QString) override { co_return QString(); }
    QCoro::Task<QString> ConnectionEnded(QString, QString, QString, QString, QString) override { co_return QString(); }
    QCoro::Task<QString> TagsChanged(QString, QString, QString, QString, QString, QString, QString, QString) override
    {
        co_return QString();
    }

private:
    QString m_mirror;
};

// Two consumers that copy every block out of their channel; done once all blocks arrived.
class CopyingConsumers {
public:
    // The handlers are in place before either channel starts, so the first announced block already
    // finds them. They capture this and are not removed again, so the reader must be stopped
    // before this object goes, as stopRun does.
    CopyingConsumers(ReaderModule& reader, qint64 expectedBlocks)
        : m_player(reader.PlayerChannel()), m_recorder(reader.RecorderChannel()), m_expected(expectedBlocks),
          m_playerBlock(kMetaint, '\0'), m_recorderBlock(kMetaint, '\0')
    {
        m_player->OnChannelIsFilled.add([this](int) {
            m_player->GetBytesFromChannel(m_playerBlock, false);
            count();
            m_player->NotifyCleared();
        });
        m_recorder->OnChannelIsFilled.add([this](int) {
            m_recorder->GetBytesFromChannel(m_recorderBlock, false);
            count();
            m_recorder->NotifyCleared();
        });
        m_player->setInUse(true);
        m_recorder->StartStreamChannel();
        m_player->StartStreamChannel();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        // Both consumers count into one total, hence twice the expected number: 2000 blocks on the
        // wire mean 1999 for each and 3998 in all. The predicate also covers the case where the
        // last block came before the wait began.
        m_done.wait(lock, [this] { return m_taken >= 2 * m_expected; });
    }

private:
    void count()
    {
        // The lock guards the shared total, since the handlers run while another thread sits in
        // wait().
        std::lock_guard lock(m_mutex);
        if (++m_taken >= 2 * m_expected)
            m_done.notify_all();
    }

    std::shared_ptr<DataChannel> m_player;
    std::shared_ptr<DataChannel> m_recorder;
    qint64 m_expected;
    QByteArray m_playerBlock;
    QByteArray m_recorderBlock;
    std::mutex m_mutex;
    std::condition_variable m_done;
    qint64 m_taken = 0;
};

// Members are destroyed from the last to the first, so a Run dropped on an early return also loses
// its consumers before the reader and the reader before the server.
struct Run {
    std::unique_ptr<LoopbackStream> server;
    std::shared_ptr<ReaderModule> reader;
    std::unique_ptr<CopyingConsumers> consumers;
};

// The server comes first because its url is the mirror the reader connects to. A failed start
// gives an empty Run, which callers recognise by its null reader.
Run startRun(const QByteArray& wire)
{
    Run run;
    run.server = std::make_unique<LoopbackStream>(wire);
    run.reader = ReaderModule::create(QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("id"),
                                      QStringLiteral("MP3"), std::make_shared<Corvane::Platform::AsyncGate>(),
                                      std::make_shared<QuietReports>(run.server->url()));
    if (!QCoro::waitFor(run.reader->StartConnectionToTheStation()))
        return {};
    return run;
}

// Pumping begins once the consumers join; the first block only gave the stream's parameters.
void consume(Run& run, int blocks) { run.consumers = std::make_unique<CopyingConsumers>(*run.reader, blocks - 1); }

// The order matters: a stopped reader no longer calls the consumers' handlers, so they can be
// destroyed. The server goes last, because its destructor joins a thread that may keep sending
// until the reader's connection is gone.
void stopRun(Run& run)
{
    QCoro::waitFor(run.reader->StopConnectionToTheStation());
    run.consumers.reset();
    run.reader.reset();
    run.server.reset();
}

// Connecting is left out of the time: the clock starts as the consumers join and stops when both
// have taken their last block.
void BM_BlockLoopAgainstMemcpy(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    QByteArray audio;
    const QByteArray wire = makeWire(blocks, &audio);
    QByteArray copyA(audio.size(), '\0');
    QByteArray copyB(audio.size(), '\0');
    double ownSeconds = 0;
    double memcpySeconds = 0;
    for (auto _ : state) {
        Run run = startRun(wire);
        if (!run.reader) {
            state.SkipWithError("the reader did not start");
            return;
        }
        const auto begin = Clock::now();
        consume(run, blocks);
        run.consumers->wait();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        ownSeconds += seconds;
        stopRun(run);

        // What the two consumers get, copied by memcpy alone.
        const auto copyBegin = Clock::now();
        // The first block is skipped because the consumers do not get it either. With 2000 blocks
        // that is 32,000,000 - 16,000 = 31,984,000 bytes, copied once per consumer.
        std::memcpy(copyA.data(), audio.constData() + kMetaint, size_t(audio.size() - kMetaint));
        std::memcpy(copyB.data(), audio.constData() + kMetaint, size_t(audio.size() - kMetaint));
        benchmark::ClobberMemory();
        memcpySeconds += std::chrono::duration<double>(Clock::now() - copyBegin).count();
    }
    // The stream's bytes are counted once, although two consumers copy them.
    state.SetBytesProcessed(int64_t(state.iterations()) * (audio.size() - kMetaint));
    state.counters["ratio_to_memcpy"] = ownSeconds > 0 ? memcpySeconds / ownSeconds : 0;
}

void BM_ConcurrentLoopbackStreams(benchmark::State& state)
{
    const int streams = int(state.range(0));
    constexpr int blocks = 1000;
    QByteArray audio;
    const QByteArray wire = makeWire(blocks, &audio);
    double cpu = 0;
    double bytes = 0;
    for (auto _ : state) {
        std::vector<Run> runs;
        runs.reserve(size_t(streams));
        // The streams are all connected before the clocks start, so only the pumping is measured.
        for (int i = 0; i < streams; ++i) {
            runs.push_back(startRun(wire));
            if (!runs.back().reader) {
                state.SkipWithError("a reader did not start");
                return;
            }
        }
        const double cpuBegin = cpuSeconds();
        const auto begin = Clock::now();
        for (Run& run : runs)
            consume(run, blocks);
        // Waiting for one after the other is enough: the span ends with the slowest stream
        // whatever the order.
        for (Run& run : runs)
            run.consumers->wait();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        cpu += cpuSeconds() - cpuBegin;
        // The counter below divides this by CPU seconds and by one stream's bytes per second.
        // Eight streams carry 8 * 999 * 16000 = 127,872,000 bytes; at 2 s of CPU time that makes
        // 3996 streams per core.
        bytes += double(streams) * double(audio.size() - kMetaint);
        for (Run& run : runs)
            stopRun(run);
    }
    state.SetBytesProcessed(int64_t(bytes));
    // The CPU time includes the loopback servers' own sending.
    state.counters["streams_per_core"] = cpu > 0 ? bytes / cpu / kStreamBytesPerSecond : 0;
}

using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::Streaming::RecorderModule;
using Corvane::Controller::Streaming::StreamInfoBox;

// Short, so that many streams fit on the disk; the ring still wraps while it records.
constexpr int kRecordedRingMinutes = 2;

// The player channel copied out as above; the recorder channel taken by the recorder module,
// recording continuously. Done once the recorder cleared every block (after the start's own
// clearing); blocks that come before the player joins pass it by, so it is not waited for.
class RecordingConsumers {
public:
    RecordingConsumers(ReaderModule& reader, qint64 expectedBlocks)
        : m_player(reader.PlayerChannel()), m_recorderChannel(reader.RecorderChannel()), m_expected(expectedBlocks),
          m_playerBlock(kMetaint, '\0')
    {
        const qint32 bitRate = StreamInfoBox::RecordableBitRate(reader.Id3BitRate(), reader.IcyBitRate());
        // The names are the same for all streams, so each box gets a fresh UUID to tell them
        // apart.
        m_box = std::make_shared<StreamInfoBox>(QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("stream"),
                                                QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                reader.StreamFileExtensionType(), qint32(reader.IcyMetaint()), bitRate,
                                                kRecordedRingMinutes, QStringLiteral("Bench"), QString());
        m_recorder = RecorderModule::create(m_box, m_recorderChannel, m_state);
        // Hooked up before the recorder starts, so the clearing done by the start itself is
        // counted too; wait() allows for that one.
        m_clearedToken = m_recorderChannel->OnChannelIsCleared.add([this](int) { countRecorded(); });
        m_filledToken = m_player->OnChannelIsFilled.add([this](int) {
            m_player->GetBytesFromChannel(m_playerBlock, false);
            m_player->NotifyCleared();
        });
    }
    // The handlers capture this while the channels are shared with the reader, which is still
    // alive here, so they are taken off first. The ring recorder is checked because the object may
    // go without start() having run, as when usable() is false.
    ~RecordingConsumers()
    {
        m_player->OnChannelIsFilled.remove(m_filledToken);
        m_recorderChannel->OnChannelIsCleared.remove(m_clearedToken);
        if (const auto& ring = m_recorder->RingRecorder())
            ring->OnContinuousFileClosed.remove(m_closedToken);
    }

    bool usable() const { return m_box->RingParameters().IsUsable(); }

    // The file handler is attached between starting the module, whose ring recorder it needs, and
    // asking for the recording, so no closed file is missed. The player joins last, when the
    // recorder is ready for the blocks.
    QCoro::Task<> start()
    {
        co_await m_recorder->StartRecorderModule();
        // Closed files go at once: only the writing is measured, and the disk is not endless.
        m_closedToken = m_recorder->RingRecorder()->OnContinuousFileClosed.add(
            [](const QString& path) { QFile::remove(path); });
        co_await m_recorder->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT);
        m_player->setInUse(true);
        m_player->StartStreamChannel();
    }
    QCoro::Task<> stop() { co_await m_recorder->StopRecorderModule(); }

    // False when the blocks stopped coming before all arrived.
    bool wait()
    {
        std::unique_lock lock(m_mutex);
        // More than expected, not equal: with 1000 blocks m_expected is 999, and the 1000th
        // clearing is the last block's, as one belongs to the start. The 60 seconds limit the
        // whole wait, not the gap between blocks.
        return m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_recorded > m_expected; });
    }

private:
    void countRecorded()
    {
        std::lock_guard lock(m_mutex);
        ++m_recorded;
        if (m_recorded > m_expected)
            m_done.notify_all();
    }

    std::shared_ptr<DataChannel> m_player;
    std::shared_ptr<DataChannel> m_recorderChannel;
    qint64 m_expected;
    QByteArray m_playerBlock;
    std::shared_ptr<StreamInfoBox> m_box;
    StateModule m_state;
    std::shared_ptr<RecorderModule> m_recorder;
    unsigned long long m_closedToken = 0;
    unsigned long long m_clearedToken = 0;
    unsigned long long m_filledToken = 0;
    std::mutex m_mutex;
    std::condition_variable m_done;
    qint64 m_recorded = 0;
};

void BM_RecordedStreamsPerCore(benchmark::State& state)
{
    const int streams = int(state.range(0));
    // At one second per block this is 16 min 40 s of audio, more than eight times the length of
    // the ring.
    constexpr int blocks = 1000;
    QByteArray audio;
    const QByteArray wire = makeWire(blocks, &audio);
    double cpu = 0;
    double recorded = 0;
    for (auto _ : state) {
        std::vector<Run> runs;
        // Declared after runs, so an early return destroys the recorders while their readers still
        // exist.
        std::vector<std::unique_ptr<RecordingConsumers>> recorders;
        runs.reserve(size_t(streams));
        for (int i = 0; i < streams; ++i) {
            runs.push_back(startRun(wire));
            if (!runs.back().reader) {
                state.SkipWithError("a reader did not start");
                return;
            }
            recorders.push_back(std::make_unique<RecordingConsumers>(*runs.back().reader, blocks - 1));
            if (!recorders.back()->usable()) {
                state.SkipWithError("no ring for the stream");
                return;
            }
        }
        // Unlike the connecting, starting the recorder modules falls inside the measured span.
        const double cpuBegin = cpuSeconds();
        const auto begin = Clock::now();
        for (auto& recorder : recorders)
            QCoro::waitFor(recorder->start());
        for (auto& recorder : recorders)
            if (!recorder->wait()) {
                state.SkipWithError("the recorder stopped getting blocks");
                return;
            }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        cpu += cpuSeconds() - cpuBegin;
        recorded += double(streams) * double(audio.size() - kMetaint);
        for (size_t i = 0; i < runs.size(); ++i) {
            // The reader stops first, so no new blocks come in while its recorder is shutting
            // down.
            QCoro::waitFor(runs[i].reader->StopConnectionToTheStation());
            QCoro::waitFor(recorders[i]->stop());
        }
        // The recorders take their handlers off the channels before the readers are released; each
        // server goes after its reader, as in stopRun.
        recorders.clear();
        for (Run& run : runs) {
            run.reader.reset();
            run.server.reset();
        }
    }
    state.SetBytesProcessed(int64_t(recorded));
    // As above, the CPU time includes the loopback servers' sending.
    state.counters["recorded_streams_per_core"] = cpu > 0 ? recorded / cpu / kStreamBytesPerSecond : 0;
}

} // namespace

// The argument is the number of blocks here and the number of streams in the two below. The
// iteration counts are fixed, so the library does not repeat these long runs to find its own.
BENCHMARK(BM_BlockLoopAgainstMemcpy)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConcurrentLoopbackStreams)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordedStreamsPerCore)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
