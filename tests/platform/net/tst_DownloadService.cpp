#include "platform/app/ProcessLifetime.h"
#include "platform/async/Cancellation.h"
#include "platform/async/FireAndForget.h"
#include "platform/net/DownloadService.h"
#include "platform/storage/FutureAccessList.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestCertificate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace Corvane::Platform;
using Corvane::Tests::RangeFileServer;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

QByteArray sourceBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return sha256(file.readAll());
}

DownloadServiceSettings settingsIn(const QString& folder)
{
    DownloadServiceSettings settings;
    settings.registryFile = folder + QStringLiteral("/registry/BackgroundTransfers.json");
    settings.allowedRoots = {folder};
    return settings;
}

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray registryRow(const QString& guid, const QString& url, const QString& file, qint64 done, qint64 total,
                       const QByteArray& etag, const QByteArray& lastModified = QByteArray())
{
    return QStringLiteral(
               R"({"guid":"%1","url":"%2","file":"%3","bytesDone":%4,"total":%5,"etag":"%6","lastModified":"%7","state":"running"})")
        .arg(guid, url, file)
        .arg(done)
        .arg(total)
        .arg(QString::fromLatin1(QByteArray(etag).replace('"', "\\\"")), QString::fromLatin1(lastModified))
        .toUtf8();
}

// Awaits the download with a progress recorder.
struct Recorded {
    std::mutex mutex;
    QList<DownloadProgress> reports;
    // The threads the reports came on.
    std::set<std::thread::id> threads;
    QString failure;
    bool canceled = false;
};

QCoro::Task<> await(std::shared_ptr<DownloadOperation> operation, bool start, CancellationToken token,
                    std::shared_ptr<Recorded> recorded)
{
    DownloadProgressCallback progress = [recorded](const DownloadProgress& report) {
        std::lock_guard lock(recorded->mutex);
        recorded->reports.append(report);
        recorded->threads.insert(std::this_thread::get_id());
    };
    try {
        if (start)
            co_await operation->StartAsync(token, progress);
        else
            co_await operation->AttachAsync(token, progress);
    } catch (const OperationCanceled&) {
        recorded->canceled = true;
    } catch (const std::exception& error) {
        recorded->failure = QString::fromUtf8(error.what());
    }
}

// The child of the crash test: downloads and reports its bytes on standard output until killed.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ProcessLifetime lifetime;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    DownloadService service(settingsIn(folder));
    auto operation = service.CreateDownload(QUrl(QString::fromLocal8Bit(argv[3])), folder + QStringLiteral("/episode"));
    std::printf("guid %s\n", operation->GuidText().toLatin1().constData());
    std::fflush(stdout);
    DownloadProgressCallback progress = [](const DownloadProgress& report) {
        std::printf("bytes %llu\n", static_cast<unsigned long long>(report.BytesReceived));
        std::fflush(stdout);
    };
    fireAndForget(operation->StartAsync(CancellationToken(), progress), QStringLiteral("child download"));
    return app.exec();
}

} // namespace

class TestDownloadService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressRisesToHundred();
    void cancelEndsTheTransfer();
    void killedDownloadResumesWithRange();
    void resumeDecisions_data();
    void resumeDecisions();
    void twentyAtOnce();
    void spreadOverThreads_data();
    void spreadOverThreads();
    void closingKeepsThemForTheNextStart();
    void hostileRegistry_data();
    void hostileRegistry();
    void refusedDownloads_data();
    void refusedDownloads();
    void pickedFolderIsAllowed();
    void tlsIsVerified_data();
    void tlsIsVerified();
};

void TestDownloadService::progressRisesToHundred()
{
    QTemporaryDir dir;
    const QByteArray source = sourceBytes(1024 * 1024, 1);
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(source);
    server.setEtag("\"v1\"");
    server.setPacing(32 * 1024, 5);
    DownloadService service(settingsIn(dir.path()));
    auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/e.mp3"))),
                                            dir.path() + QStringLiteral("/e"));
    QCOMPARE(operation->GuidText().size(), 36);
    QCOMPARE(operation->GuidText(), operation->GuidText().toLower());
    QCOMPARE(operation->Progress().Status, DownloadStatus::Idle);

    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(operation, true, CancellationToken(), recorded));
    QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
    QCOMPARE(operation->Progress().Status, DownloadStatus::Completed);
    QCOMPARE(fileSha256(operation->ResultFile()), sha256(source));

    std::lock_guard lock(recorded->mutex);
    QVERIFY(recorded->reports.size() >= 3);
    QVERIFY(recorded->reports.size() <= 101 + 20);
    quint64 last = 0;
    for (const DownloadProgress& report : recorded->reports) {
        QVERIFY(report.BytesReceived >= last);
        QCOMPARE(report.TotalBytesToReceive, quint64(source.size()));
        last = report.BytesReceived;
    }
    const DownloadProgress final = recorded->reports.constLast();
    QCOMPARE(final.BytesReceived * 100 / final.TotalBytesToReceive, quint64(100));
    // An ended download leaves the list and the registry.
    QVERIFY(service.GetCurrentDownloads().isEmpty());
    DownloadService again(settingsIn(dir.path()));
    QVERIFY(again.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::cancelEndsTheTransfer()
{
    QTemporaryDir dir;
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(sourceBytes(4 * 1024 * 1024, 2));
    server.setPacing(16 * 1024, 20);
    DownloadService service(settingsIn(dir.path()));
    auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/e.mp3"))),
                                            dir.path() + QStringLiteral("/e"));
    CancellationSource source;
    auto recorded = std::make_shared<Recorded>();
    auto task = await(operation, true, source.get_token(), recorded);
    QTRY_VERIFY(operation->Progress().BytesReceived > 0);
    QCOMPARE(service.GetCurrentDownloads().size(), 1);
    source.request_stop();
    QCoro::waitFor(std::move(task));
    QVERIFY(recorded->canceled);
    QCOMPARE(operation->Progress().Status, DownloadStatus::Canceled);
    QVERIFY(service.GetCurrentDownloads().isEmpty());
    DownloadService again(settingsIn(dir.path()));
    QVERIFY(again.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::killedDownloadResumesWithRange()
{
    QTemporaryDir dir;
    const QByteArray source = sourceBytes(3 * 1024 * 1024, 3);
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(source);
    server.setEtag("\"episode-1\"");
    server.setPacing(32 * 1024, 10);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--download-child"), dir.path(), server.url(QStringLiteral("/e.mp3"))});
    QVERIFY(child.waitForStarted());
    QByteArray guid;
    qint64 seen = 0;
    while (seen < 512 * 1024) {
        if (!child.canReadLine())
            QVERIFY2(child.waitForReadyRead(20000), "the child reported no progress");
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("guid "))
                guid = line.mid(5);
            else if (line.startsWith("bytes "))
                seen = line.mid(6).toLongLong();
        }
    }
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QString file = dir.path() + QStringLiteral("/episode");
    const qint64 kept = QFileInfo(file).size();
    QVERIFY(kept >= 512 * 1024);
    QVERIFY(kept < source.size());

    server.setPacing(0, 0);
    DownloadService service(settingsIn(dir.path()));
    const auto current = service.GetCurrentDownloads();
    QCOMPARE(current.size(), 1);
    const auto operation = current.first();
    QCOMPARE(operation->GuidText().toLatin1(), guid);
    QCOMPARE(operation->ResultFile(), file);
    QCOMPARE(operation->Progress().Status, DownloadStatus::PausedByApplication);
    QCOMPARE(operation->Progress().BytesReceived, quint64(kept));

    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(operation, false, CancellationToken(), recorded));
    QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
    const RangeFileServer::Request resumed = server.requests().constLast();
    QCOMPARE(resumed.header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(resumed.header("If-Range"), QByteArray("\"episode-1\""));
    QCOMPARE(fileSha256(file), sha256(source));
    QVERIFY(service.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::resumeDecisions_data()
{
    QTest::addColumn<bool>("honorRange");
    QTest::addColumn<QByteArray>("storedEtag");
    QTest::addColumn<QByteArray>("serverEtag");
    QTest::addColumn<QByteArray>("lastModified");
    QTest::addColumn<bool>("keptIsStale");
    QTest::addColumn<QByteArray>("sentIfRange");

    // The kept bytes are the old content's wherever a whole answer is expected, so a resume that
    // wrongly appends gives the wrong file.
    QTest::newRow("tag holds: 206 appends")
        << true << QByteArray("\"a\"") << QByteArray("\"a\"") << QByteArray() << false << QByteArray("\"a\"");
    QTest::newRow("server ignores Range: 200 starts over")
        << false << QByteArray("\"a\"") << QByteArray("\"a\"") << QByteArray() << true << QByteArray("\"a\"");
    QTest::newRow("changed tag: starts over")
        << true << QByteArray("\"a\"") << QByteArray("\"b\"") << QByteArray() << true << QByteArray("\"a\"");
    QTest::newRow("date only: 206 appends")
        << true << QByteArray() << QByteArray() << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT") << false
        << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT");
    QTest::newRow("weak tag guards nothing: date used")
        << true << QByteArray("W/\"a\"") << QByteArray("W/\"a\"") << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT")
        << false << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT");
}

void TestDownloadService::resumeDecisions()
{
    QFETCH(bool, honorRange);
    QFETCH(QByteArray, storedEtag);
    QFETCH(QByteArray, serverEtag);
    QFETCH(QByteArray, lastModified);
    QFETCH(bool, keptIsStale);
    QFETCH(QByteArray, sentIfRange);

    QTemporaryDir dir;
    const QByteArray source = sourceBytes(600 * 1000, 4);
    const QByteArray old = sourceBytes(600 * 1000, 5);
    const qint64 kept = 200 * 1000;
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(source);
    server.setEtag(serverEtag);
    server.setLastModified(lastModified);
    server.setHonorRange(honorRange);

    const QString file = dir.path() + QStringLiteral("/e");
    writeText(file, (keptIsStale ? old : source).left(kept));
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    writeText(settingsIn(dir.path()).registryFile,
              "["
                  + registryRow(guid, server.url(QStringLiteral("/e.mp3")), file, kept, source.size(), storedEtag,
                                lastModified)
                  + "]");

    DownloadService service(settingsIn(dir.path()));
    const auto current = service.GetCurrentDownloads();
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first()->GuidText(), guid);
    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(current.first(), false, CancellationToken(), recorded));
    QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
    QCOMPARE(fileSha256(file), sha256(source));
    const auto requests = server.requests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first().header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(requests.first().header("If-Range"), sentIfRange);
    QCOMPARE(requests.size(), 1);
}

void TestDownloadService::twentyAtOnce()
{
    QTemporaryDir dir;
    RangeFileServer server;
    QVERIFY(server.start());
    const QByteArray source = sourceBytes(256 * 1024, 6);
    server.setContent(source);
    // Paced so that all of them are on the wire together.
    server.setPacing(16 * 1024, 20);
    DownloadService service(settingsIn(dir.path()));
    std::vector<std::shared_ptr<DownloadOperation>> operations;
    std::vector<QCoro::Task<>> tasks;
    std::vector<std::shared_ptr<Recorded>> recorded;
    for (int i = 0; i < 20; ++i) {
        operations.push_back(service.CreateDownload(QUrl(server.url(QStringLiteral("/e%1.mp3").arg(i))),
                                                    dir.path() + QStringLiteral("/e%1").arg(i)));
        recorded.push_back(std::make_shared<Recorded>());
        tasks.push_back(await(operations.back(), true, CancellationToken(), recorded.back()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 20, 10000);
    // Every one has begun before any could have ended.
    QVERIFY(server.bytesSent() < 20 * source.size());
    for (auto& task : tasks)
        QCoro::waitFor(std::move(task));
    for (int i = 0; i < 20; ++i) {
        QVERIFY2(recorded[i]->failure.isEmpty(), qPrintable(recorded[i]->failure));
        QCOMPARE(fileSha256(operations[i]->ResultFile()), sha256(source));
    }
    QVERIFY(service.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::spreadOverThreads_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("downloads");
    QTest::newRow("one thread carries all") << 1 << 4;
    QTest::newRow("three threads for six") << 3 << 6;
    QTest::newRow("one per core") << 0 << 6;
}

void TestDownloadService::spreadOverThreads()
{
    QFETCH(int, threads);
    QFETCH(int, downloads);
    QTemporaryDir dir;
    RangeFileServer server;
    QVERIFY(server.start());
    const QByteArray source = sourceBytes(256 * 1024, 9);
    server.setContent(source);
    // Paced so that all of them run together.
    server.setPacing(16 * 1024, 20);
    DownloadServiceSettings settings = settingsIn(dir.path());
    settings.transferThreads = threads;
    DownloadService service(settings);
    std::vector<std::shared_ptr<DownloadOperation>> operations;
    std::vector<QCoro::Task<>> tasks;
    std::vector<std::shared_ptr<Recorded>> recorded;
    CancellationSource first;
    for (int i = 0; i < downloads; ++i) {
        operations.push_back(service.CreateDownload(QUrl(server.url(QStringLiteral("/e%1.mp3").arg(i))),
                                                    dir.path() + QStringLiteral("/e%1").arg(i)));
        recorded.push_back(std::make_shared<Recorded>());
        tasks.push_back(
            await(operations.back(), true, i == 0 ? first.get_token() : CancellationToken(), recorded.back()));
    }
    // A cancel reaches the thread that carries the download and leaves the others alone.
    QTRY_VERIFY(operations[0]->Progress().BytesReceived > 0);
    first.request_stop();
    for (auto& task : tasks)
        QCoro::waitFor(std::move(task));

    QVERIFY(recorded[0]->canceled);
    QCOMPARE(operations[0]->Progress().Status, DownloadStatus::Canceled);
    std::set<std::thread::id> used;
    for (int i = 0; i < downloads; ++i) {
        std::lock_guard lock(recorded[i]->mutex);
        // A download's reports all come on one thread.
        QCOMPARE(recorded[i]->threads.size(), std::size_t(1));
        used.insert(*recorded[i]->threads.begin());
        if (i == 0)
            continue;
        QVERIFY2(recorded[i]->failure.isEmpty(), qPrintable(recorded[i]->failure));
        QCOMPARE(fileSha256(operations[i]->ResultFile()), sha256(source));
    }
    // Downloads that run together go to threads of their own, as far as the cap allows.
    const int cap = threads > 0 ? threads : int(std::clamp(std::thread::hardware_concurrency(), 1U, 16U));
    QCOMPARE(int(used.size()), std::min(cap, downloads));
    QVERIFY(!used.count(std::this_thread::get_id()));
    QVERIFY(service.GetCurrentDownloads().isEmpty());
    DownloadService again(settingsIn(dir.path()));
    QVERIFY(again.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::closingKeepsThemForTheNextStart()
{
    QTemporaryDir dir;
    RangeFileServer server;
    QVERIFY(server.start());
    const QByteArray source = sourceBytes(1024 * 1024, 10);
    server.setContent(source);
    server.setEtag("\"e\"");
    server.setPacing(16 * 1024, 20);
    constexpr int kDownloads = 3;
    DownloadServiceSettings settings = settingsIn(dir.path());
    settings.transferThreads = 2;
    auto service = std::make_unique<DownloadService>(settings);
    std::vector<std::shared_ptr<DownloadOperation>> operations;
    std::vector<QCoro::Task<>> tasks;
    std::vector<std::shared_ptr<Recorded>> recorded;
    for (int i = 0; i < kDownloads; ++i) {
        operations.push_back(service->CreateDownload(QUrl(server.url(QStringLiteral("/e%1.mp3").arg(i))),
                                                     dir.path() + QStringLiteral("/e%1").arg(i)));
        recorded.push_back(std::make_shared<Recorded>());
        tasks.push_back(await(operations.back(), true, CancellationToken(), recorded.back()));
    }
    for (const auto& operation : operations)
        QTRY_VERIFY(operation->Progress().BytesReceived > 0);
    // Closing the service ends every awaiter, whichever thread carried its download.
    service.reset();
    for (auto& task : tasks)
        QCoro::waitFor(std::move(task));
    for (int i = 0; i < kDownloads; ++i) {
        QCOMPARE(recorded[i]->failure, QStringLiteral("the download service closed"));
        QCOMPARE(operations[i]->Progress().Status, DownloadStatus::PausedByApplication);
    }

    server.setPacing(0, 0);
    const qsizetype asked = server.requests().size();
    DownloadService again(settings);
    const auto current = again.GetCurrentDownloads();
    QCOMPARE(current.size(), kDownloads);
    std::vector<QCoro::Task<>> attached;
    std::vector<std::shared_ptr<Recorded>> attachedRecorded;
    for (const auto& operation : current) {
        QCOMPARE(operation->Progress().Status, DownloadStatus::PausedByApplication);
        QCOMPARE(operation->Progress().BytesReceived, quint64(QFileInfo(operation->ResultFile()).size()));
        attachedRecorded.push_back(std::make_shared<Recorded>());
        attached.push_back(await(operation, false, CancellationToken(), attachedRecorded.back()));
    }
    for (auto& task : attached)
        QCoro::waitFor(std::move(task));
    for (int i = 0; i < kDownloads; ++i) {
        QVERIFY2(attachedRecorded[i]->failure.isEmpty(), qPrintable(attachedRecorded[i]->failure));
        QCOMPARE(fileSha256(current[i]->ResultFile()), sha256(source));
    }
    const QList<RangeFileServer::Request> requests = server.requests().mid(asked);
    QCOMPARE(requests.size(), kDownloads);
    for (const RangeFileServer::Request& request : requests) {
        QVERIFY(request.header("Range").startsWith("bytes="));
        QCOMPARE(request.header("If-Range"), QByteArray("\"e\""));
    }
    QVERIFY(again.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::hostileRegistry_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("listed");

    const QString guid = QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    const QString url = QStringLiteral("http://127.0.0.1:9/e.mp3");
    const QByteArray good = registryRow(guid, url, QStringLiteral("ROOT/e"), 0, 0, "\"a\"");
    auto row = [&](const QString& g, const QString& u, const QString& f, const QByteArray& etag = "\"a\"") {
        return registryRow(g, u, f, 0, 0, etag);
    };
    const QString other = QStringLiteral("0e984725-c51c-4bf4-9960-e1c80e27aba0");

    QTest::newRow("good") << "[" + good + "]" << 1;
    QTest::newRow("not JSON") << QByteArray("[{\"guid\":") << 0;
    QTest::newRow("object, not array") << good << 0;
    QTest::newRow("deep nesting") << QByteArray(200000, '[') << 0;
    QTest::newRow("outside the root") << "[" + row(other, url, QStringLiteral("/etc/passwd")) + "," + good + "]" << 1;
    QTest::newRow("dot-dot") << "[" + row(other, url, QStringLiteral("ROOT/../x")) + "," + good + "]" << 1;
    QTest::newRow("relative") << "[" + row(other, url, QStringLiteral("e2")) + "," + good + "]" << 1;
    QTest::newRow("link out") << "[" + row(other, url, QStringLiteral("ROOT/link")) + "," + good + "]" << 1;
    QTest::newRow("file scheme") << "[" + row(other, QStringLiteral("file:///etc/passwd"), QStringLiteral("ROOT/e2"))
            + "," + good + "]" << 1;
    QTest::newRow("header injection") << "[" + row(other, url, QStringLiteral("ROOT/e2"), "a\\r\\nX-Evil: 1") + ","
            + good + "]" << 1;
    QTest::newRow("repeated GUID") << "[" + good + "," + row(guid, url, QStringLiteral("ROOT/e2")) + "]" << 1;
    QTest::newRow("repeated file") << "[" + good + "," + row(other, url, QStringLiteral("ROOT/e")) + "]" << 1;
    QTest::newRow("bad GUID") << "[" + row(QStringLiteral("nope"), url, QStringLiteral("ROOT/e2")) + "," + good + "]"
                              << 1;
    QTest::newRow("wrong types") << QByteArray(R"([{"guid":1,"url":[],"file":{},"bytesDone":"x","state":"running"},)")
            + good + "]" << 1;
    QTest::newRow("negative count")
        << QByteArray(
               R"([{"guid":"0e984725-c51c-4bf4-9960-e1c80e27aba0","url":"http://127.0.0.1:9/e","file":"ROOT/e2","bytesDone":-5,"state":"running"},)")
            + good + "]"
        << 1;
    QTest::newRow("element not object") << "[1,null,\"x\"," + good + "]" << 1;
}

void TestDownloadService::hostileRegistry()
{
    QFETCH(QByteArray, text);
    QFETCH(int, listed);
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(QFile::link(outside.path() + QStringLiteral("/target"), dir.path() + QStringLiteral("/link")));
    writeText(settingsIn(dir.path()).registryFile, QByteArray(text).replace("ROOT", dir.path().toUtf8()));
    DownloadService service(settingsIn(dir.path()));
    const auto current = service.GetCurrentDownloads();
    QCOMPARE(current.size(), listed);
    for (const auto& operation : current)
        QVERIFY(operation->ResultFile().startsWith(dir.path() + u'/'));
}

void TestDownloadService::refusedDownloads_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/e.mp3") << QStringLiteral("ROOT/e");
    QTest::newRow("file outside") << QStringLiteral("http://127.0.0.1/e.mp3") << QStringLiteral("/tmp/corvane-outside");
    QTest::newRow("same file as a running one")
        << QStringLiteral("http://127.0.0.1/other.mp3") << QStringLiteral("ROOT/first");
}

void TestDownloadService::refusedDownloads()
{
    QFETCH(QString, url);
    QFETCH(QString, file);
    QTemporaryDir dir;
    DownloadService service(settingsIn(dir.path()));
    auto first = service.CreateDownload(QUrl(QStringLiteral("http://127.0.0.1/e.mp3")),
                                        dir.path() + QStringLiteral("/first"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             service.CreateDownload(QUrl(url), file.replace(QStringLiteral("ROOT"), dir.path())));
    QCOMPARE(service.GetCurrentDownloads().size(), 1);
}

void TestDownloadService::pickedFolderIsAllowed()
{
    QTemporaryDir dir;
    QTemporaryDir picked;
    DownloadService service(settingsIn(dir.path()));
    const QUrl url(QStringLiteral("http://127.0.0.1/e.mp3"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, service.CreateDownload(url, picked.path() + QStringLiteral("/e")));
    // A folder the user picks after the service started counts from then on.
    const QString token = FutureAccessList::instance().add(picked.path());
    QVERIFY(service.CreateDownload(url, picked.path() + QStringLiteral("/e")));
    FutureAccessList::instance().remove(token);
}

void TestDownloadService::tlsIsVerified_data()
{
    QTest::addColumn<bool>("withCa");
    QTest::newRow("test CA given") << true;
    QTest::newRow("system store only") << false;
}

void TestDownloadService::tlsIsVerified()
{
    QFETCH(bool, withCa);
    QTemporaryDir dir;
    Corvane::Tests::TestCertificate certificate;
    QVERIFY(certificate.make(dir.path(), QStringLiteral("IP:127.0.0.1")));
    Corvane::Tests::HttpTestServer server;
    QVERIFY(server.startTls(certificate.certificateFile, certificate.keyFile));
    const QByteArray body = sourceBytes(64 * 1024, 8);
    server.setRoute(QStringLiteral("/e.mp3"), {.status = 200, .body = body});
    DownloadServiceSettings settings = settingsIn(dir.path());
    HttpClientSettings http;
    http.totalTimeoutMs = 0;
    if (withCa)
        http.caFile = certificate.certificateFile;
    settings.http = http;
    DownloadService service(settings);
    auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/e.mp3"))),
                                            dir.path() + QStringLiteral("/e"));
    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(operation, true, CancellationToken(), recorded));
    if (withCa) {
        QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
        QCOMPARE(fileSha256(operation->ResultFile()), sha256(body));
    } else {
        QVERIFY(!recorded->failure.isEmpty());
        QCOMPARE(operation->Progress().Status, DownloadStatus::Error);
    }
}

int main(int argc, char** argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--download-child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    const ProcessLifetime lifetime;
    TestDownloadService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DownloadService.moc"
