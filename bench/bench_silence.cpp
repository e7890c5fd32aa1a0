// The silence search of one cut: a 4 s MP3 excerpt decoded to 16 kHz mono PCM and searched,
// against ffmpeg converting the same excerpt into a WAV file in the same run.
#include "controller/cutting/SilenceDetector.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/media/AudioTranscoder.h"
#include "platform/media/PcmDecoder.h"
#include "tests/support/AudioFixtures.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using Corvane::Controller::Stream::SilenceDetection::SilenceDetector;
using Corvane::Controller::Stream::SilenceDetection::SilencePoint;
using Corvane::Tests::AudioFixtures;

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir* g_folder = nullptr;
QString g_excerpt;
double g_ffmpegMedian = 0;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ffmpeg -i excerpt.mp3 -ar 16000 -ac 1 -f wav out.wav, 15 runs; the median in seconds.
double ffmpegMedian()
{
    std::vector<double> runs;
    const QString out = QDir(g_folder->path()).filePath(QStringLiteral("out.wav"));
    for (int run = 0; run < 15; ++run) {
        QProcess ffmpeg;
        const auto begin = Clock::now();
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-y"), QStringLiteral("-i"), g_excerpt, QStringLiteral("-ar"),
                      QStringLiteral("16000"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-f"),
                      QStringLiteral("wav"), out});
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
            return 0;
        runs.push_back(secondsOf(Clock::now() - begin));
    }
    return median(runs);
}

template <typename Search> void perCut(benchmark::State& state, Search search)
{
    if (g_excerpt.isEmpty() || g_ffmpegMedian <= 0) {
        state.SkipWithError("no excerpt or no ffmpeg");
        return;
    }
    std::vector<double> cuts;
    int found = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const std::optional<SilencePoint> point = search();
        const double seconds = secondsOf(Clock::now() - begin);
        state.SetIterationTime(seconds);
        cuts.push_back(seconds);
        found += point && point->SecondsToPoint >= 0;
    }
    const double own = median(cuts);
    state.counters["median_ms_per_cut"] = own * 1000;
    state.counters["ffmpeg_median_ms"] = g_ffmpegMedian * 1000;
    state.counters["ratio_to_ffmpeg"] = own / g_ffmpegMedian;
    state.counters["found"] = double(found) / double(cuts.size());
}

// The excerpt held in memory, as the ring gives it: no file, no process.
void BM_SilenceSearchPerCutInMemory(benchmark::State& state)
{
    SilenceDetector detector;
    const QByteArray excerpt = AudioFixtures::readFile(g_excerpt);
    perCut(state, [&] { return QCoro::waitFor(detector.GetSilenceCharacteristic(excerpt)); });
}

// The excerpt as a file, converted into a temporary WAV file that is read back and deleted.
void BM_SilenceSearchPerCutThroughFiles(benchmark::State& state)
{
    SilenceDetector detector;
    perCut(state, [&] {
        return QCoro::waitFor(detector.GetSilenceCharacteristic(g_excerpt, QStringLiteral("WAV"), g_folder->path()));
    });
}

// The same decode and search on the calling thread, without the hop to the pool.
void BM_DecodeAndSearchOnOneThread(benchmark::State& state)
{
    const QByteArray excerpt = AudioFixtures::readFile(g_excerpt);
    perCut(state, [&]() -> std::optional<SilencePoint> {
        const std::optional<QByteArray> pcm = Corvane::Platform::AudioTranscoder::decodeToPcm(excerpt, 16000, 1);
        if (!pcm)
            return std::nullopt;
        return SilenceDetector::SilenceTracker(*pcm);
    });
}

// The same with the detector's kind of decoder, kept from one cut to the next.
void BM_KeptDecoderAndSearchOnOneThread(benchmark::State& state)
{
    const QByteArray excerpt = AudioFixtures::readFile(g_excerpt);
    Corvane::Platform::PcmDecoder decoder(16000, 1);
    perCut(state, [&]() -> std::optional<SilencePoint> {
        const std::optional<QByteArray> pcm = decoder.decode(excerpt);
        if (!pcm)
            return std::nullopt;
        return SilenceDetector::SilenceTracker(*pcm);
    });
}

// The search alone over 4 s of PCM.
void BM_SilenceTrackerFourSeconds(benchmark::State& state)
{
    QByteArray pcm(4 * SilenceDetector::byterate + 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < pcm.size(); ++i)
        pcm[i] = char((i * 7919) & 0xFF);
    for (auto _ : state)
        benchmark::DoNotOptimize(SilenceDetector::SilenceTracker(pcm));
}

} // namespace

BENCHMARK(BM_SilenceSearchPerCutInMemory)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SilenceSearchPerCutThroughFiles)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndSearchOnOneThread)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptDecoderAndSearchOnOneThread)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SilenceTrackerFourSeconds)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    QTemporaryDir folder;
    g_folder = &folder;
    g_excerpt = AudioFixtures::makeToneSilenceTone(folder.path(), 1.5, 1.2, 1.3);
    if (!g_excerpt.isEmpty()) {
        // The first search loads the media plugins; a running app has done so long before.
        SilenceDetector warm;
        QCoro::waitFor(warm.GetSilenceCharacteristic(AudioFixtures::readFile(g_excerpt)));
        g_ffmpegMedian = ffmpegMedian();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
