/*
 * Checks the lifetime of a connector subscription: its handler runs while it is linked and stops
 * when it is reset, destroyed or assigned over, and moving it carries the handler along. Events
 * are raised either by a request that the fake server answers with an error status or by a direct
 * retry call. Each handler only adds to a counter, so the number of runs tells which subscriptions
 * are still linked. The connector's state is shared by the whole process, so the request helper
 * lifts the freeze before and after it sends.
 */
#include "api/requests/Connector.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/ConnectorSubscription.h"

#include <QTest>

using namespace Corvane;
using Api::Requests::Connector;
using Common::HttpRequestSpace;
using Tests::FakeCatalogueServer;
using ViewModel::ConnectorSubscription;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

enum class Kind { Rediscovery, InternetStatus, ServerUnavailable };

// The handlers keep a reference to count, so the counter must outlive the subscription. The tests
// ensure this by declaring the counter first.
ConnectorSubscription subscribeCounting(Kind kind, int& count)
{
    switch (kind) {
    case Kind::Rediscovery:
        return ConnectorSubscription::OnConnectorFoundTheRediscoveryCommand([&count]() -> QCoro::Task<> {
            ++count;
            co_return;
        });
    case Kind::InternetStatus:
        return ConnectorSubscription::OnInternetStatusWasChanged([&count](bool) -> QCoro::Task<> {
            ++count;
            co_return;
        });
    case Kind::ServerUnavailable: return ConnectorSubscription::OnServerUnavailable([&count] { ++count; });
    }
    // Reached only for a value outside the enumerators; the result is then an empty subscription.
    return {};
}

} // namespace

class TestConnectorSubscription : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;

    // One request answered with the status; the connector raises its event for it.
    void provoke(HttpRequestSpace space, int status)
    {
        Tests::HttpTestRoute route;
        route.status = status;
        route.body = "{}";
        m_server.answer(QStringLiteral("/fault"), route);
        // A regular request could be held back by a freeze left from before. The second call,
        // after the answer, keeps a freeze caused by this fault from reaching the next request.
        Connector::SetFreezeStateForRegularRequests(false);
        Tests::awaitTask(Connector::SendRequest(space, Common::HttpRequestType::GET,
                                                QStringLiteral("https://") + m_server.host() + QStringLiteral("/fault"),
                                                m_server.host(), QString()));
        Connector::SetFreezeStateForRegularRequests(false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        // The probe reports a working connection without a network, so results do not depend on
        // the machine the test runs on.
        Connector::SetInternetProbe([] { return true; });
    }

    // Each row pairs a handler kind with a request space and status that raise its event. Both 500
    // rows have the same status; the space decides between internet status and server unavailable.
    void handlerRunsUntilReset_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<HttpRequestSpace>("space");
        QTest::addColumn<int>("status");
        QTest::newRow("rediscovery: a regular request answered 502")
            << Kind::Rediscovery << HttpRequestSpace::REGULAR << 502;
        QTest::newRow("internet status: a regular request answered 500")
            << Kind::InternetStatus << HttpRequestSpace::REGULAR << 500;
        QTest::newRow("server unavailable: a service request answered 500")
            << Kind::ServerUnavailable << HttpRequestSpace::SERVICE << 500;
    }

    void handlerRunsUntilReset()
    {
        QFETCH(Kind, kind);
        QFETCH(HttpRequestSpace, space);
        QFETCH(int, status);
        int count = 0;
        ConnectorSubscription subscription = subscribeCounting(kind, count);
        QVERIFY(subscription.isLinked());
        provoke(space, status);
        QCOMPARE(count, 1);
        subscription.reset();
        QVERIFY(!subscription.isLinked());
        // The same fault again with no handler linked: the count stays at 1. The reset that
        // follows shows that resetting an unlinked subscription is allowed.
        provoke(space, status);
        QCOMPARE(count, 1);
        subscription.reset();
    }

    void destroyedSubscriptionLeavesNoHandler()
    {
        int count = 0;
        {
            // Named and scoped on purpose: it lives until the closing brace, and its destructor
            // alone must remove the handler.
            const ConnectorSubscription subscription = subscribeCounting(Kind::InternetStatus, count);
            Connector::RetryInternetConnectionActive();
            QCOMPARE(count, 1);
        }
        Connector::RetryInternetConnectionActive();
        QCOMPARE(count, 1);
    }

    // A replaced object's subscription assigned over by its successor's: one handler stays.
    void assignmentOverALinkedSubscriptionDropsTheOldHandler()
    {
        int first = 0;
        int second = 0;
        ConnectorSubscription subscription = subscribeCounting(Kind::InternetStatus, first);
        // The new handler is subscribed before the old one is dropped, since the right side is
        // evaluated first. The event then counts 0 for the first and 1 for the second.
        subscription = subscribeCounting(Kind::InternetStatus, second);
        Connector::RetryInternetConnectionActive();
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);

        // The link moves with the object. Resetting the emptied source must not touch the handler,
        // so the next event raises the count from 1 to 2; only resetting the new owner ends it.
        ConnectorSubscription moved(std::move(subscription));
        QVERIFY(!subscription.isLinked());
        subscription.reset();
        Connector::RetryInternetConnectionActive();
        QCOMPARE(second, 2);
        moved.reset();
        Connector::RetryInternetConnectionActive();
        QCOMPARE(second, 2);
    }

    void emptyHandlerGivesAnEmptySubscription()
    {
        // With nothing to call, no link is made, so isLinked also tells whether a handler was
        // given.
        const ConnectorSubscription subscription = ConnectorSubscription::OnServerUnavailable({});
        QVERIFY(!subscription.isLinked());
    }
};

CORVANE_TEST_MAIN(TestConnectorSubscription)
#include "tst_ConnectorSubscription.moc"
