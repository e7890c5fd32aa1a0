// 1,000 signed GETs through the request gate to the loopback catalogue server over HTTPS,
// against bare libcurl doing the same GETs on one reused handle, in the same run.
#include "api/requests/Connector.h"
#include "common/settings/LocalSettings.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/async/RunOnPool.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>

#include <sys/resource.h>

using namespace Corvane;
using Api::Requests::Connector;

namespace {

// The same count for the gate, the client, curl and the pool hops, so their total times compare
// directly.
constexpr int kRequests = 1000;
using SteadyClock = std::chrono::steady_clock;

// Not owned: points to the server in main(), which sets it before the benchmarks run. The
// functions below use it without a null check.
Tests::FakeCatalogueServer* g_server = nullptr;

// The host is a name, not an address; it leads to the local server through the resolve overrides,
// which main() gives to the client and curlRun() to its handle.
QString benchUrl()
{
    return QStringLiteral("https://") + g_server->host()
        + QStringLiteral("/3.0/sess-42/broadcaststream/abc123/mirrors");
}

// One request at a time: the next starts when the last has answered, as in the other runs.
// Failures are not retried but lower the returned count.
QCoro::Task<int> gateRun()
{
    int okay = 0;
    for (int i = 0; i < kRequests; ++i) {
        const auto response = co_await Connector::SendRegularRequest(Common::HttpRequestType::GET, benchUrl(),
                                                                     g_server->host(), QString());
        okay += response.IsOkay ? 1 : 0;
    }
    co_return okay;
}

// The platform client alone with the same four headers, awaited on this thread: the
// transport's cost apart from the gate's own work.
QCoro::Task<int> clientRun()
{
    // Built once and sent unchanged each time, so no signing or URL building falls into this run.
    // The query and header values are those of curlRun().
    Platform::HttpRequest request;
    request.url = QUrl(benchUrl() + QStringLiteral("?_dc=1"));
    request.headers = {{"Host", g_server->host().toUtf8()},
                       {"X-QRT-Timestamp", "1511000000"},
                       {"X-QRT-UID", Tests::FakeCatalogueServer::kUserUid},
                       {"Authorization", "KVB WEB0001:uljhpXKegh+ulA8F7nTg9iDqjfE="}};
    const Platform::HttpClient client;
    int okay = 0;
    for (int i = 0; i < kRequests; ++i) {
        const Platform::HttpReply reply = co_await client.sendAsync(request);
        okay += reply.status == 200 ? 1 : 0;
    }
    co_return okay;
}

// An empty job to the pool and back: what a transfer that cannot run on the awaiting
// thread's loop (one with a sink, or awaited without a loop) pays on top.
QCoro::Task<int> hopRun()
{
    // Each job returns 1, so the sum is the number of finished round trips, by which the caller
    // divides.
    int done = 0;
    for (int i = 0; i < kRequests; ++i)
        done += co_await Platform::runOnPool([] { return 1; });
    co_return done;
}

// Returning the full size tells libcurl that the data was taken; a smaller number would fail the
// transfer. Without a callback the bodies would go to standard output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Blocks the calling thread. One handle serves all the requests, so libcurl can keep its
// connection open; a new run starts with a new handle.
int curlRun()
{
    CURL* handle = curl_easy_init();
    const QByteArray url = benchUrl().toUtf8() + "?_dc=1";
    const QByteArray caFile = g_server->caFile().toLocal8Bit();
    const QByteArray resolve = g_server->resolveOverrides().first().toUtf8();
    curl_slist* resolveList = curl_slist_append(nullptr, resolve.constData());
    // curl_slist_append copies each line, so the temporary byte arrays may go; the lists
    // themselves are not copied by the handle and must live until it is done.
    curl_slist* headers = nullptr;
    for (const QByteArray& line : {"Host: " + g_server->host().toUtf8(), QByteArray("X-QRT-Timestamp: 1511000000"),
                                   QByteArray("X-QRT-UID: ") + Tests::FakeCatalogueServer::kUserUid,
                                   QByteArray("Authorization: KVB WEB0001:uljhpXKegh+ulA8F7nTg9iDqjfE=")})
        headers = curl_slist_append(headers, line.constData());
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_RESOLVE, resolveList);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
    // Keeps libcurl from using signals, which do not suit a process with several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    int okay = 0;
    for (int i = 0; i < kRequests; ++i) {
        long status = 0;
        // CURLE_OK only says that the transfer worked, and an HTTP error would pass it too, so the
        // status is checked as well.
        if (curl_easy_perform(handle) == CURLE_OK
            && curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200)
            ++okay;
    }
    // The handle goes before the two lists it points to.
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolveList);
    return okay;
}

// User plus system time of the calling thread alone, so work on pool threads is left out. Whole
// seconds and microseconds are joined: 1 s and 250,000 us give 1.25.
double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_SignedGetsThroughTheGate(benchmark::State& state)
{
    double gateSeconds = 0;
    double curlSeconds = 0;
    double clientSeconds = 0;
    // The four runs follow each other, and the end of one is the start of the next. The CPU
    // readings sit between them and add only one system call to a span.
    for (auto _ : state) {
        const double cpu0 = threadCpuSeconds();
        const auto gateStart = SteadyClock::now();
        const int gateOkay = QCoro::waitFor(gateRun());
        const auto gateEnd = SteadyClock::now();
        const double cpu1 = threadCpuSeconds();
        const int curlOkay = curlRun();
        const auto curlEnd = SteadyClock::now();
        const double cpu2 = threadCpuSeconds();
        const int clientOkay = QCoro::waitFor(clientRun());
        const auto clientEnd = SteadyClock::now();
        const double cpu3 = threadCpuSeconds();
        const int hops = QCoro::waitFor(hopRun());
        const auto hopEnd = SteadyClock::now();
        // Microseconds for one round trip: 20 ms over 1,000 hops gives 20.
        state.counters["hop_us"] = std::chrono::duration<double, std::micro>(hopEnd - clientEnd).count() / hops;
        // CPU of the awaiting (UI) thread: the gate's own work and the transfers it drives.
        state.counters["gate_ui_cpu_ms"] = (cpu1 - cpu0) * 1000;
        state.counters["client_ui_cpu_ms"] = (cpu3 - cpu2) * 1000;
        // A failed request may end early and flatter the time, so a single one voids the
        // benchmark.
        if (gateOkay != kRequests || curlOkay != kRequests || clientOkay != kRequests) {
            state.SkipWithError("a request failed");
            return;
        }
        gateSeconds = std::chrono::duration<double>(gateEnd - gateStart).count();
        curlSeconds = std::chrono::duration<double>(curlEnd - gateEnd).count();
        clientSeconds = std::chrono::duration<double>(clientEnd - curlEnd).count();
        // Only the gate's time counts as the iteration's, although the other runs happen in it
        // too. The three times are overwritten, so the counters after the loop show the last
        // iteration.
        state.SetIterationTime(gateSeconds);
    }
    state.counters["gate_ms"] = gateSeconds * 1000;
    state.counters["curl_ms"] = curlSeconds * 1000;
    state.counters["client_ms"] = clientSeconds * 1000;
    state.counters["client_ratio_to_curl"] = clientSeconds > 0 ? curlSeconds / clientSeconds : 0;
    // Throughput of the gate as a share of bare libcurl's.
    state.counters["ratio_to_curl"] = gateSeconds > 0 ? curlSeconds / gateSeconds : 0;
}

} // namespace

// The count is fixed because one iteration already makes 3,000 requests and 1,000 hops.
BENCHMARK(BM_SignedGetsThroughTheGate)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Comes first, so the settings written further down land in the temporary home.
    Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Platform::ProcessLifetime lifetime;
    Tests::FakeCatalogueServer server;
    if (!server.start()) {
        qCritical("the catalogue server did not start");
        return 1;
    }
    // Set as the fallback, the route answers whatever path and query the gate sends.
    Tests::HttpTestRoute ok;
    ok.body = Tests::FakeCatalogueServer::fixture(QStringLiteral("mirrors.json"));
    server.setFallback(ok);
    g_server = &server;
    // Changed before a client is made: clientRun() builds its client without arguments and so
    // depends on these defaults for the certificate file and the host.
    Platform::HttpClientSettings settings = Platform::HttpClient::defaultSettings();
    settings.caFile = server.caFile();
    settings.resolveOverrides = server.resolveOverrides();
    Platform::HttpClient::setDefaultSettings(settings);
    // The user and key that the gate signs with; the user is the one in the fixed headers above.
    Common::LocalSettings::SetUserUid(QString::fromLatin1(Tests::FakeCatalogueServer::kUserUid));
    Common::LocalSettings::SetSecurityKey(QString::fromLatin1(Tests::FakeCatalogueServer::kSecurityKey));

    // The benchmark was registered before main() began but runs only here, once the server, the
    // defaults and the settings are ready.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
