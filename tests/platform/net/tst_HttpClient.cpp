/*
 * Drives HttpClient against local plain and TLS test servers and checks status, body, error kind,
 * thread and connection use of its replies. Qt Test runs initTestCase first; it starts the two
 * shared servers, registers the routes and finds a port without a listener, and the later slots
 * rely on all of that. A slot builds a request with get(), sends it with the blocking send() or
 * the awaitable sendAsync(), and compares the HttpReply. Several slots run both ways in one loop,
 * so the two paths have to agree. Slots that count connections or need another certificate start a
 * server of their own.
 */
#include "platform/net/HttpClient.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificate.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace Corvane::Platform;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::TestCertificate;

// Lets the errorKinds table hold the enum in a column and QFETCH read it back. It has to stand at
// namespace scope, ahead of the first addColumn with this type.
Q_DECLARE_METATYPE(HttpErrorKind)

namespace {

// A sink that holds the transfer inside its first write until the token is cancelled, so the
// cancel lands in the middle of the body.
class StallingSink : public QIODevice {
public:
    // If the token is already stopped, stop_callback runs the lambda right here in the
    // constructor. The semaphore counts that release, so a first write that comes later does not
    // block.
    explicit StallingSink(CancellationToken token) : m_released(std::move(token), [this] { m_cancelled.release(); })
    {
        open(QIODevice::WriteOnly);
    }

    // Atomic because the test thread polls it while the transfer thread writes. The plain counter
    // below is read only after the sending thread has been joined.
    std::atomic<bool> bodyStarted = false;
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // Only the first write finds the counter at zero and waits; later ones pass straight
        // through. The flag must be set before acquire(), since the test cancels only once it sees
        // the flag, and the wait ends only with the cancel.
        if (written == 0) {
            bodyStarted = true;
            m_cancelled.acquire();
        }
        written += length;
        // Reports the whole block as accepted, so the sink gives the client no write error and the
        // cancel stays the reason for the abort.
        return length;
    }

private:
    // Must be declared before m_released: the callback uses it, possibly during construction. On
    // destruction the callback goes first, and its destructor waits for a call still running on
    // another thread, so the semaphore outlives its last use.
    QSemaphore m_cancelled;
    std::stop_callback<std::function<void()>> m_released;
};

} // namespace

// The slots share m_server, and its request log grows from slot to slot. A check on that log
// therefore has to search it or compare with a count taken earlier, not rely on fixed positions.
class TestHttpClient : public QObject {
    Q_OBJECT

    HttpTestServer m_server;
    HttpTestServer m_tlsServer;
    // Holds the certificate and key files and deletes them when destroyed. It has to live as long
    // as the test object, because errorKinds hands the certificate's path to new clients as their
    // CA file.
    QTemporaryDir m_certificateDir;
    TestCertificate m_certificate;
    quint16 m_closedPort = 0;

    // The two-second limit lies below the six-second delay of "/slow", so that route times out.
    // The default cap of 1 MiB lets the 4096 bytes of "/big" through, while a cap of 1000 makes
    // the same route fail.
    static HttpClient quickClient(qint64 maxBody = 1024 * 1024)
    {
        HttpClientSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.totalTimeoutMs = 2000;
        settings.maxBodyBytes = maxBody;
        return HttpClient(settings);
    }

    // "/kept" answers "kept" and leaves the connection open.
    static bool startKeepingServer(HttpTestServer& server)
    {
        HttpTestRoute kept;
        kept.body = "kept";
        kept.keepAlive = true;
        server.setRoute("/kept", kept);
        return server.start();
    }

    // Sets only the address and leaves the rest at its defaults. Tests for other methods, sinks or
    // cancellation start from this and change single fields.
    static HttpRequest get(const QString& url)
    {
        HttpRequest request;
        request.url = QUrl(url);
        return request;
    }

    // Parameters by value: the coroutine outlives the call that starts it.
    static QCoro::Task<> sendThrice(QString url, QThread* expected, std::atomic<int>* good,
                                    std::atomic<bool>* onExpected, std::atomic<bool>* done)
    {
        // Each round checks the thread after the co_await, so one resumption elsewhere clears the
        // flag for good. The done flag is set last: whoever sees it true also sees the final
        // values of the other two.
        for (int i = 0; i < 3; ++i) {
            const HttpReply reply = co_await quickClient().sendAsync(get(url));
            *good += reply.body == "payload" ? 1 : 0;
            *onExpected = *onExpected && QThread::currentThread() == expected;
        }
        *done = true;
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the remaining slots, since they would run without
    // servers or routes.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        HttpTestRoute ok;
        ok.headers = {{"Content-Type", "image/png"}, {"X-Extra", "one"}};
        ok.body = "payload";
        m_server.setRoute("/ok", ok);
        m_server.setRoute("/ok?a=1", ok);
        HttpTestRoute slow = ok;
        // Longer than the limits of 2000 and 1500 ms used by the time-out tests, but shorter than
        // the 20000 ms of the cancel test. Changing it means checking all three.
        slow.delayMs = 6000;
        m_server.setRoute("/slow", slow);
        HttpTestRoute big;
        big.body = QByteArray(4096, 'x');
        m_server.setRoute("/big", big);
        // Same 4096 bytes, but no length is announced, so the client can notice the excess only by
        // counting what arrives.
        big.sendContentLength = false;
        m_server.setRoute("/big-unsized", big);
        m_server.setRedirect("/hop", m_server.url("/ok"));
        // Links /chain1 to /chain2 and so on up to /chain7, which answers normally. Starting at
        // /chain1 takes six redirects and must fail; starting at /chain2 takes five and must
        // succeed, which pins the limit from both sides.
        for (int i = 1; i <= 6; ++i)
            m_server.setRedirect(QStringLiteral("/chain%1").arg(i),
                                 m_server.url(QStringLiteral("/chain%1").arg(i + 1)));
        m_server.setRoute("/chain7", ok);
        HttpTestRoute huge;
        huge.body = QByteArray(8 * 1024 * 1024, 'h');
        m_server.setRoute("/huge", huge);
        m_server.setRedirect("/to-ftp", QStringLiteral("ftp://127.0.0.1/file"));

        // The certificate names the address the tests connect to, so with it as CA file the name
        // check passes as well. Without it the issuer is unknown.
        QVERIFY(m_certificate.make(m_certificateDir.path(), QStringLiteral("IP:127.0.0.1")));
        QVERIFY(m_tlsServer.startTls(m_certificate.certificateFile, m_certificate.keyFile));
        m_tlsServer.setRoute("/ok", ok);

        // A port that was free a moment ago and has no listener now.
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Closing the probe leaves the number without a
        // listener, so connecting to it is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        m_closedPort = probe.serverPort();
        probe.close();
    }

    void getReturnsStatusHeadersAndBody()
    {
        const HttpReply reply = quickClient().send(get(m_server.url("/ok?a=1")));
        QVERIFY2(reply.isSuccess(), qPrintable(reply.error));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray("payload"));
        // Asked for in lower case although the route sets "Content-Type", so the lookup has to
        // ignore case. A header that was not sent gives a null array, not merely an empty one.
        QCOMPARE(reply.header("content-type"), QByteArray("image/png"));
        QCOMPARE(reply.header("x-extra"), QByteArray("one"));
        QVERIFY(reply.header("X-Missing").isNull());
    }

    void postAndHeadSendWhatTheyShould()
    {
        HttpRequest post = get(m_server.url("/ok"));
        post.method = HttpMethod::Post;
        post.headers = {{"X-QRT-UID", "abc"}, {"Content-Type", "application/json"}};
        post.body = R"({"a":1})";
        QVERIFY(quickClient().send(post).isSuccess());

        // The announced length of a HEAD answer is no body to cap.
        HttpRequest head = get(m_server.url("/big"));
        head.method = HttpMethod::Head;
        const HttpReply headReply = quickClient(1000).send(head);
        QVERIFY2(headReply.isSuccess(), qPrintable(headReply.error));
        QCOMPARE(headReply.header("Content-Length"), QByteArray("4096"));
        QVERIFY(headReply.body.isEmpty());

        const auto requests = m_server.requests();
        // Searches the log by method, because other slots may already have added requests to the
        // shared server.
        const auto postSeen = std::find_if(requests.begin(), requests.end(),
                                           [](const auto& r) { return r.method == "POST"; });
        QVERIFY(postSeen != requests.end());
        QCOMPARE(postSeen->header("X-QRT-UID"), QByteArray("abc"));
        QCOMPARE(postSeen->body, QByteArray(R"({"a":1})"));
        QVERIFY(std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.method == "HEAD"; }));
    }

    // "completed" is separate from success: a 404 completes with its page but is no success.
    // Status keeps the last answer seen, so it is 200 when the cap cuts a body, 302 when the
    // redirect limit is hit and 0 when nothing arrived.
    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("completed");
        QTest::newRow("404 html page") << "/nothing" << 404 << true;
        QTest::newRow("slower than the time-out") << "/slow" << 0 << false;
        QTest::newRow("body over the cap, sized") << "/big" << 200 << false;
        QTest::newRow("body over the cap, unsized") << "/big-unsized" << 200 << false;
        QTest::newRow("six redirects") << "/chain1" << 302 << false;
    }

    void failures()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(bool, completed);
        const HttpClient client = quickClient(1000);
        for (const bool awaited : {false, true}) {
            const HttpReply reply = awaited ? QCoro::waitFor(client.sendAsync(get(m_server.url(path))))
                                            : client.send(get(m_server.url(path)));
            QCOMPARE(reply.status, status);
            QCOMPARE(reply.completed(), completed);
            QVERIFY(!reply.isSuccess());
            // An aborted transfer may keep part of the body, but no more than the cap allows.
            if (!completed)
                QVERIFY(reply.body.size() <= 1000);
        }
    }

    void redirectsAreFollowedOnlyToHttp()
    {
        QCOMPARE(quickClient().send(get(m_server.url("/hop"))).body, QByteArray("payload"));
        QCOMPARE(quickClient().send(get(m_server.url("/chain2"))).body, QByteArray("payload"));

        // A real file with known text, so that a client following the redirect would visibly
        // return it. The same address is then requested directly, since the first address and a
        // redirect target must both be refused.
        QTemporaryDir dir;
        QFile secret(dir.filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("do not read me");
        secret.close();
        m_server.setRedirect("/to-file", QUrl::fromLocalFile(secret.fileName()).toString());
        const HttpReply reply = quickClient().send(get(m_server.url("/to-file")));
        QVERIFY(!reply.completed());
        QCOMPARE(reply.status, 302);
        QVERIFY2(reply.error.contains(QLatin1String("file")), qPrintable(reply.error));
        QVERIFY(!reply.body.contains("do not read me"));

        const HttpReply direct = quickClient().send(get(QUrl::fromLocalFile(secret.fileName()).toString()));
        QVERIFY(!direct.completed());
        QVERIFY(direct.body.isEmpty());
    }

    // With a sink the bytes go there and reply.body stays empty. Progress must end at the full
    // 4096 bytes. A callback returning false ends the transfer with the same error kind as a
    // stopped token.
    void sinkReceivesBodyAndProgressCanCancel()
    {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        HttpRequest request = get(m_server.url("/big"));
        request.sink = &sink;
        qint64 lastSeen = 0;
        request.progress = [&lastSeen](qint64 received, qint64) {
            lastSeen = received;
            return true;
        };
        const HttpReply reply = quickClient().send(request);
        QVERIFY(reply.isSuccess());
        QVERIFY(reply.body.isEmpty());
        QCOMPARE(sink.data(), QByteArray(4096, 'x'));
        QCOMPARE(lastSeen, qint64(4096));

        request.sink = nullptr;
        request.progress = [](qint64, qint64) { return false; };
        const HttpReply stopped = quickClient().send(request);
        QVERIFY(!stopped.completed());
        QCOMPARE(stopped.errorKind, HttpErrorKind::Cancelled);
    }

    // The third row separates the two checks: its issuer is accepted, but the certificate names
    // another host, so the transfer must still fail.
    void tlsIsAlwaysVerified_data()
    {
        QTest::addColumn<QString>("subjectAltName");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("success");
        QTest::newRow("unknown issuer") << "IP:127.0.0.1" << false << false;
        QTest::newRow("trusted, matching address") << "IP:127.0.0.1" << true << true;
        QTest::newRow("trusted, other host name") << "DNS:other.invalid" << true << false;
    }

    void tlsIsAlwaysVerified()
    {
        QFETCH(QString, subjectAltName);
        QFETCH(bool, trusted);
        QFETCH(bool, success);
        QTemporaryDir dir;
        TestCertificate certificate;
        QVERIFY(certificate.make(dir.path(), subjectAltName));
        HttpTestServer server;
        QVERIFY(server.startTls(certificate.certificateFile, certificate.keyFile));
        HttpTestRoute ok;
        ok.body = "secret";
        server.setRoute("/ok", ok);

        HttpClientSettings settings;
        settings.totalTimeoutMs = 5000;
        if (trusted)
            settings.caFile = certificate.certificateFile;
        const HttpClient client(settings);
        for (const bool awaited : {false, true}) {
            const HttpReply reply = awaited ? QCoro::waitFor(client.sendAsync(get(server.url("/ok"))))
                                            : client.send(get(server.url("/ok")));
            QCOMPARE(reply.isSuccess(), success);
            // A failed handshake must also leave the body empty, so nothing is handed over from a
            // server that was not verified.
            QCOMPARE(reply.body.isEmpty(), !success);
        }
    }

    void errorKinds_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<bool>("cancelFirst");
        QTest::addColumn<HttpErrorKind>("kind");
        QTest::addColumn<bool>("completed");
        // These prefixes are markers, not real schemes. errorKinds() swaps them for the address of
        // the matching server, whose port is known only at run time.
        const QString plain = QStringLiteral("plain:");
        const QString tls = QStringLiteral("tls:");
        QTest::newRow("2xx") << plain + "/ok" << false << false << HttpErrorKind::None << true;
        QTest::newRow("404") << plain + "/nothing" << false << false << HttpErrorKind::HttpStatus << true;
        QTest::newRow("server never answers") << plain + "/slow" << false << false << HttpErrorKind::TimedOut << false;
        QTest::newRow("connection refused")
            << QStringLiteral("closed:/ok") << false << false << HttpErrorKind::ConnectFailed << false;
        QTest::newRow("tls without the test ca") << tls + "/ok" << false << false << HttpErrorKind::TlsFailed << false;
        QTest::newRow("tls with the test ca") << tls + "/ok" << true << false << HttpErrorKind::None << true;
        QTest::newRow("body over the cap, sized")
            << plain + "/big" << false << false << HttpErrorKind::TooLarge << false;
        QTest::newRow("body over the cap, unsized")
            << plain + "/big-unsized" << false << false << HttpErrorKind::TooLarge << false;
        QTest::newRow("cancelled before the start")
            << plain + "/ok" << false << true << HttpErrorKind::Cancelled << false;
        QTest::newRow("file address") << QStringLiteral("file:///etc/hostname") << false << false
                                      << HttpErrorKind::RefusedScheme << false;
        QTest::newRow("redirect to ftp") << plain + "/to-ftp" << false << false << HttpErrorKind::RefusedScheme
                                         << false;
        QTest::newRow("too many redirects") << plain + "/chain1" << false << false << HttpErrorKind::Other << false;
    }

    void errorKinds()
    {
        QFETCH(QString, url);
        QFETCH(bool, trustTestCa);
        QFETCH(bool, cancelFirst);
        QFETCH(HttpErrorKind, kind);
        QFETCH(bool, completed);
        if (url.startsWith(QLatin1String("plain:")))
            url = m_server.url(url.mid(6));
        else if (url.startsWith(QLatin1String("tls:")))
            url = m_tlsServer.url(url.mid(4));
        else if (url.startsWith(QLatin1String("closed:")))
            url = QStringLiteral("http://127.0.0.1:%1%2").arg(m_closedPort).arg(url.mid(7));

        HttpClientSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.totalTimeoutMs = 1500;
        settings.maxBodyBytes = 1000;
        if (trustTestCa)
            settings.caFile = m_certificate.certificateFile;
        HttpRequest request = get(url);
        CancellationSource source;
        request.cancellation = source.get_token();
        // A stop request cannot be taken back, so both passes of the loop below start with a
        // stopped token.
        if (cancelFirst)
            source.request_stop();

        // Blocking on this thread, and awaited, when this thread's loop drives the transfer.
        const HttpClient client(settings);
        for (const bool awaited : {false, true}) {
            const HttpReply reply = awaited ? QCoro::waitFor(client.sendAsync(request)) : client.send(request);
            QCOMPARE(reply.errorKind, kind);
            QCOMPARE(reply.completed(), completed);
            QCOMPARE(reply.isSuccess(), kind == HttpErrorKind::None);
            // The error text is empty exactly when the transfer completed. A 404 therefore has an
            // error kind but no text.
            QCOMPARE(reply.error.isEmpty(), completed);
        }
    }

    void cancelFromAnotherThreadAbortsTheTransfer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("async");
        QTest::newRow("in the middle of the body") << "/huge" << false;
        QTest::newRow("waiting for an answer") << "/slow" << false;
        QTest::newRow("waiting for an answer, awaited") << "/slow" << true;
    }

    void cancelFromAnotherThreadAbortsTheTransfer()
    {
        QFETCH(QString, path);
        QFETCH(bool, async);
        // Longer than the slow answer: only the cancel can end these transfers early.
        HttpClientSettings settings;
        settings.totalTimeoutMs = 20000;
        settings.maxBodyBytes = 64 * 1024 * 1024;
        const HttpClient client(settings);
        CancellationSource source;
        HttpRequest request = get(m_server.url(path));
        request.cancellation = source.get_token();
        // Shares the token with the request, so one request_stop() both cancels the transfer and
        // frees the blocked write. The sink is attached only for "/huge"; in the other rows it
        // takes no part.
        StallingSink sink(source.get_token());
        const bool midBody = path == QLatin1String("/huge");
        if (midBody)
            request.sink = &sink;
        // Taken before the transfer starts, because earlier requests are in the log too. One entry
        // more means that this request has reached the server.
        const qsizetype seenBefore = m_server.requests().size();
        auto answerPending = [&] {
            return midBody ? sink.bodyStarted.load() : m_server.requests().size() > seenBefore;
        };

        HttpReply reply;
        // waitFor() keeps this thread busy until the reply is there, so the cancel has to come
        // from a second thread.
        if (async) {
            std::thread canceller([&] {
                while (!answerPending())
                    QThread::yieldCurrentThread();
                source.request_stop();
            });
            reply = QCoro::waitFor(client.sendAsync(request));
            canceller.join();
        } else {
            std::thread sender([&] { reply = client.send(request); });
            // The macro below returns from the function on failure, and destroying a joinable
            // std::thread would end the program. The guard covers that path, and on success it is
            // what issues the cancel. Leaving this block joins the sender, so reply and
            // sink.written can be read afterwards.
            const auto joinSender = qScopeGuard([&] {
                source.request_stop();
                sender.join();
            });
            QTRY_VERIFY_WITH_TIMEOUT(answerPending(), 10000);
        }
        QCOMPARE(reply.errorKind, HttpErrorKind::Cancelled);
        QVERIFY(!reply.completed());
        QVERIFY(reply.body.isEmpty());
        // The route holds 8 MiB in total; a smaller count shows that the transfer stopped before
        // the whole body was written.
        if (midBody)
            QVERIFY2(sink.written < 8 * 1024 * 1024, qPrintable(QString::number(sink.written)));
    }

    void asyncSendResumesOnCallerThread()
    {
        QThread* const caller = QThread::currentThread();
        QThread* resumedOn = nullptr;
        // The lambda captures by reference, so it and the locals must outlive the coroutine.
        // waitFor() below ensures this by returning only when the task has finished.
        auto task = [&]() -> QCoro::Task<HttpReply> {
            HttpReply reply = co_await quickClient().sendAsync(get(m_server.url("/ok")));
            resumedOn = QThread::currentThread();
            co_return reply;
        };
        const HttpReply reply = QCoro::waitFor(task());
        QCOMPARE(reply.body, QByteArray("payload"));
        QCOMPARE(resumedOn, caller);
    }

    void awaitedSendsResumeOnAWorkerWithItsOwnLoop()
    {
        QThread worker;
        worker.start();
        // Stops the worker's loop and waits for it on every way out, since a QThread must not be
        // destroyed while it runs.
        const auto stop = qScopeGuard([&] {
            worker.quit();
            worker.wait();
        });
        // Lives on the worker, so invokeMethod() queues the lambda there instead of calling it
        // here. sendThrice() then starts on the worker, and that thread's loop carries it on after
        // each co_await.
        QObject anchor;
        anchor.moveToThread(&worker);
        std::atomic<int> good = 0;
        std::atomic<bool> onWorker = true;
        std::atomic<bool> done = false;
        const QString url = m_server.url("/ok");
        QMetaObject::invokeMethod(&anchor, [&] { sendThrice(url, &worker, &good, &onWorker, &done); });
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
        QCOMPARE(good.load(), 3);
        QVERIFY(onWorker.load());
    }

    void connectionsAreReusedByBlockingAndAwaitedSends()
    {
        HttpTestServer server;
        QVERIFY(startKeepingServer(server));
        // One client is kept for all four sends, as the connections to be reused belong to it. The
        // server is fresh, so its connection count covers this test alone.
        const HttpClient client = quickClient();
        QCOMPARE(QCoro::waitFor(client.sendAsync(get(server.url("/kept")))).body, QByteArray("kept"));
        QCOMPARE(QCoro::waitFor(client.sendAsync(get(server.url("/kept")))).body, QByteArray("kept"));
        HttpReply fromThread;
        std::thread other([&] { fromThread = client.send(get(server.url("/kept"))); });
        // Waits with this thread's event loop running while the other thread blocks in send(); a
        // plain join() would halt the loop.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 3, 10000);
        other.join();
        QCOMPARE(fromThread.body, QByteArray("kept"));
        QCOMPARE(QCoro::waitFor(client.sendAsync(get(server.url("/kept")))).body, QByteArray("kept"));
        QCOMPARE(server.connections(), 1);
    }

    // A session start talks to five hosts in turn (geo-IP, discovery, three API servers): the
    // awaited sends of the next start still find a connection to each of them.
    void awaitedSendsKeepAConnectionToEachOfFiveHosts()
    {
        HttpTestServer server;
        QVERIFY(startKeepingServer(server));
        HttpClientSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.totalTimeoutMs = 2000;
        QStringList hosts;
        // Gives five names to one server, for example host1.test with the server's port mapped to
        // 127.0.0.1. To the client they are different hosts, so a connection to one cannot serve
        // another.
        for (int i = 1; i <= 5; ++i) {
            hosts << QStringLiteral("host%1.test").arg(i);
            settings.resolveOverrides << QStringLiteral("%1:%2:127.0.0.1").arg(hosts.last()).arg(server.port());
        }
        const HttpClient client(settings);
        for (int round = 0; round < 3; ++round) {
            for (const QString& host : std::as_const(hosts)) {
                const QString url = QStringLiteral("http://%1:%2/kept").arg(host).arg(server.port());
                QCOMPARE(QCoro::waitFor(client.sendAsync(get(url))).body, QByteArray("kept"));
            }
        }
        // Three rounds over five hosts make 15 requests. Five connections mean that only the first
        // round opened any; dropping an idle one between rounds would raise the count.
        QCOMPARE(server.connections(), 5);
    }

    void parallelSendsFromPoolThreads()
    {
        // QCoro tasks start when created, so all eight sends are under way before the first is
        // awaited. Each temporary client is destroyed right after its push_back, so the tasks must
        // not depend on it staying alive.
        auto all = [&]() -> QCoro::Task<int> {
            std::vector<QCoro::Task<HttpReply>> running;
            for (int i = 0; i < 8; ++i)
                running.push_back(quickClient().sendAsync(get(m_server.url("/ok"))));
            int good = 0;
            for (auto& t : running)
                good += (co_await t).isSuccess() ? 1 : 0;
            co_return good;
        };
        QCOMPARE(QCoro::waitFor(all()), 8);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the complete class.
CORVANE_TEST_MAIN(TestHttpClient)
#include "tst_HttpClient.moc"
