/*
 * Sends requests through Connector to a local HTTPS server and checks both ends: the response and
 * events the caller gets, and the requests the server recorded. Regular requests pass a gate that
 * failures can freeze, while service requests pass it even when frozen. Each case gets fresh
 * AppServices, which carry the gate, probe and handlers, whereas the server and the counters
 * belong to the test object and are cleared in init. Most cases set an answer for a path, send,
 * and compare; the queue cases start several coroutines and let the event loop finish them.
 */
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/services/AppServices.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/Clock.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <optional>

#include <ctime>
#include <vector>

using namespace Corvane;
using Api::Requests::Connector;
using Api::Requests::HttpResponse;
using Common::HttpRequestSpace;
using Common::HttpRequestType;
using Platform::HttpErrorKind;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;

// Two hours east of UTC, so the cache buster's local reading differs from UTC.
static const bool g_zone = [] {
    // POSIX writes the offset with the sign turned round: UTC-2 is a zone two hours ahead of UTC.
    // tzset makes the C library take up the change.
    qputenv("TZ", "UTC-2");
    tzset();
    return true;
}();
// Set up before main, like the time zone above, so no settings are read from the real home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// What the server does to a request instead of answering it properly.
enum Fault { NoFault, CloseWithoutAnswer, NeverAnswer, StopMidBody };
// The situations failureKindReachesTheResponse sets up; data rows carry both enums as int.
enum Failure { Silent, UntrustedCertificate, ClosedPort, NotFound, Answered };

// Builds the answer for a path. A named fixture becomes the body; without one, a status other than
// 200 gets a small HTML page, which is no rediscovery answer, and 200 keeps the route's own
// default body.
HttpTestRoute routeOf(int status, const QString& fixture, int fault)
{
    HttpTestRoute route;
    route.status = status;
    if (!fixture.isEmpty())
        route.body = FakeCatalogueServer::fixture(fixture);
    else if (status != 200)
        route.body = "<html><body>error</body></html>";
    route.closeWithoutAnswer = fault == CloseWithoutAnswer;
    route.neverAnswer = fault == NeverAnswer;
    // Replaces whatever body was chosen above: 100 bytes are due but the server stalls after 10,
    // so the client waits for the other 90 until it times out.
    if (fault == StopMidBody) {
        route.body = QByteArray(100, 'x');
        route.stallAfterBodyBytes = 10;
    }
    return route;
}

} // namespace

class TestConnector : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;
    // Optional, so that a case can end its services and build new ones within the same test
    // object.
    std::optional<Api::AppServices> m_services;
    // Takes effect only in cases that make it the current clock.
    Platform::FixedClock m_clock;
    // Read by the probe at the moment it is asked, so a case may change it after init.
    bool m_online = true;
    int m_rediscoveries = 0;
    // One letter per raise: "T" online, "F" offline.
    QString m_internetEvents;
    int m_serverUnavailable = 0;

    // The host text includes the port, which therefore also ends up in the signed text.
    QString url(const QString& path, const QString& name = QStringLiteral("api.test.com")) const
    {
        return QStringLiteral("https://") + m_server.host(name) + path;
    }

    // Runs one request to its end and returns the response. It aims at the server's api.test.com
    // address, so cases that need another host call SendRequest themselves.
    HttpResponse send(HttpRequestSpace space, const QString& path, HttpRequestType type = HttpRequestType::GET,
                      const QString& data = QString())
    {
        return Tests::awaitTask(Connector::SendRequest(space, type, url(path), m_server.host(), data));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One server for all cases, under two names. The .net name is there for the address that
        // cannot be signed.
        QVERIFY(m_server.start({QStringLiteral("api.test.com"), QStringLiteral("api.test.net")}));
        Tests::useCatalogue({&m_server}, 1500);
    }

    // Every case gets its own gate, flag, probe, handlers and clock; nothing is reset by hand.
    void init()
    {
        // Has to come before the probe and the handlers are set, because these belong to the
        // services and go with them.
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([this] { return m_online; });
        Connector::AddOnConnectorFoundTheRediscoveryCommand([this]() -> QCoro::Task<> {
            ++m_rediscoveries;
            co_return;
        });
        Connector::AddOnInternetStatusWasChanged([this](bool active) -> QCoro::Task<> {
            // Appending a letter records the order of the events as well as their number.
            m_internetEvents += active ? u'T' : u'F';
            co_return;
        });
        Connector::AddOnServerUnavailable([this] { ++m_serverUnavailable; });
        m_online = true;
        m_rediscoveries = 0;
        m_internetEvents.clear();
        m_serverUnavailable = 0;
        // The server outlives a case, so without this an earlier case's answers and requests would
        // count in the next.
        m_server.clearAnswers();
        m_server.clearRequests();
    }

    // Also drops the handlers and the probe, which point at this object.
    void cleanup() { m_services.reset(); }

    // This case and the next share the program: what this one leaves behind (a frozen gate,
    // an offline probe, a handler, a session, a stopped clock, the first server's CA alone)
    // must not reach the next one.
    void aCaseLeavesTheGateFrozenAndTheSessionSet()
    {
        // Ends the services from init first, so that two sets never exist side by side.
        m_services.reset();
        {
            Api::AppServices leaving(Tests::catalogueServices());
            Connector::SetInternetProbe([] { return false; });
            // The next case provokes exactly this event with a 503, so a handler that survived
            // would run there and fail it.
            Connector::AddOnServerUnavailable([] { QFAIL("a handler of an earlier case ran"); });
            Connector::SetFreezeStateForRegularRequests(true);
            Api::Core::SetSessionID(QStringLiteral("left-behind"));
            Api::Core::SetCorvaneServer(QStringLiteral("left.test.com"));
            m_clock.setUtc(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
            Platform::Clock::setCurrent(&m_clock);
            Platform::HttpClientSettings narrowed = Platform::HttpClient::defaultSettings();
            // Without the overrides the test host names no longer lead to the local server;
            // settings left like this would break the next case.
            narrowed.resolveOverrides.clear();
            Platform::HttpClient::setDefaultSettings(narrowed);
            m_server.answerWithFixture(QStringLiteral("/3.0/sess/probe"), QStringLiteral("report.json"));
            // The frozen gate holds the request back: status 0, and the server sees nothing
            // although an answer is ready.
            QCOMPARE(send(HttpRequestSpace::REGULAR, QStringLiteral("/3.0/sess/probe")).HttpStatus, 0);
            QVERIFY(m_server.requests().isEmpty());
        }
        m_services.emplace(Tests::catalogueServices());
    }

    // Has to stay directly after the case above: Qt Test runs the slots in the order they are
    // declared, and this one checks what that one left.
    void theNextCaseStartsFromAnOpenGate()
    {
        // These checks come before the first request, since the 503 below freezes the gate again.
        QVERIFY(!Connector::IsRegularRequestsFreezed());
        QVERIFY(Api::Core::SessionID().isEmpty());
        QVERIFY(Api::Core::CorvaneServer().isEmpty());
        QVERIFY(Platform::Clock::current().utcNow().date().year() > 2001);
        m_server.answer(QStringLiteral("/3.0/sess/probe"), routeOf(503, QString(), NoFault));
        const HttpResponse response = send(HttpRequestSpace::SERVICE, QStringLiteral("/3.0/sess/probe"));
        QCOMPARE(response.HttpStatus, 503);
        // Exactly one: the handler from this case's init ran, and none from before.
        QCOMPARE(m_serverUnavailable, 1);
        m_server.answerWithFixture(QStringLiteral("/3.0/sess/probe"), QStringLiteral("report.json"));
        // The 503 froze the gate, so the regular request below would be held without this.
        Connector::SetFreezeStateForRegularRequests(false);
        QVERIFY(send(HttpRequestSpace::REGULAR, QStringLiteral("/3.0/sess/probe")).IsOkay);
        // The 503 and the 200; the request the earlier case had held was not sent later.
        QCOMPARE(m_server.requests().size(), 2);
    }

    // Covers how a status, a body and the state of the connection lead to flags, events and the
    // gate. The three event columns after the seen status are rediscovery, internet and server
    // unavailable, in that order. Enums travel as int.
    void statusClasses_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("frozenBefore");
        QTest::addColumn<bool>("okay");
        QTest::addColumn<bool>("rediscovery");
        QTest::addColumn<int>("seenStatus");
        QTest::addColumn<int>("rediscoveryEvents");
        QTest::addColumn<QString>("internetEvents");
        QTest::addColumn<int>("unavailableEvents");
        QTest::addColumn<bool>("frozenAfter");

        const int R = int(HttpRequestSpace::REGULAR);
        const int S = int(HttpRequestSpace::SERVICE);
        const QString none;
        const QString up = QStringLiteral("T");
        const QString down = QStringLiteral("F");
        // space, status, fixture, fault, online, frozen before | okay, rediscovery, status, events, frozen after
        QTest::newRow("regular 200") << R << 200 << "report.json" << int(NoFault) << true << false << true << false
                                     << 200 << 0 << none << 0 << false;
        // A 404 with the rediscovery body raises the rediscovery event and freezes the gate; the
        // internet status is not reported.
        QTest::newRow("regular 404 rediscovery") << R << 404 << "rediscovery.json" << int(NoFault) << true << false
                                                 << false << true << 404 << 1 << none << 0 << true;
        // The text in the body must match in letter case too. Here it does not, so the answer is
        // an ordinary failure: the probe is asked, says online, and the gate stays open.
        QTest::newRow("regular 401 other letter case")
            << R << 401 << "rediscovery-uppercase.json" << int(NoFault) << true << false << false << false << 401 << 0
            << up << 0 << false;
        // The same body that counts with a 404 has no effect with a 400, nor with the 500 below.
        QTest::newRow("regular 400 rediscovery body") << R << 400 << "rediscovery.json" << int(NoFault) << true << false
                                                      << false << false << 400 << 0 << up << 0 << false;
        QTest::newRow("regular 500 online") << R << 500 << "rediscovery.json" << int(NoFault) << true << false << false
                                            << false << 500 << 0 << up << 0 << false;
        QTest::newRow("regular 501 online")
            << R << 501 << "" << int(NoFault) << true << false << false << false << 501 << 0 << up << 0 << false;
        // With the probe saying offline, the same 500 reports F and freezes the gate.
        QTest::newRow("regular 500 offline")
            << R << 500 << "" << int(NoFault) << false << false << false << false << 500 << 0 << down << 0 << true;
        // For 502, 503 and 599 the status alone asks for rediscovery, whatever the body; 500 and
        // 501 above only lead to the internet check.
        QTest::newRow("regular 502") << R << 502 << "" << int(NoFault) << true << false << false << true << 502 << 1
                                     << none << 0 << true;
        QTest::newRow("regular 503") << R << 503 << "" << int(NoFault) << true << false << false << true << 503 << 1
                                     << none << 0 << true;
        QTest::newRow("regular 599") << R << 599 << "" << int(NoFault) << true << false << false << true << 599 << 1
                                     << none << 0 << true;
        // The route says 200, but no complete answer arrives, so the caller sees status 0. The
        // same holds for the next two rows.
        QTest::newRow("regular closed connection") << R << 200 << "" << int(CloseWithoutAnswer) << true << false
                                                   << false << false << 0 << 0 << up << 0 << false;
        QTest::newRow("regular no answer")
            << R << 200 << "" << int(NeverAnswer) << true << false << false << false << 0 << 0 << up << 0 << false;
        QTest::newRow("regular stops mid-body")
            << R << 200 << "" << int(StopMidBody) << true << false << false << false << 0 << 0 << up << 0 << false;
        QTest::newRow("service 200") << S << 200 << "report.json" << int(NoFault) << true << false << true << false
                                     << 200 << 0 << none << 0 << false;
        // A service request sets the same rediscovery flag as a regular one, but raises the
        // server-unavailable event in place of the rediscovery event.
        QTest::newRow("service 503") << S << 503 << "" << int(NoFault) << true << false << false << true << 503 << 0
                                     << none << 1 << true;
        QTest::newRow("service 404 rediscovery") << S << 404 << "rediscovery.json" << int(NoFault) << true << false
                                                 << false << true << 404 << 0 << none << 1 << true;
        // When the gate is already frozen, the same answer no longer asks for rediscovery, though
        // the server-unavailable event still comes.
        QTest::newRow("service 404 rediscovery while frozen")
            << S << 404 << "rediscovery.json" << int(NoFault) << true << true << false << false << 404 << 0 << none << 1
            << true;
        // For a service request a missing answer freezes the gate even when the probe says online;
        // a regular one leaves it open.
        QTest::newRow("service no answer")
            << S << 200 << "" << int(NeverAnswer) << true << false << false << false << 0 << 0 << none << 1 << true;
    }

    void statusClasses()
    {
        QFETCH(int, space);
        QFETCH(int, status);
        QFETCH(QString, fixture);
        QFETCH(int, fault);
        QFETCH(bool, online);
        QFETCH(bool, frozenBefore);
        m_online = online;
        // Only a service row starts frozen, as a regular request would be held and never reach the
        // server.
        Connector::SetFreezeStateForRegularRequests(frozenBefore);
        m_server.answer(QStringLiteral("/3.0/sess/probe"), routeOf(status, fixture, fault));

        const HttpResponse response = send(HttpRequestSpace(space), QStringLiteral("/3.0/sess/probe"));

        QTEST(response.IsOkay, "okay");
        QTEST(response.IsRediscoveryNeeded, "rediscovery");
        QTEST(response.HttpStatus, "seenStatus");
        // Without an answer the text must be empty but not null. With one, the body has to arrive
        // unchanged, for error statuses too.
        if (response.HttpStatus == 0)
            QVERIFY(response.JsonData.isEmpty() && !response.JsonData.isNull());
        else if (!fixture.isEmpty())
            QCOMPARE(response.JsonData.toUtf8(), FakeCatalogueServer::fixture(fixture));
        QTEST(m_rediscoveries, "rediscoveryEvents");
        QTEST(m_internetEvents, "internetEvents");
        QTEST(m_serverUnavailable, "unavailableEvents");
        QTEST(Connector::IsRegularRequestsFreezed(), "frozenAfter");
        // libcurl may retry once when a kept-alive connection closes under it.
        QVERIFY(!m_server.requests().isEmpty());
    }

    void failureKindReachesTheResponse_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("seenStatus");
        QTest::newRow("silent server is a time-out") << int(Silent) << int(HttpErrorKind::TimedOut) << 0;
        QTest::newRow("untrusted certificate is a TLS failure")
            << int(UntrustedCertificate) << int(HttpErrorKind::TlsFailed) << 0;
        QTest::newRow("closed port is a connect failure") << int(ClosedPort) << int(HttpErrorKind::ConnectFailed) << 0;
        QTest::newRow("404 keeps its status") << int(NotFound) << int(HttpErrorKind::HttpStatus) << 404;
        QTest::newRow("200 is no failure") << int(Answered) << int(HttpErrorKind::None) << 200;
    }

    void failureKindReachesTheResponse()
    {
        QFETCH(int, failure);
        // Started only in the certificate row; in the others it stays idle and has no requests to
        // show.
        FakeCatalogueServer stranger; // its own certificate, which the client does not trust
        QString host = m_server.host();
        QStringList overrides = m_server.resolveOverrides();
        switch (Failure(failure)) {
        case Silent: m_server.answer(QStringLiteral("/3.0/sess/kind"), routeOf(200, QString(), NeverAnswer)); break;
        case NotFound: m_server.answer(QStringLiteral("/3.0/sess/kind"), routeOf(404, QString(), NoFault)); break;
        case Answered:
            m_server.answerWithFixture(QStringLiteral("/3.0/sess/kind"), QStringLiteral("report.json"));
            break;
        // The override makes the other name lead to the stranger, so the connection gets as far as
        // the TLS handshake and fails there, not at the name lookup.
        case UntrustedCertificate:
            QVERIFY(stranger.start({QStringLiteral("other.test.com")}));
            host = stranger.host(QStringLiteral("other.test.com"));
            overrides << stranger.resolveOverrides();
            break;
        case ClosedPort: {
            // Listening lets the system pick a free port; once closed, nothing accepts connections
            // there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            host = QStringLiteral("closed.test.com:%1").arg(port);
            // The form libcurl takes for a fixed lookup: host, port and address, parted by colons.
            overrides << QStringLiteral("closed.test.com:%1:127.0.0.1").arg(port);
            break;
        }
        }
        // Starts from the present defaults, so everything but the overrides stays as the services
        // set it.
        Platform::HttpClientSettings settings = Platform::HttpClient::defaultSettings();
        settings.resolveOverrides = overrides;
        Platform::HttpClient::setDefaultSettings(settings);

        const HttpResponse response = Tests::awaitTask(Connector::SendRequest(
            HttpRequestSpace::SERVICE, HttpRequestType::GET,
            QStringLiteral("https://") + host + QStringLiteral("/3.0/sess/kind"), host, QString()));

        // Cast because the column holds an int, and QTEST needs both sides to have the same type.
        QTEST(int(response.ErrorKind), "kind");
        QTEST(response.HttpStatus, "seenStatus");
        // The handshake fails before HTTP begins, so even in the certificate row the stranger sees
        // no request.
        QVERIFY(stranger.requests().isEmpty());
    }

    void frozenRegularIsHeldWhileServicePasses()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sess/probe"), QStringLiteral("report.json"));
        Connector::SetFreezeStateForRegularRequests(true);

        const HttpResponse held = send(HttpRequestSpace::REGULAR, QStringLiteral("/3.0/sess/probe"));
        QVERIFY(!held.IsOkay && !held.IsRediscoveryNeeded);
        QCOMPARE(held.HttpStatus, 0);
        QCOMPARE(held.JsonData, QStringLiteral(""));
        // A held request is told apart from a failed one here: both have status 0, but a time-out
        // or a refused connection carries an error kind.
        QCOMPARE(held.ErrorKind, HttpErrorKind::None);
        QVERIFY(m_server.requests().isEmpty());

        const HttpResponse passed = send(HttpRequestSpace::SERVICE, QStringLiteral("/3.0/sess/probe"));
        QVERIFY(passed.IsOkay);
        QCOMPARE(m_server.requests().size(), 1);
        // A successful service answer does not open the gate; that takes a call of its own.
        QVERIFY(Connector::IsRegularRequestsFreezed());
        // None of the three counts can be negative, so a sum of 0 means that no event was raised
        // at all.
        QCOMPARE(m_rediscoveries + m_internetEvents.size() + m_serverUnavailable, 0);
    }

    // Ten requests are started at once and have to leave one by one in the order they were
    // started.
    void concurrentRequestsGoOutOneAtATimeInOrder()
    {
        HttpTestRoute slow = routeOf(200, QStringLiteral("report.json"), NoFault);
        slow.delayMs = 40;
        m_server.answer(QStringLiteral("/3.0/sess/queue"), slow);

        QList<int> finished;
        // The captures live in this lambda object and not in the coroutine's frame, so it has to
        // outlive every coroutine it starts. The index is a parameter and is copied into the
        // frame.
        auto one = [this, &finished](int index) -> QCoro::Task<> {
            const HttpResponse response = co_await Connector::SendRegularRequest(
                HttpRequestType::GET, url(QStringLiteral("/3.0/sess/queue?n=%1").arg(index)), m_server.host(),
                QString());
            if (response.IsOkay)
                finished << index;
        };
        // Keeps the tasks alive while they run. QCoro tasks start when called, so the loop below
        // queues them as 0 to 9.
        std::vector<QCoro::Task<>> running;
        for (int i = 0; i < 10; ++i)
            running.push_back(one(i));
        // The wait also runs the event loop, which the coroutines need in order to go on.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 10, 20000);

        QCOMPARE(finished, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 10);
        for (int i = 0; i < 10; ++i) {
            // The query number shows the order on the server's side; finished shows it only on the
            // caller's. As the address already has a query, _dc is joined to it with an ampersand.
            QVERIFY2(seen[i].request.target.contains(QStringLiteral("?n=%1&_dc=").arg(i).toUtf8()),
                     seen[i].request.target.constData());
            // Each request leaves only after the answer before it, which the server held 40 ms.
            if (i > 0)
                QVERIFY2(seen[i].arrivedMs - seen[i - 1].arrivedMs >= 35,
                         qPrintable(QString::number(seen[i].arrivedMs - seen[i - 1].arrivedMs)));
        }
    }

    // Sends four requests from pool threads and four from the test's thread, to show that all of
    // them share one slot.
    void poolThreadsWaitForTheSameSlot()
    {
        HttpTestRoute slow = routeOf(200, QStringLiteral("report.json"), NoFault);
        slow.delayMs = 40;
        m_server.answer(QStringLiteral("/3.0/sess/queue"), slow);

        // Counted up by requests started on several pool threads, hence atomic. It is captured by
        // reference, so the wait below must see all of them finish before this function returns.
        std::atomic<int> finished{0};
        // Address and host are worked out here and copied into the jobs, so the pool threads need
        // not touch the server object.
        const QString address = url(QStringLiteral("/3.0/sess/queue"));
        const QString host = m_server.host();
        for (int i = 0; i < 4; ++i) {
            QThreadPool::globalInstance()->start([&finished, address, host] {
                Platform::fireAndForget(
                    [&finished, address, host]() -> QCoro::Task<> {
                        const HttpResponse response = co_await Connector::SendRegularRequest(HttpRequestType::GET,
                                                                                             address, host, QString());
                        if (response.IsOkay)
                            ++finished;
                    },
                    QStringLiteral("pool request"));
            });
        }
        QList<int> uiFinished;
        auto one = [this, &uiFinished](int index) -> QCoro::Task<> {
            const HttpResponse response = co_await Connector::SendRegularRequest(
                HttpRequestType::GET, url(QStringLiteral("/3.0/sess/queue")), m_server.host(), QString());
            if (response.IsOkay)
                uiFinished << index;
        };
        std::vector<QCoro::Task<>> running;
        for (int i = 0; i < 4; ++i)
            running.push_back(one(i));
        QTRY_VERIFY_WITH_TIMEOUT(finished.load() == 4 && uiFinished.size() == 4, 20000);

        const auto seen = m_server.requests();
        // Four and four make eight. Which thread gets the slot first is left open; only the gap
        // between neighbours is checked, with 5 ms of slack against the 40 ms delay.
        QCOMPARE(seen.size(), 8);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY2(seen[i].arrivedMs - seen[i - 1].arrivedMs >= 35,
                     qPrintable(QString::number(seen[i].arrivedMs - seen[i - 1].arrivedMs)));
    }

    void timeOutReleasesTheGate_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("accepts and never answers") << int(NeverAnswer);
        QTest::newRow("stops mid-body") << int(StopMidBody);
    }

    // A request that hangs holds the slot until its time-out, and the one waiting behind it must
    // then go out. The probe says online, so the failure does not freeze the gate and hold the
    // second request.
    void timeOutReleasesTheGate()
    {
        QFETCH(int, fault);
        m_server.answer(QStringLiteral("/3.0/sess/hang"), routeOf(200, QString(), fault));
        m_server.answerWithFixture(QStringLiteral("/3.0/sess/next"), QStringLiteral("report.json"));

        QList<int> statuses;
        // The path is taken by value because the coroutine may be suspended before it is done with
        // it; a reference to the caller's temporary would dangle.
        auto one = [this, &statuses](QString path) -> QCoro::Task<> {
            const HttpResponse response = co_await Connector::SendRegularRequest(HttpRequestType::GET, url(path),
                                                                                 m_server.host(), QString());
            statuses << response.HttpStatus;
        };
        auto hanging = one(QStringLiteral("/3.0/sess/hang"));
        auto next = one(QStringLiteral("/3.0/sess/next"));
        QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 2, 15000);

        QCOMPARE(statuses, QList<int>({0, 200}));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 2);
        // At least a second between the two arrivals shows that the second request waited for the
        // first to give up.
        QVERIFY(seen[1].arrivedMs - seen[0].arrivedMs >= 1000);
    }

    void cacheBusterIsLocalWallClockSeconds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        // 2017-11-15 15:04:05 UTC is 17:04:05 on the wall clock two hours east.
        QTest::newRow("no query") << "/3.0/sess/broadcaststream/abc123/mirrors"
                                  << QByteArray("/3.0/sess/broadcaststream/abc123/mirrors?_dc=1510765445");
        QTest::newRow("with query") << "/3.0/sess/broadcast/radio/search?query=rock"
                                    << QByteArray("/3.0/sess/broadcast/radio/search?query=rock&_dc=1510765445");
    }

    // Checks two readings of the same moment: the time stamp header is 1510758245, and the _dc
    // value is that plus two hours, 1510758245 + 7200 = 1510765445. No answer is set for the path,
    // as only the recorded request matters.
    void cacheBusterIsLocalWallClockSeconds()
    {
        QFETCH(QString, path);
        // The 123 ms must not show up: both values are whole seconds.
        m_clock.setUtc(QDateTime(QDate(2017, 11, 15), QTime(15, 4, 5, 123), Qt::UTC));
        Platform::Clock::setCurrent(&m_clock);
        send(HttpRequestSpace::REGULAR, path);
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        QTEST(seen[0].request.target, "target");
        // The signed time stamp stays UTC.
        QCOMPARE(seen[0].request.header("X-QRT-Timestamp"), QByteArray("1510758245"));
        QVERIFY(seen[0].signatureValid);
    }

    void signedRequestsAsTheServerChecksThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("signedPath");
        QTest::newRow("mirror list") << "api.test.com"
                                     << "/3.0/sess-42/broadcaststream/abc123/mirrors" << true
                                     << "/3.0/sess-42/broadcaststream/abc123/mirrors?_dc=";
        QTest::newRow("second .com in the query") << "api.test.com"
                                                  << "/3.0/sess-42/broadcast/radio/search?query=www.example.com/x"
                                                  << true << "/3.0/sess-42/broadcast/radio/search?query=www.example";
        // Without .com there is nothing to sign, and a request that cannot be signed must not
        // leave at all.
        QTest::newRow("host without .com") << "api.test.net"
                                           << "/3.0/sess-42/broadcaststream/abc123/mirrors" << false << "";
    }

    void signedRequestsAsTheServerChecksThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, sent);
        QFETCH(QString, signedPath);
        const HttpResponse response = Tests::awaitTask(Connector::SendRequest(
            HttpRequestSpace::REGULAR, HttpRequestType::GET, url(path, name), m_server.host(name), QString()));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), sent ? 1 : 0);
        if (!sent) {
            QCOMPARE(response.HttpStatus, 0);
            return;
        }
        QVERIFY(seen[0].signatureValid);
        // The signed text starts right after the first .com, which is the one in the host name, so
        // it opens with the colon and the port and goes on with the path.
        QVERIFY2(seen[0].signedText.startsWith(QStringLiteral(":%1").arg(m_server.port()) + signedPath),
                 qPrintable(seen[0].signedText));
        // A second .com in the query ends the signed text before _dc, so only the other row can
        // end with it.
        if (!path.contains(QLatin1String("example")))
            QVERIFY(seen[0].signedText.endsWith(
                QString::fromUtf8(seen[0].request.target.mid(seen[0].request.target.indexOf("_dc=")))));
        const QByteArray authorization = seen[0].request.header("Authorization");
        // An HMAC-SHA1 value is 20 bytes long, which in Base64 makes 27 characters and one padding
        // sign.
        QVERIFY2(QRegularExpression(QStringLiteral("^KVB WEB0001:[A-Za-z0-9+/]{27}=$"))
                     .match(QString::fromLatin1(authorization))
                     .hasMatch(),
                 authorization.constData());
    }

    void exactlyTheFourHeadersAndATextBody_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("GET") << int(HttpRequestType::GET);
        QTest::newRow("POST") << int(HttpRequestType::POST);
    }

    // The body is handed over for both types but may only go out with POST. Its characters beyond
    // ASCII show that it is sent as UTF-8.
    void exactlyTheFourHeadersAndATextBody()
    {
        QFETCH(int, type);
        const QString body = QStringLiteral(R"({"tagstring":"Grüße – ☃"})");
        send(HttpRequestSpace::REGULAR, QStringLiteral("/3.0/sess/headers"), HttpRequestType(type), body);
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        const auto& request = seen[0].request;
        QStringList names;
        for (const auto& [name, value] : request.headers)
            names << QString::fromLatin1(name);
        // Compared as a list, so the order of the headers counts as well as their number.
        QStringList expected{QStringLiteral("Host"), QStringLiteral("X-QRT-Timestamp"), QStringLiteral("X-QRT-UID"),
                             QStringLiteral("Authorization")};
        if (HttpRequestType(type) == HttpRequestType::POST)
            expected << QStringLiteral("Content-Type") << QStringLiteral("Content-Length");
        names.removeAll(QStringLiteral("Accept")); // libcurl's own
        QCOMPARE(names, expected);
        QCOMPARE(request.header("Host"), m_server.host().toUtf8());
        QCOMPARE(request.header("X-QRT-UID"), QByteArray(FakeCatalogueServer::kUserUid));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]+$"))
                    .match(QString::fromLatin1(request.header("X-QRT-Timestamp")))
                    .hasMatch());
        QVERIFY(seen[0].signatureValid);
        if (HttpRequestType(type) == HttpRequestType::POST) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.header("Content-Type"), QByteArray("text/plain; charset=UTF-8"));
            QCOMPARE(request.body, body.toUtf8());
        } else {
            QCOMPARE(request.method, QByteArray("GET"));
            QVERIFY(request.body.isEmpty());
        }
    }

    void retryTellsOnlyWhenOnline_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("events");
        QTest::addColumn<bool>("frozen");
        QTest::newRow("online") << true << "T" << false;
        QTest::newRow("offline") << false << "" << true;
    }

    // The retry asks the probe without sending anything. Online, it opens the gate and reports T;
    // offline, it freezes the gate and reports nothing, unlike a failed regular request, which
    // reports F. Both have to be done when the call returns, as nothing is awaited here.
    void retryTellsOnlyWhenOnline()
    {
        QFETCH(bool, online);
        m_online = online;
        Connector::RetryInternetConnectionActive();
        QTEST(m_internetEvents, "events");
        QTEST(Connector::IsRegularRequestsFreezed(), "frozen");
    }

    // Three requests in a row must come in on the same connection, which spares the later ones a
    // new TLS handshake.
    void requestsShareOneConnection()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sess/probe"), QStringLiteral("report.json"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(send(HttpRequestSpace::REGULAR, QStringLiteral("/3.0/sess/probe")).IsOkay);
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[1].request.connection, seen[0].request.connection);
        QCOMPARE(seen[2].request.connection, seen[0].request.connection);
    }

    void untrustedCertificateIsNoAnswer()
    {
        FakeCatalogueServer stranger; // its own certificate, which the client does not trust
        QVERIFY(stranger.start({QStringLiteral("other.test.com")}));
        Platform::HttpClientSettings settings = Platform::HttpClient::defaultSettings();
        // Added to the overrides already there, so the name is found and the certificate is the
        // only thing left to fail.
        settings.resolveOverrides << stranger.resolveOverrides();
        Platform::HttpClient::setDefaultSettings(settings);
        const HttpResponse response = Tests::awaitTask(
            Connector::SendRequest(HttpRequestSpace::REGULAR, HttpRequestType::GET,
                                   QStringLiteral("https://") + stranger.host(QStringLiteral("other.test.com"))
                                       + QStringLiteral("/3.0/sess/probe"),
                                   stranger.host(QStringLiteral("other.test.com")), QString()));
        // To the caller of a regular request, a refused certificate looks like a server that gave
        // no answer.
        QCOMPARE(response.HttpStatus, 0);
        QVERIFY(stranger.requests().isEmpty());
    }

    void answerTextFollowsTheDeclaredCharset()
    {
        HttpTestRoute latin;
        latin.headers = {{"Content-Type", "application/json; charset=ISO-8859-1"}};
        // The bytes fc and df are ü and ß in ISO-8859-1 but are not valid UTF-8 here, so the names
        // match only if the declared charset is used.
        latin.body = QByteArray("{\"name\":\"Gr\xfc\xdf\"}");
        m_server.answer(QStringLiteral("/3.0/sess/latin"), latin);
        QCOMPARE(send(HttpRequestSpace::REGULAR, QStringLiteral("/3.0/sess/latin")).JsonData,
                 QStringLiteral("{\"name\":\"Grüß\"}"));
    }
};

CORVANE_TEST_MAIN(TestConnector)
#include "tst_Connector.moc"
