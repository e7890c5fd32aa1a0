// Searching and copying the 30-minute ring of a 128 kbit/s stream, each against memcpy of the same bytes.
#include "common/shoutcast/KMPsearch.h"
#include "common/shoutcast/RecordHelper.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

using Corvane::Common::ShoutCast::KMPsearch;
using Corvane::Common::ShoutCast::RecordHelper;

namespace {

constexpr qint64 kRingBytes = 28'800'000; // 1800 s at 16,000 bytes/s
// Smaller than the ring, so one copy crosses the wrap once and reads no byte twice.
constexpr qint64 kCopyBytes = 20'000'000;
constexpr int kSequenceBytes = 64;

using Clock = std::chrono::steady_clock;

// A fixed seed gives the same bytes in every run. They are filled four at a time and the array
// starts uninitialised, so size must be a multiple of 4, as 28,800,000 and 64 are; otherwise up to
// three bytes at the end would stay undefined.
QByteArray randomBytes(qint64 size, unsigned seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 generator(seed);
    for (qint64 i = 0; i + 4 <= size; i += 4) {
        const quint32 word = generator();
        std::memcpy(bytes.data() + i, &word, 4);
    }
    return bytes;
}

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times one memcpy of size bytes between two touched buffers.
double memcpySeconds(QByteArray& to, const QByteArray& from, qint64 size)
{
    const auto begin = Clock::now();
    std::memcpy(to.data(), from.constData(), size_t(size));
    // Makes the compiler treat the copied bytes as used, so the memcpy can't be optimised away.
    benchmark::ClobberMemory();
    return secondsOf(Clock::now() - begin);
}

void finish(benchmark::State& state, qint64 bytesPerIteration, double ownSeconds, double memcpyTotal)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytesPerIteration);
    // Own time and memcpy time are sums over the same iterations. 0.5 means half the speed of
    // memcpy; 0 means that nothing was timed.
    state.counters["ratio_to_memcpy"] = ownSeconds > 0 ? memcpyTotal / ownSeconds : 0;
}

void BM_KmpSearchRing(benchmark::State& state)
{
    const QByteArray block = randomBytes(kRingBytes, 1);
    // Another seed than the block's, so that the sequence does not turn up earlier by
    // construction; the check on the found position would show it if it did.
    const QByteArray sequence = randomBytes(kSequenceBytes, 2);
    QByteArray data = block;
    // Placed at 28,795,904, so the search has to go through all but the last 4096 bytes. Replacing
    // 64 bytes with 64 leaves the size as it was.
    data.replace(kRingBytes - 4096, kSequenceBytes, sequence);
    // Filling it with zeros touches its pages, so the first memcpy does not pay for page faults.
    QByteArray scratch(kRingBytes, '\0');
    // Built once outside the timed part, so preparing the sequence is not in the figure.
    const KMPsearch search(sequence, int(kRingBytes));

    double own = 0;
    double copy = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const int at = search.Search(data);
        benchmark::DoNotOptimize(at);
        const double seconds = secondsOf(Clock::now() - begin);
        state.SetIterationTime(seconds);
        own += seconds;
        copy += memcpySeconds(scratch, data, kRingBytes);
        if (at != kRingBytes - 4096)
            state.SkipWithError("sequence not found");
    }
    finish(state, kRingBytes, own, copy);
}

void BM_RingCopyAcrossWrap(benchmark::State& state, bool intoFile)
{
    QTemporaryDir dir(QStringLiteral("/tmp/bench_ring-XXXXXX"));
    QFile ring(dir.filePath(QStringLiteral("ring")));
    const QByteArray content = randomBytes(kRingBytes, 3);
    // The ring is written, closed and opened again for reading, so that everything buffered is in
    // the file before the first copy.
    if (!ring.open(QIODevice::WriteOnly) || ring.write(content) != kRingBytes) {
        state.SkipWithError("cannot write the ring file");
        return;
    }
    ring.close();
    if (!ring.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the ring file");
        return;
    }

    QFile file(dir.filePath(QStringLiteral("song")));
    QByteArray target(kCopyBytes, '\0');
    QBuffer buffer(&target);
    // The cast gives both branches the same base type, so the reference binds to the file or the
    // buffer itself and one loop serves both cases.
    QIODevice& destination = intoFile ? static_cast<QIODevice&>(file) : buffer;
    if (!destination.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot open the destination");
        return;
    }

    const RecordHelper helper;
    // The benchmark's argument is the size of this buffer, 64 KiB or 1 MiB. It is allocated once,
    // so the iterations measure copying and not allocation.
    QByteArray copyBuffer(int(state.range(0)), '\0');
    QByteArray scratch(kCopyBytes, '\0');
    // Ten megabytes before the wrap of the fourth ring, ten after.
    const qint64 beginPosition = 4 * kRingBytes - kCopyBytes / 2;

    double own = 0;
    double copy = 0;
    for (auto _ : state) {
        // Back to the start, so that an iteration overwrites the same 20 MB instead of making the
        // destination grow. Done before the clock starts.
        destination.seek(0);
        const auto begin = Clock::now();
        // The positions count on through the stream and do not wrap: 105,200,000 to 125,200,000.
        // Modulo the ring's size that is 18,800,000 up to the end, then 0 to 10,000,000.
        const qint64 copied = helper.CopyStreams(ring, destination, beginPosition, beginPosition + kCopyBytes,
                                                 kCopyBytes, kRingBytes, copyBuffer);
        const double seconds = secondsOf(Clock::now() - begin);
        state.SetIterationTime(seconds);
        own += seconds;
        copy += memcpySeconds(scratch, content, kCopyBytes);
        // A copy that stops early would look fast, so anything but the full length marks the run
        // as failed.
        if (copied != kCopyBytes)
            state.SkipWithError("short copy");
    }
    finish(state, kCopyBytes, own, copy);
}

} // namespace

BENCHMARK(BM_KmpSearchRing)->UseManualTime()->Unit(benchmark::kMillisecond);
// The last argument sets intoFile: this one writes to memory and leaves out the cost of writing a
// file, which the pair below includes.
BENCHMARK_CAPTURE(BM_RingCopyAcrossWrap, into_buffer, false)
    ->Arg(64 * 1024)
    ->Arg(1024 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RingCopyAcrossWrap, into_file, true)
    ->Arg(64 * 1024)
    ->Arg(1024 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
