#include "api/requests/Connector.h"
#include "platform/core/Clock.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/modules/session/SessionPinger.h"

#include <QTest>

#include <chrono>

using namespace Corvane;
using namespace std::chrono_literals;
using Api::Requests::Connector;
using Platform::Clock;
using Platform::FixedClock;
using Tests::FakeCatalogueServer;
using ViewModel::Modules::Session::SessionPinger;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QDateTime g_pingMoment(QDate(2026, 12, 19), QTime(14, 5, 9, 42), Qt::UTC);

} // namespace

class TestSessionPinger : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;
    FixedClock m_clock{g_pingMoment};

    // The targets of the pings the server has seen, in order.
    QList<QByteArray> pings() const
    {
        QList<QByteArray> seen;
        for (const auto& request : m_server.requests()) {
            if (request.path.endsWith("/session/ping"))
                seen << request.request.target;
        }
        return seen;
    }

    // Waits until every ping already asked for has been answered, then forgets what came: the
    // connector sends in the order requests were asked for, so a request asked for now is
    // answered after them.
    void settle()
    {
        Connector::SetFreezeStateForRegularRequests(false);
        m_server.setFallback(Tests::HttpTestRoute{});
        Tests::awaitTask(Connector::SendRequest(
            Common::HttpRequestSpace::SERVICE, Common::HttpRequestType::GET,
            QStringLiteral("https://") + m_server.host() + QStringLiteral("/settle"), m_server.host(), QString()));
        m_server.clearRequests();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        Connector::SetInternetProbe([] { return true; });
        Clock::setCurrent(&m_clock);
    }

    void cleanupTestCase() { Clock::setCurrent(nullptr); }

    void init()
    {
        m_server.clearAnswers();
        settle();
    }

    // Every time the server gets is on the 24-hour clock, escaped as an RFC 3986 data string.
    void pingTime_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("afternoon keeps its 24-hour hour: 14:05 gives 14")
            << g_pingMoment << QStringLiteral("2026-12-19%2014%3A05%3A09.042Z");
        QTest::newRow("half past midnight gives 00") << QDateTime(QDate(2026, 12, 19), QTime(0, 30), Qt::UTC)
                                                     << QStringLiteral("2026-12-19%2000%3A30%3A00.000Z");
        QTest::newRow("noon gives 12") << QDateTime(QDate(2026, 1, 2), QTime(12, 0, 0, 7), Qt::UTC)
                                       << QStringLiteral("2026-01-02%2012%3A00%3A00.007Z");
        QTest::newRow("last millisecond of the year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)
                                                      << QStringLiteral("2026-12-31%2023%3A59%3A59.999Z");
        QTest::newRow("a time given in another zone is sent as UTC")
            << QDateTime(QDate(2026, 12, 19), QTime(16, 5, 9, 42), Qt::OffsetFromUTC, 2 * 3600)
            << QStringLiteral("2026-12-19%2014%3A05%3A09.042Z");
    }

    void pingTime()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QString, escaped);
        QCOMPARE(SessionPinger::PingTime(utc), escaped);
    }

    void pingAddress()
    {
        QCOMPARE(SessionPinger::PingAddress(QStringLiteral("sid-1"), QStringLiteral("api.test.com:443"), g_pingMoment),
                 QStringLiteral("https://api.test.com:443/3.0/sid-1/session/ping?time=2026-12-19%2014%3A05%3A09.042Z"));
    }

    void newPingerIsIdle()
    {
        const SessionPinger pinger;
        QVERIFY(!pinger.IsRunning());
        QCOMPARE(pinger.SessionId(), QStringLiteral(""));
        QVERIFY(!pinger.SessionId().isNull());
        QVERIFY(pinger.CorvaneServer().isNull());
    }

    // The ping goes out as a GET on the session's path with the time of the test clock; the
    // connector appends its cache buster after it.
    void tickSendsThePing()
    {
        SessionPinger pinger(20ms);
        pinger.StartPinger(QStringLiteral("sid-1"), m_server.host());
        QVERIFY(pinger.IsRunning());
        QTRY_VERIFY(!pings().isEmpty());
        pinger.StopPinger();
        const auto seen = m_server.requests();
        const auto& first = seen.first();
        QCOMPARE(first.request.method, QByteArray("GET"));
        QCOMPARE(first.path, QByteArray("/3.0/sid-1/session/ping"));
        QVERIFY2(first.request.target.startsWith("/3.0/sid-1/session/ping?time=2026-12-19%2014%3A05%3A09.042Z&_dc="),
                 first.request.target.constData());
    }

    // A second start replaces the first one's timer: only the second session is pinged.
    void twoStartsLeaveOneTimer()
    {
        SessionPinger pinger(20ms);
        pinger.StartPinger(QStringLiteral("sid-first"), m_server.host());
        pinger.StartPinger(QStringLiteral("sid-second"), m_server.host());
        QVERIFY(pinger.IsRunning());
        // What the first timer may have sent before the second start stopped it is not looked at.
        settle();
        QTRY_VERIFY(pings().size() >= 3);
        pinger.StopPinger();
        for (const QByteArray& target : pings())
            QVERIFY2(target.startsWith("/3.0/sid-second/session/ping?"), target.constData());
        QCOMPARE(pinger.SessionId(), QStringLiteral("sid-second"));
        QCOMPARE(pinger.CorvaneServer(), m_server.host());
    }

    void stopKeepsTheSessionAndEndsTheTicks()
    {
        SessionPinger pinger(20ms);
        pinger.StartPinger(QStringLiteral("sid-1"), m_server.host());
        pinger.StopPinger();
        QVERIFY(!pinger.IsRunning());
        QCOMPARE(pinger.SessionId(), QStringLiteral("sid-1"));
        QCOMPARE(pinger.CorvaneServer(), m_server.host());
        pinger.StartPinger(QStringLiteral("sid-2"), m_server.host());
        QVERIFY(pinger.IsRunning());
    }

    // The session id is the XMPP password: neither the pinger's lines nor the app log show it,
    // also when the server refuses the ping.
    void noLogLineHoldsTheSessionId()
    {
        Tests::HttpTestRoute refused;
        refused.status = 500;
        refused.body = "{\"errorno\":3}";
        m_server.setFallback(refused);
        const QString sessionId = QStringLiteral("sid-secret-4711");
        Tests::DiagnosticCapture capture;
        {
            SessionPinger pinger(20ms);
            pinger.StartPinger(sessionId, m_server.host());
            QTRY_VERIFY(!pings().isEmpty());
        }
        capture.stop();
        QVERIFY(!capture.lines().isEmpty());
        for (const QString& line : capture.lines())
            QVERIFY2(!line.contains(sessionId), qPrintable(line));
        QVERIFY(!Tests::appLog().contains(sessionId));
        Connector::SetFreezeStateForRegularRequests(false);
    }
};

CORVANE_TEST_MAIN(TestSessionPinger)
#include "tst_SessionPinger.moc"
