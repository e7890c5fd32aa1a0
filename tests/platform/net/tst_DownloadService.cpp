/*
 * Runs a download service end to end against local HTTP servers and checks both the bytes on disk
 * and the requests the servers saw. Each test builds a temporary folder and a service whose
 * registry file lies in that folder, so a second service made from the same settings picks up what
 * the first one left. Downloads run through await(), which starts or attaches an operation and
 * stores reports, cancel and failure in a shared Recorded for checking once the task has ended.
 * The crash test runs this same executable again as a child process and kills it, so main()
 * handles the child's switch before Qt Test sees the arguments. Several tests write the registry
 * by hand, and then a part file has to exist before its device and inode can be put into the row.
 */
#include "platform/app/ProcessLifetime.h"
#include "platform/async/Cancellation.h"
#include "platform/async/FireAndForget.h"
#include "platform/net/DownloadService.h"
#include "platform/storage/FutureAccessList.h"
#include "tests/support/DiagnosticCapture.h"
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

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace Corvane::Platform;
using Corvane::Tests::RangeFileServer;

// Being a static of this file, it is set before main() runs, so the home folder is switched before
// an application object or a service exists. The child process goes through the same step, which
// is why the crash test hands its folder over as an argument.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The same size and seed give the same bytes on each call, so a test can rebuild its content.
// Different seeds make contents that a hash tells apart, which is how a file joined from two
// sources shows up.
QByteArray sourceBytes(qsizetype size, quint32 seed)
{
    // Left unset because the loop below writes each byte.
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

// A file that can't be opened gives an empty result. That can't equal a real digest, which has 64
// hex digits, so a missing file fails the comparison instead of passing unseen.
QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return sha256(file.readAll());
}

// The result depends on the folder alone: two services built from it share one registry and accept
// files under that one root. The registry's subfolder isn't made here; tests that plant a registry
// create it themselves.
DownloadServiceSettings settingsIn(const QString& folder)
{
    DownloadServiceSettings settings;
    settings.registryFile = folder + QStringLiteral("/registry/BackgroundTransfers.json");
    settings.allowedRoots = {folder};
    return settings;
}

// By default a failed QVERIFY returns from this helper and not from the test that called it. The
// test is still marked as failed, but its next lines run without the file.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The identity members of a file the service made, as it records them.
QByteArray identityOf(const QString& path)
{
    // The text starts with a comma because registryRow() puts it straight after the "state"
    // member. For a missing file it is empty, which leaves a valid row without identity. stat()
    // follows links, so for a link this would describe the target.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    return ",\"device\":" + QByteArray::number(quint64(info.st_dev))
        + ",\"inode\":" + QByteArray::number(quint64(info.st_ino));
}

QByteArray registryRow(const QString& guid, const QString& url, const QString& file, qint64 done, qint64 total,
                       const QByteArray& etag, const QByteArray& lastModified = QByteArray(),
                       const QByteArray& identity = QByteArray())
{
    // Quotes in the tag are escaped here, but backslashes pass through, so a caller can hand in
    // JSON escapes such as \r\n and have the reader decode them. The later arg() calls scan the
    // text again, so guid, url and file must hold no percent sign followed by a digit: with "%2F"
    // in the url, the byte count would land there and not at %4.
    return QStringLiteral(
               R"({"guid":"%1","url":"%2","file":"%3","bytesDone":%4,"total":%5,"etag":"%6","lastModified":"%7","state":"running"%8})")
        .arg(guid, url, file)
        .arg(done)
        .arg(total)
        .arg(QString::fromLatin1(QByteArray(etag).replace('"', "\\\"")), QString::fromLatin1(lastModified),
             QString::fromLatin1(identity))
        .toUtf8();
}

// A missing file and an empty one both come back empty, so tests compare against text that isn't
// empty where the difference matters.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Awaits the download with a progress recorder.
struct Recorded {
    // Guards reports and threads, which the progress callback fills on a transfer thread. The two
    // result fields below are written by the awaiting coroutine and read by tests once its task is
    // done.
    std::mutex mutex;
    QList<DownloadProgress> reports;
    // The threads the reports came on.
    std::set<std::thread::id> threads;
    // Stays empty when the download completed and also when it was canceled, so a test that
    // expects a cancel has to look at the flag below.
    QString failure;
    bool canceled = false;
};

// Parameters are taken by value because the coroutine outlives the call: its frame has to own the
// operation, the token and the record while suspended. A QCoro task begins running when it is
// called, so tests can watch progress before they wait for it. With start false it attaches to a
// download that an earlier service left in the registry.
QCoro::Task<> await(std::shared_ptr<DownloadOperation> operation, bool start, CancellationToken token,
                    std::shared_ptr<Recorded> recorded)
{
    // The callback holds its own reference to the record, so a report can't outlive the object it
    // writes to.
    DownloadProgressCallback progress = [recorded](const DownloadProgress& report) {
        std::lock_guard lock(recorded->mutex);
        recorded->reports.append(report);
        recorded->threads.insert(std::this_thread::get_id());
    };
    // Both outcomes end up in the record and aren't thrown on, so waitFor() returns normally and
    // the test decides what was expected. The cancel handler comes first to keep a cancel out of
    // the failure text.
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
    // The arguments are the switch, the folder and the url, in that order; main() has checked that
    // all of them are there.
    QCoreApplication app(argc, argv);
    const ProcessLifetime lifetime;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    DownloadService service(settingsIn(folder));
    auto operation = service.CreateDownload(QUrl(QString::fromLocal8Bit(argv[3])), folder + QStringLiteral("/episode"));
    // Printed before the transfer starts, so the parent knows which GUID to look for after the
    // kill. Standard output is a pipe here and would be buffered in blocks; without the flush the
    // parent would wait for lines that are still in this process, and the kill would lose them.
    std::printf("guid %s\n", operation->GuidText().toLatin1().constData());
    std::fflush(stdout);
    DownloadProgressCallback progress = [](const DownloadProgress& report) {
        std::printf("bytes %llu\n", static_cast<unsigned long long>(report.BytesReceived));
        std::fflush(stdout);
    };
    // Nobody waits for the result, as the event loop below keeps the process alive. Nothing here
    // asks the loop to quit, even when the download ends, so the parent has to end the process.
    fireAndForget(operation->StartAsync(CancellationToken(), progress), QStringLiteral("child download"));
    return app.exec();
}

} // namespace

// Qt Test calls each slot without the _data suffix, once for each row that its _data partner adds,
// or once if it has no partner. The tests build their own folders, servers and services, so none
// relies on what another left behind.
class TestDownloadService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressRisesToHundred();
    void cancelEndsTheTransfer();
    void killedDownloadResumesWithRange();
    void resumeDecisions_data();
    void resumeDecisions();
    void brokenTransferResumes_data();
    void brokenTransferResumes();
    void twentyAtOnce();
    void spreadOverThreads_data();
    void spreadOverThreads();
    void closingKeepsThemForTheNextStart();
    void hostileRegistry_data();
    void hostileRegistry();
    void attachRefusesAFilePlantedLater_data();
    void attachRefusesAFilePlantedLater();
    void specialRegistryFiles_data();
    void specialRegistryFiles();
    void registryRewriteIgnoresPlantedLinks();
    void registryFloodLogsASummary_data();
    void registryFloodLogsASummary();
    void refusedDownloads_data();
    void refusedDownloads();
    void pickedFolderIsAllowed();
    void tlsIsVerified_data();
    void tlsIsVerified();
    void redirectsFollowTheHttpPolicy_data();
    void redirectsFollowTheHttpPolicy();
};

void TestDownloadService::progressRisesToHundred()
{
    QTemporaryDir dir;
    const QByteArray source = sourceBytes(1024 * 1024, 1);
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(source);
    server.setEtag("\"v1\"");
    // Slows the server down so that progress can be reported several times before the content is
    // complete.
    server.setPacing(32 * 1024, 5);
    DownloadService service(settingsIn(dir.path()));
    auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/e.mp3"))),
                                            dir.path() + QStringLiteral("/e"));
    // 32 hex digits and 4 hyphens, without braces and in lower case. The same text is the key in
    // the registry, where other tests look it up byte for byte.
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
    // The bound of 121 leaves room for one report at each percent from 0 to 100 and twenty more. A
    // report for each small block received could go past it.
    QVERIFY(recorded->reports.size() <= 101 + 20);
    quint64 last = 0;
    for (const DownloadProgress& report : recorded->reports) {
        // Equal counts in a row are allowed, a falling one isn't. The total has to be right from
        // the first report on, so a listener can divide by it at once.
        QVERIFY(report.BytesReceived >= last);
        QCOMPARE(report.TotalBytesToReceive, quint64(source.size()));
        last = report.BytesReceived;
    }
    const DownloadProgress final = recorded->reports.constLast();
    // The division drops the remainder, so one missing byte would already give 99: 1048575 * 100 /
    // 1048576 is 99.
    QCOMPARE(final.BytesReceived * 100 / final.TotalBytesToReceive, quint64(100));
    // An ended download leaves the list and the registry.
    QVERIFY(service.GetCurrentDownloads().isEmpty());
    // Reads the registry file as the first service left it, which shows that the entry went from
    // disk and not just from memory.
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
    // Waits for real bytes, so that the cancel meets a running transfer and not one that hasn't
    // begun. The 4 MiB are paced to leave plenty still to come.
    QTRY_VERIFY(operation->Progress().BytesReceived > 0);
    QCOMPARE(service.GetCurrentDownloads().size(), 1);
    source.request_stop();
    QCoro::waitFor(std::move(task));
    QVERIFY(recorded->canceled);
    QCOMPARE(operation->Progress().Status, DownloadStatus::Canceled);
    QVERIFY(service.GetCurrentDownloads().isEmpty());
    // A cancel is final: a new service doesn't find the download any more. Closing the service is
    // different and keeps the entry, as closingKeepsThemForTheNextStart() checks.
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
    // The child's error output goes to the test's own, which leaves its standard output to the
    // "guid" and "bytes" lines read below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--download-child"), dir.path(), server.url(QStringLiteral("/e.mp3"))});
    QVERIFY(child.waitForStarted());
    QByteArray guid;
    qint64 seen = 0;
    // Runs until the child has reported 512 KiB. It waits for more output just when no full line
    // is buffered, since a wait with lines already at hand could sit there for nothing. If a wait
    // ends with half a line, the inner loop reads nothing and the next round waits again. The 20
    // seconds apply to each wait and not to the whole loop.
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
    // On Unix this is SIGKILL: no destructor runs and nothing is saved on the way out. The next
    // service has to work with what was on disk at that moment.
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QString file = dir.path() + QStringLiteral("/episode");
    // The file must hold at least what the child reported, so bytes have to be in the file before
    // they are announced. It must also be short of the full 3 MiB, or there would be nothing left
    // to resume.
    const qint64 kept = QFileInfo(file).size();
    QVERIFY(kept >= 512 * 1024);
    QVERIFY(kept < source.size());

    server.setPacing(0, 0);
    DownloadService service(settingsIn(dir.path()));
    // The entry is found again under the GUID the child printed. It waits as paused until somebody
    // attaches, and its count has to equal the size of the file on disk, whatever the child last
    // reported.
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
    // The child's request came first, so the resumed one is the last. Offsets start at 0, so with
    // 524288 bytes kept, "bytes=524288-" asks for the first missing byte and all after it.
    // If-Range makes the server send the whole content if the tag has changed meanwhile.
    const RangeFileServer::Request resumed = server.requests().constLast();
    QCOMPARE(resumed.header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(resumed.header("If-Range"), QByteArray("\"episode-1\""));
    // Hashing the whole file shows that the two parts meet without a gap or an overlap.
    QCOMPARE(fileSha256(file), sha256(source));
    QVERIFY(service.GetCurrentDownloads().isEmpty());
}

void TestDownloadService::resumeDecisions_data()
{
    QTest::addColumn<bool>("honorRange");
    QTest::addColumn<QByteArray>("storedEtag");
    QTest::addColumn<QByteArray>("serverEtag");
    // Goes both into the registry row and to the server, so the date holds in each row that has
    // one.
    QTest::addColumn<QByteArray>("lastModified");
    // When true, the kept part is cut from the old content, otherwise from what the server now
    // has.
    QTest::addColumn<bool>("keptIsStale");
    QTest::addColumn<qint64>("kept");
    // The total the registry holds; 0: the content's size.
    QTest::addColumn<qint64>("storedTotal");
    QTest::addColumn<QByteArray>("sentIfRange");
    // Whether the first request asks for the rest with Range.
    QTest::addColumn<bool>("ranged");
    QTest::addColumn<int>("requestCount");

    const QByteArray date("Wed, 21 Oct 2026 07:28:00 GMT");
    // The kept bytes are the old content's wherever a whole answer is expected, so a resume that
    // wrongly appends gives the wrong file.
    QTest::newRow("tag holds: 206 appends") << true << QByteArray("\"a\"") << QByteArray("\"a\"") << QByteArray()
                                            << false << qint64(200000) << qint64(0) << QByteArray("\"a\"") << true << 1;
    // The tag still matches, but a 200 carries the content from byte 0, so the 200000 kept bytes
    // must be dropped and not added to. The body is already in that answer, hence one request.
    QTest::newRow("server ignores Range: 200 starts over")
        << false << QByteArray("\"a\"") << QByteArray("\"a\"") << QByteArray() << true << qint64(200000) << qint64(0)
        << QByteArray("\"a\"") << true << 1;
    // If-Range names "a" while the server has "b", so the server ignores the range and sends
    // everything in the first answer.
    QTest::newRow("changed tag: starts over")
        << true << QByteArray("\"a\"") << QByteArray("\"b\"") << QByteArray() << true << qint64(200000) << qint64(0)
        << QByteArray("\"a\"") << true << 1;
    QTest::newRow("date only: 206 appends")
        << true << QByteArray() << QByteArray() << date << false << qint64(200000) << qint64(0) << date << true << 1;
    // If-Range needs a strong validator, and a tag starting with W/ is a weak one. The stored date
    // takes its place.
    QTest::newRow("weak tag guards nothing: date used")
        << true << QByteArray("W/\"a\"") << QByteArray("W/\"a\"") << date << false << qint64(200000) << qint64(0)
        << date << true << 1;
    // With neither tag nor date, nothing could tell the server which version the kept bytes belong
    // to, so Range is left out and the file starts over.
    QTest::newRow("no validator: whole content asked for")
        << true << QByteArray() << QByteArray() << QByteArray() << true << qint64(200000) << qint64(0) << QByteArray()
        << false << 1;
    // The registry says 700000, but the partial answer speaks of 600000 bytes. The tag alone would
    // let the rest be appended, so the total is what gives the change away. That answer holds just
    // the tail, so a second request without Range fetches the whole.
    QTest::newRow("other total under the same tag: starts over")
        << true << QByteArray("\"a\"") << QByteArray("\"a\"") << QByteArray() << true << qint64(200000)
        << qint64(700000) << QByteArray("\"a\"") << true << 2;
    // All 600000 bytes are there, so the range starts at offset 600000 while the last valid one is
    // 599999. The server can't satisfy that, and the download counts as complete without asking
    // again.
    QTest::newRow("whole file kept: 416 is completion")
        << true << QByteArray("\"a\"") << QByteArray("\"a\"") << QByteArray() << false << qint64(600000) << qint64(0)
        << QByteArray("\"a\"") << true << 1;
}

void TestDownloadService::resumeDecisions()
{
    QFETCH(bool, honorRange);
    QFETCH(QByteArray, storedEtag);
    QFETCH(QByteArray, serverEtag);
    QFETCH(QByteArray, lastModified);
    QFETCH(bool, keptIsStale);
    QFETCH(qint64, kept);
    QFETCH(qint64, storedTotal);
    QFETCH(QByteArray, sentIfRange);
    QFETCH(bool, ranged);
    QFETCH(int, requestCount);

    QTemporaryDir dir;
    const QByteArray source = sourceBytes(600 * 1000, 4);
    // Another seed and a larger size: the first 200000 bytes differ from the new content, and
    // joining the two gives a wrong hash.
    const QByteArray old = sourceBytes(700 * 1000, 5);
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(source);
    server.setEtag(serverEtag);
    server.setLastModified(lastModified);
    server.setHonorRange(honorRange);

    const QString file = dir.path() + QStringLiteral("/e");
    // The file has to be written before the row is built, because identityOf() reads its inode.
    // Without a matching identity the service would drop the entry, as it does with an existing
    // file it didn't make.
    writeText(file, (keptIsStale ? old : source).left(kept));
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    writeText(settingsIn(dir.path()).registryFile,
              "["
                  + registryRow(guid, server.url(QStringLiteral("/e.mp3")), file, kept,
                                storedTotal > 0 ? storedTotal : source.size(), storedEtag, lastModified,
                                identityOf(file))
                  + "]");

    DownloadService service(settingsIn(dir.path()));
    const auto current = service.GetCurrentDownloads();
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first()->GuidText(), guid);
    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(current.first(), false, CancellationToken(), recorded));
    QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
    QCOMPARE(current.first()->Progress().Status, DownloadStatus::Completed);
    QCOMPARE(fileSha256(file), sha256(source));
    const auto requests = server.requests();
    // The count separates a restart within the same answer from one that had to ask again. Range
    // and If-Range go together: a row that expects no Range expects no If-Range either.
    QCOMPARE(requests.size(), requestCount);
    QCOMPARE(requests.first().header("Range"), ranged ? "bytes=" + QByteArray::number(kept) + '-' : QByteArray());
    QCOMPARE(requests.first().header("If-Range"), ranged ? sentIfRange : QByteArray());
    // Asked again from the start: nothing of the kept bytes is trusted.
    if (requestCount > 1)
        QCOMPARE(requests.last().header("Range"), QByteArray());
}

void TestDownloadService::brokenTransferResumes_data()
{
    // The fault travels as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArray>("etag");
    QTest::addColumn<bool>("completes");

    const int stall = int(RangeFileServer::Fault::Stall);
    const int drop = int(RangeFileServer::Fault::Drop);
    QTest::newRow("stall: goes on with Range") << stall << 1 << QByteArray("\"s\"") << true;
    QTest::newRow("dropped connection: goes on with Range") << drop << 1 << QByteArray("\"s\"") << true;
    QTest::newRow("dropped three times: still goes on") << drop << 3 << QByteArray("\"s\"") << true;
    QTest::newRow("no validator: tried again from the start") << drop << 1 << QByteArray() << true;
    // Each broken answer still brings new bytes, yet the fourth one ends the download: progress
    // doesn't earn further tries.
    QTest::newRow("broken a fourth time: error, partial file kept") << drop << 4 << QByteArray("\"s\"") << false;
}

void TestDownloadService::brokenTransferResumes()
{
    QFETCH(int, fault);
    QFETCH(int, times);
    QFETCH(QByteArray, etag);
    QFETCH(bool, completes);

    QTemporaryDir dir;
    const QByteArray source = sourceBytes(400 * 1000, 11);
    // Where each faulty answer breaks off, so resumed requests start at multiples of 80000.
    constexpr qint64 kPiece = 80 * 1000;
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(source);
    server.setEtag(etag);
    server.setFault(RangeFileServer::Fault(fault), kPiece, times);
    DownloadServiceSettings settings = settingsIn(dir.path());
    // A stall sends no error, so it shows just as a lack of speed; one second keeps the wait for
    // it short. The small retry delay does the same for the pause between tries.
    settings.lowSpeedSeconds = 1;
    settings.retryDelayMs = 10;
    DownloadService service(settings);
    auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/e.mp3"))),
                                            dir.path() + QStringLiteral("/e"));
    auto recorded = std::make_shared<Recorded>();
    auto task = await(operation, true, CancellationToken(), recorded);
    // Polled with a limit before the task is awaited, because waitFor() has none and a stall that
    // goes unnoticed would hang the test.
    QTRY_VERIFY_WITH_TIMEOUT(operation->Progress().Status == DownloadStatus::Completed
                                 || operation->Progress().Status == DownloadStatus::Error,
                             30000);
    QCoro::waitFor(std::move(task));

    const auto requests = server.requests();
    // One request to begin with and at most three retries. With three drops that makes 4; with
    // four drops it is 4 as well, as no fifth is sent.
    QCOMPARE(requests.size(), 1 + std::min(times, 3));
    // Starts at 1 because the first request has nothing to resume. After three drops the ranges
    // begin at 80000, 160000 and 240000; without a validator each retry asks for the whole.
    for (qsizetype i = 1; i < requests.size(); ++i) {
        const QByteArray expected = etag.isEmpty() ? QByteArray() : "bytes=" + QByteArray::number(i * kPiece) + '-';
        QCOMPARE(requests[i].header("Range"), expected);
    }
    if (completes) {
        QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
        QCOMPARE(operation->Progress().Status, DownloadStatus::Completed);
        QCOMPARE(fileSha256(operation->ResultFile()), sha256(source));
    } else {
        QVERIFY(!recorded->failure.isEmpty());
        QCOMPARE(operation->Progress().Status, DownloadStatus::Error);
        // Four answers of 80000 bytes leave 320000 of the 400000. They must be the right ones, in
        // order, and stay on disk after the error.
        QCOMPARE(fileText(operation->ResultFile()), source.left(4 * kPiece));
    }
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
    // Each download gets a file of its own, since the service refuses a second download to a file
    // it already has listed.
    for (int i = 0; i < 20; ++i) {
        operations.push_back(service.CreateDownload(QUrl(server.url(QStringLiteral("/e%1.mp3").arg(i))),
                                                    dir.path() + QStringLiteral("/e%1").arg(i)));
        recorded.push_back(std::make_shared<Recorded>());
        tasks.push_back(await(operations.back(), true, CancellationToken(), recorded.back()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 20, 10000);
    // Every one has begun before any could have ended.
    QVERIFY(server.bytesSent() < 20 * source.size());
    // A task can be moved but not copied, so it is handed over to waitFor(). The others were
    // started in the loop above and go on while one is waited for.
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
    // 0 leaves the number to the machine; the test works out the same cap below.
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
    // Its token goes to the first download alone. The others get a default token, which nothing in
    // this test can stop.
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
        // Taking the first element is sound because the size was compared just above, and a failed
        // comparison leaves the test. The canceled download counts here too, as it was carried by
        // a thread; its file is incomplete, so the checks after this leave it out.
        used.insert(*recorded[i]->threads.begin());
        if (i == 0)
            continue;
        QVERIFY2(recorded[i]->failure.isEmpty(), qPrintable(recorded[i]->failure));
        QCOMPARE(fileSha256(operations[i]->ResultFile()), sha256(source));
    }
    // Downloads that run together go to threads of their own, as far as the cap allows.
    const int cap = threads > 0 ? threads : int(std::clamp(std::thread::hardware_concurrency(), 1U, 16U));
    QCOMPARE(int(used.size()), std::min(cap, downloads));
    // No report came on the test's own thread, so a callback that touches data of that thread
    // needs a lock, as Recorded has.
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
    // Three downloads on two threads, so at least one thread has to let go of more than one
    // download at closing.
    settings.transferThreads = 2;
    // Held by pointer so that it can be destroyed in the middle of the test. The operations are
    // shared and stay readable afterwards.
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
    // Each download must have bytes before the service closes, so that each one has something to
    // resume from.
    for (const auto& operation : operations)
        QTRY_VERIFY(operation->Progress().BytesReceived > 0);
    // Closing the service ends every awaiter, whichever thread carried its download.
    service.reset();
    for (auto& task : tasks)
        QCoro::waitFor(std::move(task));
    for (int i = 0; i < kDownloads; ++i) {
        // Closing comes out as a failure with this exact text and not as a cancel, and the
        // operation is paused, which keeps it in the registry.
        QCOMPARE(recorded[i]->failure, QStringLiteral("the download service closed"));
        QCOMPARE(operations[i]->Progress().Status, DownloadStatus::PausedByApplication);
    }

    server.setPacing(0, 0);
    // Taken before the second service exists, so that mid(asked) below leaves out the requests of
    // the first one.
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
    // One request each: the kept part is good, so nothing is asked for twice. The offsets depend
    // on when the service closed, so the check stops at the "bytes=" prefix; the hashes above
    // prove that they were right.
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

    // No download is started in this test, so the url doesn't have to answer.
    const QString guid = QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    const QString url = QStringLiteral("http://127.0.0.1:9/e.mp3");
    // hostileRegistry() replaces ROOT with the test's folder. The file of this row doesn't exist,
    // so the row needs no identity to be accepted.
    const QByteArray good = registryRow(guid, url, QStringLiteral("ROOT/e"), 0, 0, "\"a\"");
    auto row = [&](const QString& g, const QString& u, const QString& f, const QByteArray& etag = "\"a\"") {
        return registryRow(g, u, f, 0, 0, etag);
    };
    // A second GUID, so that a bad entry is dropped for its own fault and not as a repeat of the
    // good one.
    const QString other = QStringLiteral("0e984725-c51c-4bf4-9960-e1c80e27aba0");

    QTest::newRow("good") << "[" + good + "]" << 1;
    // When the text as a whole isn't a readable array, nothing is listed. In the rows with a bad
    // entry beside the good one, that entry alone is dropped and the count stays 1.
    QTest::newRow("not JSON") << QByteArray("[{\"guid\":") << 0;
    QTest::newRow("object, not array") << good << 0;
    QTest::newRow("deep nesting") << QByteArray(200000, '[') << 0;
    QTest::newRow("outside the root") << "[" + row(other, url, QStringLiteral("/etc/passwd")) + "," + good + "]" << 1;
    // Begins with the root as text but leads to the folder above it, so comparing prefixes of the
    // raw path would let it in.
    QTest::newRow("dot-dot") << "[" + row(other, url, QStringLiteral("ROOT/../x")) + "," + good + "]" << 1;
    QTest::newRow("relative") << "[" + row(other, url, QStringLiteral("e2")) + "," + good + "]" << 1;
    QTest::newRow("link out") << "[" + row(other, url, QStringLiteral("ROOT/link")) + "," + good + "]" << 1;
    QTest::newRow("file scheme") << "[" + row(other, QStringLiteral("file:///etc/passwd"), QStringLiteral("ROOT/e2"))
            + "," + good + "]" << 1;
    // The JSON reader turns \r\n into a real line break. Sent in If-Range, such a tag would begin
    // a header line of its own.
    QTest::newRow("header injection") << "[" + row(other, url, QStringLiteral("ROOT/e2"), "a\\r\\nX-Evil: 1") + ","
            + good + "]" << 1;
    // Here the GUID repeats and the files differ; in the next row it is the other way round. Each
    // of the two has to be unique by itself.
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
    QTest::newRow("hard link to a file outside")
        << "[" + row(other, url, QStringLiteral("ROOT/hard")) + "," + good + "]" << 1;
    // A file of 9 bytes that the test puts into the folder. The next rows differ in what they say
    // about it: no identity, another file's, its own, and one of the wrong type.
    const QByteArray own = "ROOT/own";
    QTest::newRow("existing file the service did not make")
        << "[" + registryRow(other, url, QString::fromUtf8(own), 0, 0, "\"a\"") + "," + good + "]" << 1;
    QTest::newRow("identity of another file") << "["
            + registryRow(other, url, QString::fromUtf8(own), 0, 0, "\"a\"", QByteArray(), "OTHER_IDENTITY") + ","
            + good + "]" << 1;
    // The single row in which both entries stay: device and inode match the file on disk.
    QTest::newRow("identity matches: kept") << "["
            + registryRow(other, url, QString::fromUtf8(own), 0, 0, "\"a\"", QByteArray(), "OWN_IDENTITY") + "," + good
            + "]" << 2;
    // The identity is right, but 9 bytes are on disk where the total says 2, so the file can't be
    // a part of that download.
    QTest::newRow("file larger than its total") << "["
            + registryRow(other, url, QString::fromUtf8(own), 0, 2, "\"a\"", QByteArray(), "OWN_IDENTITY") + "," + good
            + "]" << 1;
    QTest::newRow("mistyped identity") << "["
            + registryRow(other, url, QString::fromUtf8(own), 0, 0, "\"a\"", QByteArray(), ",\"inode\":\"1\"") + ","
            + good + "]" << 1;
}

void TestDownloadService::hostileRegistry()
{
    QFETCH(QByteArray, text);
    QFETCH(int, listed);
    QTemporaryDir dir;
    QTemporaryDir outside;
    // The target is not created, so the link dangles. The entry has to be refused all the same,
    // because writing through the link would create a file outside the root.
    QVERIFY(QFile::link(outside.path() + QStringLiteral("/target"), dir.path() + QStringLiteral("/link")));
    writeText(outside.path() + QStringLiteral("/linked"), "outside");
    // A hard link's path lies inside the root and resolves to itself, so a check of paths alone
    // can't see that the content also belongs to a name outside. Both temporary folders must be on
    // one file system, or link() fails.
    QCOMPARE(::link(QFile::encodeName(outside.path() + QStringLiteral("/linked")).constData(),
                    QFile::encodeName(dir.path() + QStringLiteral("/hard")).constData()),
             0);
    writeText(dir.path() + QStringLiteral("/own"), "own bytes");
    writeText(dir.path() + QStringLiteral("/other"), "other");
    // Possible just now, because the inodes are known once the files exist. Rows without these
    // words stay as they are.
    text.replace("OWN_IDENTITY", identityOf(dir.path() + QStringLiteral("/own")));
    text.replace("OTHER_IDENTITY", identityOf(dir.path() + QStringLiteral("/other")));
    writeText(settingsIn(dir.path()).registryFile, QByteArray(text).replace("ROOT", dir.path().toUtf8()));
    DownloadService service(settingsIn(dir.path()));
    const auto current = service.GetCurrentDownloads();
    QCOMPARE(current.size(), listed);
    // The slash keeps a neighbouring folder whose name merely begins the same from passing.
    for (const auto& operation : current)
        QVERIFY(operation->ResultFile().startsWith(dir.path() + u'/'));
}

// In each row the registry entry is fine when it is read, and the file appears between listing and
// attaching. A check made while loading can't catch that, so it has to be made again when the file
// is opened.
void TestDownloadService::attachRefusesAFilePlantedLater_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("hard link to a file outside") << QStringLiteral("hard link");
    QTest::newRow("file the service did not make") << QStringLiteral("file");
    // Opening a FIFO normally blocks until the other end is opened, which nobody does here.
    QTest::newRow("FIFO: not waited on") << QStringLiteral("fifo");
    QTest::newRow("link to a file outside") << QStringLiteral("symlink");
}

void TestDownloadService::attachRefusesAFilePlantedLater()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    QTemporaryDir outside;
    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(sourceBytes(64 * 1024, 14));
    server.setEtag("\"l\"");
    // Listed while its file did not exist yet.
    const QString file = dir.path() + QStringLiteral("/late");
    // No bytes done and no file on disk, so the entry is accepted without an identity.
    writeText(settingsIn(dir.path()).registryFile,
              "["
                  + registryRow(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                server.url(QStringLiteral("/e.mp3")), file, 0, 0, "\"l\"")
                  + "]");
    DownloadService service(settingsIn(dir.path()));
    const auto current = service.GetCurrentDownloads();
    QCOMPARE(current.size(), 1);

    // Two of the four cases lead to this file, and its text shows afterwards whether anything was
    // written through a link.
    const QString victim = outside.path() + QStringLiteral("/victim");
    writeText(victim, "keep me");
    const QByteArray path = QFile::encodeName(file);
    if (planted == u"hard link")
        QCOMPARE(::link(QFile::encodeName(victim).constData(), path.constData()), 0);
    else if (planted == u"file")
        writeText(file, "keep me");
    else if (planted == u"fifo")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else
        QVERIFY(QFile::link(victim, file));

    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(current.first(), false, CancellationToken(), recorded));
    QVERIFY(!recorded->failure.isEmpty());
    // The refusal ends the operation as an error, and it comes before the server is asked for
    // anything, so no request is seen at the end.
    QCOMPARE(current.first()->Progress().Status, DownloadStatus::Error);
    QCOMPARE(fileText(victim), QByteArray("keep me"));
    if (planted == u"file")
        QCOMPARE(fileText(file), QByteArray("keep me"));
    QVERIFY(server.requests().isEmpty());
}

void TestDownloadService::specialRegistryFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO: not waited on") << QStringLiteral("fifo");
    // The device gives zero bytes without end, so reading until the end of the file would not
    // return.
    QTest::newRow("link to an endless device: not read") << QStringLiteral("zero");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestDownloadService::specialRegistryFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString registry = settingsIn(dir.path()).registryFile;
    // Creates the parent folder alone, as the registry's own name is taken by the special file
    // below.
    QVERIFY(QDir().mkpath(QFileInfo(registry).absolutePath()));
    const QByteArray path = QFile::encodeName(registry);
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == u"zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), registry));
    else
        QVERIFY(QDir().mkpath(registry));
    // Set up ahead of the service so that what it logs about the registry is caught. The list has
    // to be empty, but the reason must not go unmentioned.
    Corvane::Tests::DiagnosticCapture capture;
    DownloadService service(settingsIn(dir.path()));
    QVERIFY(service.GetCurrentDownloads().isEmpty());
    QVERIFY(capture.shortTexts().join(u'\n').contains(QStringLiteral("Download registry")));
}

void TestDownloadService::registryRewriteIgnoresPlantedLinks()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString victim = outside.path() + QStringLiteral("/victim");
    writeText(victim, "keep me");
    const QString registry = settingsIn(dir.path()).registryFile;
    QVERIFY(QDir().mkpath(QFileInfo(registry).absolutePath()));
    // The names a rewrite beside the registry might pick.
    QVERIFY(QFile::link(victim, registry + QStringLiteral(".new")));
    QVERIFY(QFile::link(victim, registry + QStringLiteral(".tmp")));

    RangeFileServer server;
    QVERIFY(server.start());
    server.setContent(sourceBytes(256 * 1024, 12));
    server.setEtag("\"p\"");
    server.setPacing(16 * 1024, 20);
    {
        DownloadService service(settingsIn(dir.path()));
        auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/e.mp3"))),
                                                dir.path() + QStringLiteral("/e"));
        auto recorded = std::make_shared<Recorded>();
        auto task = await(operation, true, CancellationToken(), recorded);
        // The paced transfer is still running at this point, so a rewrite that lists it can be
        // seen before the entry is removed at the end.
        QTRY_VERIFY(operation->Progress().BytesReceived > 0);
        // Written while the download runs: the registry lists it.
        QTRY_VERIFY(fileText(registry).contains(operation->GuidText().toLatin1()));
        QCoro::waitFor(std::move(task));
        QVERIFY2(recorded->failure.isEmpty(), qPrintable(recorded->failure));
    }
    // The service is gone by now, as the block above has closed, so no further rewrite can change
    // what is checked here. The registry itself must have stayed an ordinary file; with the two
    // links that makes the three names counted below.
    QCOMPARE(fileText(victim), QByteArray("keep me"));
    QVERIFY(QFileInfo(registry).isFile() && !QFileInfo(registry).isSymLink());
    // Nothing is left beside the registry but the planted links.
    QCOMPARE(
        QDir(QFileInfo(registry).absolutePath()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(),
        3);
}

void TestDownloadService::registryFloodLogsASummary_data()
{
    QTest::addColumn<int>("goodRows");
    QTest::addColumn<int>("badRows");
    QTest::addColumn<int>("listed");
    // 12000 good rows with 10000 listed means 2000 dropped. In the next row 20000 bad ones are
    // dropped and the good one stays.
    QTest::newRow("entries over the cap") << 12000 << 0 << 10000;
    QTest::newRow("many malformed entries") << 1 << 20000 << 1;
}

void TestDownloadService::registryFloodLogsASummary()
{
    QFETCH(int, goodRows);
    QFETCH(int, badRows);
    QFETCH(int, listed);
    QTemporaryDir dir;
    QByteArray text = "[";
    // A bare number is valid JSON but not an object, so each of these is one malformed entry.
    for (int i = 0; i < badRows; ++i)
        text += "1,";
    const QString url = QStringLiteral("http://127.0.0.1:9/e.mp3");
    for (int i = 0; i < goodRows; ++i) {
        text += registryRow(QUuid::createUuid().toString(QUuid::WithoutBraces), url,
                            dir.path() + QStringLiteral("/e%1").arg(i), 0, 0, "\"a\"")
            + ',';
    }
    // Removes the comma after the last entry, which JSON doesn't allow. Each row of the table adds
    // at least one entry, so this can't take the opening bracket.
    text.chop(1);
    text += ']';
    writeText(settingsIn(dir.path()).registryFile, text);
    Corvane::Tests::DiagnosticCapture capture;
    DownloadService service(settingsIn(dir.path()));
    QCOMPARE(service.GetCurrentDownloads().size(), listed);
    capture.stop();
    // With 2000 or 20000 entries dropped, a line for each would fill the log, so at most 25 are
    // allowed. The last of them has to give the number dropped.
    const QStringList lines = capture.shortTexts().filter(QStringLiteral("Download registry"));
    QVERIFY2(lines.size() <= 25, qPrintable(QString::number(lines.size())));
    QVERIFY(!lines.isEmpty());
    // The summary says how many went.
    QVERIFY2(lines.last().contains(QString::number(goodRows + badRows - listed)), qPrintable(lines.last()));
}

void TestDownloadService::refusedDownloads_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/e.mp3") << QStringLiteral("ROOT/e");
    QTest::newRow("file outside") << QStringLiteral("http://127.0.0.1/e.mp3") << QStringLiteral("/tmp/corvane-outside");
    // The test body creates a download to this file without starting it; being listed is enough to
    // claim the file.
    QTest::newRow("same file as a running one")
        << QStringLiteral("http://127.0.0.1/other.mp3") << QStringLiteral("ROOT/first");
    QTest::newRow("hard link to a file outside")
        << QStringLiteral("http://127.0.0.1/e.mp3") << QStringLiteral("ROOT/hard");
}

void TestDownloadService::refusedDownloads()
{
    QFETCH(QString, url);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QTemporaryDir outside;
    writeText(outside.path() + QStringLiteral("/linked"), "outside");
    QCOMPARE(::link(QFile::encodeName(outside.path() + QStringLiteral("/linked")).constData(),
                    QFile::encodeName(dir.path() + QStringLiteral("/hard")).constData()),
             0);
    DownloadService service(settingsIn(dir.path()));
    auto first = service.CreateDownload(QUrl(QStringLiteral("http://127.0.0.1/e.mp3")),
                                        dir.path() + QStringLiteral("/first"));
    // The refusal comes straight out of CreateDownload(), before anything is started, and leaves
    // no entry behind: the first download is still the only one listed.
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
    // The same call fails here and succeeds below with nothing but the list changed in between, so
    // the allowed folders have to be looked up at each call and not just when the service is
    // built.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, service.CreateDownload(url, picked.path() + QStringLiteral("/e")));
    // A folder the user picks after the service started counts from then on.
    const QString token = FutureAccessList::instance().add(picked.path());
    QVERIFY(service.CreateDownload(url, picked.path() + QStringLiteral("/e")));
    // The list is one instance for the whole process, so the folder would otherwise stay allowed
    // for the tests that follow.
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
    // Made for the loopback address, the host the download connects to, since a certificate for
    // another name would fail even with the CA given.
    QVERIFY(certificate.make(dir.path(), QStringLiteral("IP:127.0.0.1")));
    Corvane::Tests::HttpTestServer server;
    QVERIFY(server.startTls(certificate.certificateFile, certificate.keyFile));
    const QByteArray body = sourceBytes(64 * 1024, 8);
    server.setRoute(QStringLiteral("/e.mp3"), {.status = 200, .body = body});
    DownloadServiceSettings settings = settingsIn(dir.path());
    HttpClientSettings http;
    http.totalTimeoutMs = 0;
    // The one difference between the two rows. The server's own certificate file serves as the CA;
    // without it nothing in the system store vouches for the server, and the download has to end
    // in an error.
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

void TestDownloadService::redirectsFollowTheHttpPolicy_data()
{
    QTest::addColumn<QByteArray>("firstLocation");
    QTest::addColumn<bool>("completes");
    // Requests the server sees.
    QTest::addColumn<int>("requestCount");
    QTest::newRow("redirect within the limit: followed") << QByteArray("/b.mp3") << true << 2;
    // Refused on sight of the new address, so the server sees the first request alone.
    QTest::newRow("redirect to another scheme: refused") << QByteArray("ftp://127.0.0.1/b.mp3") << false << 1;
    // With a limit of 1, the step from /a.mp3 to /loop is allowed. The answer from /loop would be
    // the second redirect and isn't followed, which makes two requests.
    QTest::newRow("redirects past the limit: refused") << QByteArray("/loop") << false << 2;
}

void TestDownloadService::redirectsFollowTheHttpPolicy()
{
    QFETCH(QByteArray, firstLocation);
    QFETCH(bool, completes);
    QFETCH(int, requestCount);
    QTemporaryDir dir;
    Corvane::Tests::HttpTestServer server;
    QVERIFY(server.start());
    const QByteArray body = sourceBytes(32 * 1024, 13);
    // Each row begins here and differs in where this answer points.
    server.setRoute(QStringLiteral("/a.mp3"), {.status = 302, .headers = {{"Location", firstLocation}}});
    server.setRoute(QStringLiteral("/b.mp3"), {.status = 200, .body = body});
    server.setRoute(QStringLiteral("/loop"), {.status = 302, .headers = {{"Location", "/loop"}}});
    DownloadServiceSettings settings = settingsIn(dir.path());
    HttpClientSettings http;
    http.totalTimeoutMs = 0;
    http.maxRedirects = 1;
    settings.http = http;
    DownloadService service(settings);
    auto operation = service.CreateDownload(QUrl(server.url(QStringLiteral("/a.mp3"))),
                                            dir.path() + QStringLiteral("/e"));
    auto recorded = std::make_shared<Recorded>();
    QCoro::waitFor(await(operation, true, CancellationToken(), recorded));
    // The failure text has to be empty exactly in the rows that complete, so a refused redirect
    // can't pass as a finished download with the wrong content.
    QCOMPARE(recorded->failure.isEmpty(), completes);
    QCOMPARE(operation->Progress().Status, completes ? DownloadStatus::Completed : DownloadStatus::Error);
    if (completes)
        QCOMPARE(fileSha256(operation->ResultFile()), sha256(body));
    QCOMPARE(int(server.requests().size()), requestCount);
}

int main(int argc, char** argv)
{
    // Checked first, since Qt Test would not know the switch and runChild() makes its own
    // application object, of which a process may have just one. Four arguments are the program,
    // the switch, the folder and the url.
    if (argc >= 4 && qstrcmp(argv[1], "--download-child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    const ProcessLifetime lifetime;
    TestDownloadService test;
    // Returns the number of failed tests, so the process ends with 0 when all of them pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DownloadService.moc"
