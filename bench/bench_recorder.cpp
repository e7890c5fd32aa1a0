// Blocks of a 128 kbit/s stream (16000-byte blocks) through the recorder module into the ring
// and a continuous file, against plain write() calls doing the same in the same run: a
// positioned write into a ring file and an append to a second file per block.
#include "common/ControllerStates.h"
#include "controller/DataChannel.h"
#include "controller/StateModule.h"
#include "controller/streaming/RecorderModule.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::DataChannel;
using Corvane::Controller::StateModule;
using Corvane::Controller::Streaming::RecorderModule;
using Corvane::Controller::Streaming::StreamInfoBox;

namespace {

// One second of the stream: 128000 bits / 8 = 16000 bytes.
constexpr int kMetaInt = 16000;
constexpr int kBitRate = 128000;
// 1800 one-second blocks make a ring of 30 minutes, or 28.8 MB. The benchmark writes 2000 blocks,
// so the last 200 go round and overwrite the start.
constexpr int kRingBlocks = 1800;

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A fixed pattern, 3, 10, 17 and so on. As 7 is odd, all 256 byte values come up before it
// repeats, and both sides write the same bytes in every run.
QByteArray blockBytes()
{
    QByteArray block(kMetaInt, '\0');
    for (int i = 0; i < kMetaInt; ++i)
        block[i] = char((i * 7 + 3) & 0xFF);
    return block;
}

// The same file work without the recorder: one pwrite into the ring and one write() append.
double plainWriteSeconds(const QString& dir, const QByteArray& block, int blocks)
{
    const QByteArray ringName = QFile::encodeName(dir + QStringLiteral("/ring"));
    const QByteArray fileName = QFile::encodeName(dir + QStringLiteral("/continuous"));
    // Both files are truncated on opening, so a later iteration starts from empty files as the
    // first did.
    const int ring = ::open(ringName.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const int file = ::open(fileName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    const auto begin = Clock::now();
    for (int k = 0; k < blocks; ++k) {
        // Wraps at the ring's end: block 1799 goes to offset 28,784,000, block 1800 back to 0 and
        // block 1999 to 3,184,000.
        const off_t offset = off_t(k % kRingBlocks) * kMetaInt;
        if (::pwrite(ring, block.constData(), size_t(block.size()), offset) != block.size()
            || ::write(file, block.constData(), size_t(block.size())) != block.size())
            break;
    }
    ::fsync(file);
    // Read after the fsync, so the baseline pays for bringing the continuous file to disk; closing
    // the files is left out.
    const double seconds = secondsOf(Clock::now() - begin);
    ::close(ring);
    ::close(file);
    return seconds;
}

void BM_RecorderBlocksAgainstWrite(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    const QByteArray block = blockBytes();
    QTemporaryDir plain;
    double ownTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        // Box, channel and module are new in every iteration and the id is a fresh UUID, so no
        // iteration builds on the recording of another.
        auto box = std::make_shared<StreamInfoBox>(QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("bench"),
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                   QStringLiteral(".aac"), kMetaInt, kBitRate, 30,
                                                   QStringLiteral("Bench"), QString());
        auto channel = std::make_shared<DataChannel>(kMetaInt, kBitRate, 2, false);
        StateModule stateModule;
        auto module = RecorderModule::create(box, channel, stateModule);
        // Starting the module and switching it to continuous recording come before the clock
        // starts, so the figure is about blocks and not about set-up.
        QCoro::waitFor(module->StartRecorderModule());
        QCoro::waitFor(module->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));

        const auto begin = Clock::now();
        for (int k = 0; k < blocks; ++k)
            channel->SetBytesToChannel(block, true);
        // Still inside the measured time: handing blocks to the channel is just part of the work,
        // and waiting for the recording to end adds whatever the recorder has to complete for
        // that.
        QCoro::waitFor(module->ManageRecording(ShadowRecorderState::IDLINGRECORDING));
        const double own = secondsOf(Clock::now() - begin);
        QCoro::waitFor(module->StopRecorderModule());

        // Runs right after the recorder in the same iteration, so that both sides meet much the
        // same load on the machine. Its time goes into the ratio, not into the iteration's time.
        const double baseline = plainWriteSeconds(plain.path(), block, blocks);
        state.SetIterationTime(own);
        ownTotal += own;
        plainTotal += baseline;
    }
    // One iteration carries 2000 * 16000 bytes = 32 MB.
    state.SetBytesProcessed(int64_t(state.iterations()) * blocks * kMetaInt);
    // Made from the totals of all iterations: 20 ms of plain writing against 40 ms of recording
    // gives 0.5, and a value above 1 would mean that the recorder was faster.
    state.counters["ratio_to_write"] = ownTotal > 0 ? plainTotal / ownTotal : 0;
}

} // namespace

BENCHMARK(BM_RecorderBlocksAgainstWrite)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
