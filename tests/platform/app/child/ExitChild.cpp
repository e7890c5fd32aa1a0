// A program that leaves work running when main returns: TLS transfers on pool threads, a pool
// timer that starts more of them, a long delay and a background download. It has to end
// within a moment, with status 0 and no sanitizer report.
//
// exit_child <https address> <CA file> <folder>

#include "platform/app/ProcessLifetime.h"
#include "platform/async/DelayAwaitable.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/PoolTimer.h"
#include "platform/async/RunOnPool.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace Corvane::Platform;
using namespace std::chrono_literals;

namespace {

QCoro::Task<> fetchOnPool(HttpClient client, QUrl url)
{
    auto job = [client = std::move(client), url = std::move(url)] {
        HttpRequest request;
        request.url = url;
        return client.send(request);
    };
    const HttpReply reply = co_await runOnPool(job);
    if (reply.status != 200)
        std::fprintf(stderr, "transfer failed: %d\n", reply.status);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ProcessLifetime lifetime;
    if (argc != 4)
        return 2;
    const QUrl address(QString::fromLocal8Bit(argv[1]));
    HttpClientSettings settings = HttpClient::defaultSettings();
    settings.caFile = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const HttpClient client(settings);

    // Some transfers end before main returns, some are still on the way. (Those on the way are
    // plain pool jobs: a coroutine that would resume on the stopped event loop stays suspended.)
    QCoro::waitFor(fetchOnPool(client, address));
    for (int i = 0; i < 4; ++i) {
        QThreadPool::globalInstance()->start([client, address] {
            HttpRequest request;
            request.url = address;
            client.send(request);
        });
    }

    auto timer = std::make_shared<PoolTimer>();
    timer->start(5ms, [client, address] {
        HttpRequest request;
        request.url = address;
        client.send(request);
    });
    // Kept until the exit handlers run: the process's lifetime, not the timer's owner, has to
    // stop its ticks.
    static const std::shared_ptr<PoolTimer> kept = timer;

    fireAndForget(delay(1h), QStringLiteral("exit child delay"));

    DownloadServiceSettings downloads;
    downloads.registryFile = folder + QStringLiteral("/BackgroundTransfers.json");
    downloads.allowedRoots = {folder};
    downloads.http = settings;
    DownloadService::setShared(std::make_shared<DownloadService>(downloads));
    auto download = DownloadService::shared()->CreateDownload(address.resolved(QUrl(QStringLiteral("/slow"))),
                                                              folder + QStringLiteral("/episode"));
    // Held until the process is gone, as the app holds a download it leaves running.
    static auto* const running = new QCoro::Task<>(download->StartAsync(CancellationToken(), {}));
    Q_UNUSED(running);

    // Let the timer and the download get going before the end.
    QCoro::waitFor(delay(30ms));
    return 0;
}
