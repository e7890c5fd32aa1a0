/*
 * Times the decoder's scan of one MP3 block held in memory and, right after it in the same
 * iteration, a memcpy of the same bytes. Only the scan feeds the reported time; the copy is summed
 * apart and becomes the yardstick in the counters.
 */
#include "bench/BenchAudio.h"
#include "common/shoutcast/Mp3ByteDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using Corvane::Common::ShoutCast::Mp3ByteDecoder;

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The scan of a whole first block, timed against a memcpy of the same bytes in the same iteration.
void BM_Mp3FrameScan(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the block is made once.
    static const QByteArray block = Corvane::Bench::thirtyMinuteMp3Block();
    if (block.isEmpty()) {
        state.SkipWithError("could not make the MP3 block with sox and lame");
        return;
    }
    QByteArray copy(block.size(), '\0');
    double scanSeconds = 0;
    double copySeconds = 0;
    int frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            // A new decoder each time, so no state carries over; the scope keeps its destruction
            // inside the timed span.
            Mp3ByteDecoder decoder;
            decoder.AddFilePiece(block, block.size());
            frames = int(decoder.Frames().size());
            benchmark::DoNotOptimize(decoder.BitRate());
        }
        const Clock::time_point scanned = Clock::now();
        std::memcpy(copy.data(), block.constData(), size_t(block.size()));
        // Keeps the compiler from dropping a copy that nobody reads.
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();

        state.SetIterationTime(secondsBetween(start, scanned));
        scanSeconds += secondsBetween(start, scanned);
        copySeconds += secondsBetween(scanned, copied);
    }
    const double bytes = double(block.size()) * double(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["MB_per_s"] = bytes / scanSeconds / 1e6;
    state.counters["memcpy_MB_per_s"] = bytes / copySeconds / 1e6;
    // Copying in 2 ms against scanning in 10 ms gives 0.2.
    state.counters["ratio_to_memcpy"] = copySeconds / scanSeconds;
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_Mp3FrameScan)->UseManualTime()->Unit(benchmark::kMillisecond);
