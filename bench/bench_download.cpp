// One 256 MB episode from a loopback server through the download service, against `curl -o` of
// the same file from the same server in the same run; and 20 parallel 16 MB episodes through one
// service, against 20 curl processes started at once.
#include "platform/async/Cancellation.h"
#include "platform/net/DownloadService.h"
#include "tests/support/RangeFileServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

using namespace Corvane::Platform;
using Corvane::Tests::RangeFileServer;

namespace {

// Both benchmarks write a source file, serve it from a loopback server and define two lambdas, one
// fetching through the download service and one through curl. Each lambda clears the old targets,
// times its transfer, checks the file sizes and returns seconds, or -1 on failure. alternateRounds
// calls the pair once per round and sums their times, from which the ratio and throughput counters
// are formed. Only the service's time becomes the benchmark's own time; curl shows up in the
// counters alone.
constexpr qint64 kFileBytes = 256LL * 1024 * 1024;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Writes whole 1 MiB blocks until the requested size is reached, so bytes should be a multiple of
// that; 1.5 MiB would produce 2 MiB, and the size checks after a download would fail. The fixed
// seed gives the same content on every run.
bool writeSource(const QString& path, qint64 bytes = kFileBytes)
{
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    std::mt19937 generator(7);
    for (qsizetype i = 0; i + 4 <= block.size(); i += 4) {
        const quint32 word = generator();
        std::memcpy(block.data() + i, &word, 4);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 written = 0; written < bytes; written += block.size()) {
        // Puts the block's index into its first byte, so the blocks are not all identical. The
        // index runs from 0 to 255 for 256 MiB, which just fits one byte.
        block[0] = char(written >> 20);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Turns any exception from the transfer into false, so callers need only test a result. The
// pointer is taken by value, which keeps the operation alive in the coroutine while it is
// suspended.
QCoro::Task<bool> fetch(std::shared_ptr<DownloadOperation> operation)
{
    try {
        co_await operation->StartAsync(CancellationToken(), DownloadProgressCallback());
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// Runs both sides once a round, alternating which goes first so that neither always meets
// the other's file still being flushed; false when a download failed.
template <typename Own, typename Curl>
bool alternateRounds(benchmark::State& state, Own& runOwn, Curl& runCurl, double& ownSeconds, double& curlSeconds)
{
    int round = 0;
    for (auto _ : state) {
        const bool ownFirst = round++ % 2 == 0;
        const double first = ownFirst ? runOwn() : runCurl();
        const double second = ownFirst ? runCurl() : runOwn();
        // Maps the times back from running order to sides, so that each sum collects one side
        // only.
        const double own = ownFirst ? first : second;
        const double viaCurl = ownFirst ? second : first;
        // Negative is the failure mark of both lambdas. It must be caught before the sums, which
        // it would falsify.
        if (own < 0 || viaCurl < 0) {
            state.SkipWithError("a download failed");
            return false;
        }
        ownSeconds += own;
        curlSeconds += viaCurl;
        // With manual timing this is the only time the library sees, so the curl half of the round
        // stays out of it.
        state.SetIterationTime(own);
    }
    return true;
}

void BM_DownloadVsCurl(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/source.mp3");
    if (!writeSource(source)) {
        state.SkipWithError("the source file could not be written");
        return;
    }
    RangeFileServer server;
    if (!server.start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    server.setContentFile(source);
    server.setEtag("\"bench\"");
    DownloadServiceSettings settings;
    settings.registryFile = dir.path() + QStringLiteral("/BackgroundTransfers.json");
    settings.allowedRoots = {dir.path()};
    DownloadService service(settings);
    const QString target = dir.path() + QStringLiteral("/episode.mp3");
    const QString url = server.url(QStringLiteral("/episode.mp3"));

    double ownSeconds = 0;
    double curlSeconds = 0;
    auto runOwn = [&]() -> double {
        // Without the removal, a file left by the other side could satisfy the size check after a
        // failed transfer.
        QFile::remove(target);
        auto operation = service.CreateDownload(QUrl(url), target);
        // The clock starts after the operation is created, so only the transfer itself is timed.
        const auto start = Clock::now();
        const bool ok = QCoro::waitFor(fetch(operation));
        const double seconds = secondsSince(start);
        return ok && QFile(target).size() == kFileBytes ? seconds : -1;
    };
    auto runCurl = [&]() -> double {
        QFile::remove(target);
        // Here the clock also covers starting the process, which is part of the cost of using
        // curl.
        const auto start = Clock::now();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
        // waitForFinished returns false if curl could not be started or runs longer than ten
        // minutes; the exit code is read only once the process has finished.
        const bool ok = curl.waitForFinished(600000) && curl.exitCode() == 0;
        const double seconds = secondsSince(start);
        return ok && QFile(target).size() == kFileBytes ? seconds : -1;
    };
    if (!alternateRounds(state, runOwn, runCurl, ownSeconds, curlSeconds))
        return;
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    // Above 1 means the service was faster: 2.0 s for curl against 1.6 s gives 1.25.
    state.counters["ratio_to_curl"] = ownSeconds > 0 ? curlSeconds / ownSeconds : 0;
    // MB means 10^6 bytes here. Four rounds move 1,073,741,824 bytes, so 2 s in total would give
    // about 537 MB/s.
    state.counters["own_MBps"] = ownSeconds > 0 ? double(state.iterations()) * kFileBytes / 1e6 / ownSeconds : 0;
    state.counters["curl_MBps"] = curlSeconds > 0 ? double(state.iterations()) * kFileBytes / 1e6 / curlSeconds : 0;
}
// An even number of rounds lets each side go first equally often, here twice.
BENCHMARK(BM_DownloadVsCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

constexpr int kParallel = 20;
// Together the 20 files make 335,544,320 bytes per round.
constexpr qint64 kParallelBytes = 16LL * 1024 * 1024;

void BM_ParallelDownloadsVsCurl(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/source.mp3");
    if (!writeSource(source, kParallelBytes)) {
        state.SkipWithError("the source file could not be written");
        return;
    }
    RangeFileServer server;
    if (!server.start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    server.setContentFile(source);
    server.setEtag("\"bench\"");
    DownloadServiceSettings settings;
    settings.registryFile = dir.path() + QStringLiteral("/BackgroundTransfers.json");
    settings.allowedRoots = {dir.path()};
    DownloadService service(settings);
    QStringList targets;
    QStringList urls;
    // Targets and URLs belong together by index; both lambdas rely on that. Each transfer needs
    // its own target, or they would overwrite each other.
    for (int i = 0; i < kParallel; ++i) {
        targets << dir.path() + QStringLiteral("/episode%1.mp3").arg(i);
        urls << server.url(QStringLiteral("/episode%1.mp3").arg(i));
    }
    // Compares sizes only, not content; a missing file has size 0 and counts as incomplete.
    auto allComplete = [&] {
        for (const QString& target : targets)
            if (QFile(target).size() != kParallelBytes)
                return false;
        return true;
    };
    auto removeAll = [&] {
        for (const QString& target : targets)
            QFile::remove(target);
    };

    double ownSeconds = 0;
    double curlSeconds = 0;
    auto runOwn = [&]() -> double {
        removeAll();
        std::vector<std::shared_ptr<DownloadOperation>> operations;
        for (int i = 0; i < kParallel; ++i)
            operations.push_back(service.CreateDownload(QUrl(urls[i]), targets[i]));
        const auto start = Clock::now();
        // Tasks start eagerly, so all transfers run together while the first is awaited.
        std::vector<QCoro::Task<bool>> tasks;
        for (const auto& operation : operations)
            tasks.push_back(fetch(operation));
        bool ok = true;
        // waitFor stands left of && so that every task is awaited even after one has failed. The
        // other way round, the remaining transfers would be skipped here and could still be
        // running when the lambda returns.
        for (auto& task : tasks)
            ok = QCoro::waitFor(std::move(task)) && ok;
        const double seconds = secondsSince(start);
        return ok && allComplete() ? seconds : -1;
    };
    auto runCurl = [&]() -> double {
        removeAll();
        std::vector<std::unique_ptr<QProcess>> processes;
        const auto start = Clock::now();
        for (int i = 0; i < kParallel; ++i) {
            // Held by pointer because a QProcess can be neither copied nor moved, as a growing
            // vector would require.
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral("curl"),
                                    {QStringLiteral("-s"), QStringLiteral("-o"), targets[i], urls[i]});
        }
        bool ok = true;
        // As above, ok comes last so that each process is waited for. Waiting in turn still
        // measures the slowest one, since all are already running.
        for (auto& curl : processes)
            ok = curl->waitForFinished(600000) && curl->exitCode() == 0 && ok;
        const double seconds = secondsSince(start);
        return ok && allComplete() ? seconds : -1;
    };
    if (!alternateRounds(state, runOwn, runCurl, ownSeconds, curlSeconds))
        return;
    // Four rounds come to 1,342,177,280 bytes, the basis of both throughput figures.
    const double totalBytes = double(state.iterations()) * kParallel * kParallelBytes;
    state.SetBytesProcessed(int64_t(totalBytes));
    state.counters["ratio_to_curl"] = ownSeconds > 0 ? curlSeconds / ownSeconds : 0;
    state.counters["own_MBps"] = ownSeconds > 0 ? totalBytes / 1e6 / ownSeconds : 0;
    state.counters["curl_MBps"] = curlSeconds > 0 ? totalBytes / 1e6 / curlSeconds : 0;
}
BENCHMARK(BM_ParallelDownloadsVsCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace
