// One 256 MB episode from a loopback server through the download service, against `curl -o` of
// the same file from the same server in the same run.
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

using namespace Corvane::Platform;
using Corvane::Tests::RangeFileServer;

namespace {

constexpr qint64 kFileBytes = 256LL * 1024 * 1024;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool writeSource(const QString& path)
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
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        block[0] = char(written >> 20);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

QCoro::Task<bool> fetch(std::shared_ptr<DownloadOperation> operation)
{
    try {
        co_await operation->StartAsync(CancellationToken(), DownloadProgressCallback());
        co_return true;
    } catch (...) {
        co_return false;
    }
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
        QFile::remove(target);
        auto operation = service.CreateDownload(QUrl(url), target);
        const auto start = Clock::now();
        const bool ok = QCoro::waitFor(fetch(operation));
        const double seconds = secondsSince(start);
        return ok && QFile(target).size() == kFileBytes ? seconds : -1;
    };
    auto runCurl = [&]() -> double {
        QFile::remove(target);
        const auto start = Clock::now();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
        const bool ok = curl.waitForFinished(600000) && curl.exitCode() == 0;
        const double seconds = secondsSince(start);
        return ok && QFile(target).size() == kFileBytes ? seconds : -1;
    };
    int round = 0;
    for (auto _ : state) {
        // Alternating which goes first, so neither always meets the other's file still being flushed.
        const bool ownFirst = round++ % 2 == 0;
        const double first = ownFirst ? runOwn() : runCurl();
        const double second = ownFirst ? runCurl() : runOwn();
        const double own = ownFirst ? first : second;
        const double viaCurl = ownFirst ? second : first;
        if (own < 0 || viaCurl < 0) {
            state.SkipWithError("a download failed");
            return;
        }
        ownSeconds += own;
        curlSeconds += viaCurl;
        state.SetIterationTime(own);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["ratio_to_curl"] = ownSeconds > 0 ? curlSeconds / ownSeconds : 0;
    state.counters["own_MBps"] = ownSeconds > 0 ? double(state.iterations()) * kFileBytes / 1e6 / ownSeconds : 0;
    state.counters["curl_MBps"] = curlSeconds > 0 ? double(state.iterations()) * kFileBytes / 1e6 / curlSeconds : 0;
}
BENCHMARK(BM_DownloadVsCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace
