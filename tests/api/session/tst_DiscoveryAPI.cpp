/*
 * Runs DiscoveryAPI against two local fake servers, one answering discovery requests and one
 * answering geo lookups. The servers start once and live for the whole run, while init rebuilds
 * the services, resets the discovery settings and empties the servers' answers and request lists
 * before each case. A case then registers an answer, awaits the call, and checks the result
 * together with what the server received or what was added to the application log.
 */
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/services/AppServices.h"
#include "api/session/DiscoveryAPI.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"

#include <QElapsedTimer>
#include <QTest>

#include <optional>

using namespace Corvane;
using Api::Requests::Connector;
using Api::Session::DiscoveryAPI;
using Common::HttpRequestSpace;
using Common::LocalSettings;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestDiscoveryAPI : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    // Both servers must be started before their ports go into a host name, which is why
    // initTestCase starts them ahead of any setting that uses port().
    FakeCatalogueServer m_discovery;
    FakeCatalogueServer m_geo;

    // Holds no country label. The request is expected to put one in front, as in de.disco.test.com
    // followed by the port.
    QString discoveryHost() const { return QStringLiteral("disco.test.com:%1").arg(m_discovery.port()); }

    // The line break is part of the searched text, so a longer message that merely begins with the
    // line does not count. The log carries over between cases, so callers compare a count taken
    // before the call with one taken after it.
    int logCount(const QString& line) const { return Tests::appLog().count(line + QStringLiteral("\r\n")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Both de and DE are listed because discoveryRequest expects the letter case of the
        // country code to survive into the host name.
        QVERIFY(m_discovery.start({QStringLiteral("xx.disco.test.com"), QStringLiteral("de.disco.test.com"),
                                   QStringLiteral("DE.disco.test.com")}));
        QVERIFY(m_geo.start({QStringLiteral("geo.test.net")}, false));
        Tests::useCatalogue({&m_discovery, &m_geo});
        Platform::SettingsContainer::local().setText(QStringLiteral("GeoIpServer"),
                                                     QStringLiteral("geo.test.net:%1").arg(m_geo.port()));
    }

    // Each case has services of its own, frozen as during a session start.
    void init()
    {
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([] { return true; });
        Api::Core::SetCorvaneVersion(QStringLiteral("1.2.3.4"));
        Connector::SetFreezeStateForRegularRequests(true);
        // Settings outlast a case, and discoveryOverrideIsKept changes this one, so it is written
        // anew each time along with both overrides.
        LocalSettings::SetDiscoveryServer(discoveryHost());
        LocalSettings::SetOverrideDiscoveryServer(QString());
        LocalSettings::SetOverrideCorvaneServer(QString());
        // The cases expect exactly one request or none, which holds only if the lists start out
        // empty.
        for (FakeCatalogueServer* server : {&m_discovery, &m_geo}) {
            server->clearAnswers();
            server->clearRequests();
        }
    }

    // Destroys the old services before the next init. Otherwise emplace would evaluate
    // catalogueServices() while the previous ones were still alive.
    void cleanup() { m_services.reset(); }

    void geoData_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("city");
        QTest::newRow("several records: the first") << 200 << "geoip.json"
                                                    << "Berlin";
        QTest::newRow("empty array") << 200 << "geoip-empty.json"
                                     << "";
        // The body is the same valid fixture as in the first row, so the empty city can come only
        // from the status.
        QTest::newRow("error answer") << 500 << "geoip.json"
                                      << "";
    }

    void geoData()
    {
        QFETCH(int, status);
        QFETCH(QString, fixture);
        QFETCH(QString, city);
        m_geo.answerWithFixture(QStringLiteral("/"), fixture, status);
        const int logged = logCount(QStringLiteral("InitialDataCaller : GetGeoipData()"));
        const auto geo = Tests::awaitTask(DiscoveryAPI::GetGeoipData(HttpRequestSpace::SERVICE));
        // A missing result and a result without a city both pass as empty, since QCOMPARE treats a
        // null QString as equal to an empty one.
        QCOMPARE(geo ? geo->city : QString(), city);
        if (geo)
            QCOMPARE(geo->country_code, QStringLiteral("DE"));
        // The log line depends on the status and not on the content: the empty array still adds
        // one, the 500 answer adds none.
        QCOMPARE(logCount(QStringLiteral("InitialDataCaller : GetGeoipData()")), logged + (status == 200 ? 1 : 0));
    }

    void geoLookupCarriesNoIdentity()
    {
        m_geo.answerWithFixture(QStringLiteral("/"), QStringLiteral("geoip.json"));
        Tests::awaitTask(DiscoveryAPI::GetGeoipData(HttpRequestSpace::SERVICE));
        const auto seen = m_geo.requests();
        QCOMPARE(seen.size(), 1);
        // Compares only the start of the target, because the value after _dc= is not fixed here.
        QVERIFY(seen[0].request.target.startsWith("/?v=0&format=json&response=city&lang=de&querymode=ip&_dc="));
        QCOMPARE(seen[0].request.header("Host"), QStringLiteral("geo.test.net:%1").arg(m_geo.port()).toUtf8());
        // isNull is stricter than isEmpty: an empty but non-null value would fail as well.
        QVERIFY(seen[0].request.header("X-QRT-UID").isNull());
        QVERIFY(seen[0].request.header("Authorization").isNull());
    }

    // A code made of letters is used as it stands; an empty one, or one holding a separator, blank
    // or line break, is replaced by xx. Unfiltered, d.e would add a host label, d/e would end the
    // host and d:e would begin a port.
    void discoveryRequest_data()
    {
        QTest::addColumn<QString>("countryCode");
        QTest::addColumn<QString>("label");
        QTest::newRow("lower case") << "de"
                                    << "de";
        QTest::newRow("upper case kept") << "DE"
                                         << "DE";
        QTest::newRow("empty") << ""
                               << "xx";
        QTest::newRow("none") << QString() << "xx";
        QTest::newRow("dot") << "d.e"
                             << "xx";
        QTest::newRow("slash") << "d/e"
                               << "xx";
        QTest::newRow("colon") << "d:e"
                               << "xx";
        QTest::newRow("blank") << "d e"
                               << "xx";
        // A case of its own because the $ anchor of a regular expression can also match just
        // before a final line break, which would let this value through.
        QTest::newRow("trailing line break") << "de\n"
                                             << "xx";
        QTest::newRow("leading line break") << "\nde"
                                            << "xx";
        QTest::newRow("line break inside") << "d\ne"
                                           << "xx";
    }

    void discoveryRequest()
    {
        QFETCH(QString, countryCode);
        QFETCH(QString, label);
        m_discovery.answerWithFixture(QStringLiteral("/3.0/discovery"), QStringLiteral("discovery.json"));
        const auto servers = Tests::awaitTask(
            DiscoveryAPI::DiscoverServers(HttpRequestSpace::SERVICE, countryCode, QStringLiteral("uid-1")));
        QVERIFY(servers);
        QCOMPARE(*servers->server, QStringList({QStringLiteral("api.test.com"), QStringLiteral("api2.test.com")}));
        const auto seen = m_discovery.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].request.method, QByteArray("POST"));
        QCOMPARE(seen[0].path, QByteArray("/3.0/discovery"));
        QCOMPARE(QString::fromUtf8(seen[0].request.header("Host")), label + u'.' + discoveryHost());
        QVERIFY(seen[0].signatureValid);
        // The whole body is compared as text, so key order and the absence of blanks matter. The
        // location carries the same label as the host: for d.e both say xx.
        QCOMPARE(QString::fromUtf8(seen[0].request.body),
                 QStringLiteral("{\"corvane_kind\":\"MetroUWP\",\"corvane_version\":\"1.2.3.4\",\"clientuuid\":\"uid-"
                                "1\",\"location\":\"")
                     + label + QStringLiteral("\"}"));
    }

    // Discovery with an override set must also write that override into the stored discovery
    // server, replacing old.example.org.
    void discoveryOverrideIsKept()
    {
        LocalSettings::SetDiscoveryServer(QStringLiteral("old.example.org"));
        LocalSettings::SetOverrideDiscoveryServer(discoveryHost());
        m_discovery.answerWithFixture(QStringLiteral("/3.0/discovery"), QStringLiteral("discovery.json"));
        QVERIFY(Tests::awaitTask(
            DiscoveryAPI::DiscoverServers(HttpRequestSpace::SERVICE, QStringLiteral("de"), QStringLiteral("uid-1"))));
        QCOMPARE(LocalSettings::DiscoveryServer(), discoveryHost());
        // With the override cleared, the getter can no longer be answering from it, so the second
        // comparison proves that the stored value itself changed.
        LocalSettings::SetOverrideDiscoveryServer(QString());
        QCOMPARE(LocalSettings::DiscoveryServer(), discoveryHost());
    }

    void serverOverride_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("override");
        QTest::addColumn<QStringList>("servers");
        QTest::newRow("no override") << "discovery.json"
                                     << "" << QStringList{"api.test.com", "api2.test.com"};
        QTest::newRow("blanks only") << "discovery.json"
                                     << "   " << QStringList{"api.test.com", "api2.test.com"};
        // The override goes in front and the received list follows untouched, so api2.test.com
        // appears twice.
        QTest::newRow("duplicate stays") << "discovery.json"
                                         << "api2.test.com"
                                         << QStringList{"api2.test.com", "api.test.com", "api2.test.com"};
        // An answer without the key gives a list holding one empty string, not an empty list; an
        // override is still put before it.
        QTest::newRow("no server key") << "discovery-noserver.json"
                                       << "" << QStringList{""};
        QTest::newRow("no server key, override") << "discovery-noserver.json"
                                                 << "own.test.com" << QStringList{"own.test.com", ""};
    }

    void serverOverride()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, override);
        LocalSettings::SetOverrideCorvaneServer(override);
        m_discovery.answerWithFixture(QStringLiteral("/3.0/discovery"), fixture);
        const auto servers = Tests::awaitTask(
            DiscoveryAPI::DiscoverServers(HttpRequestSpace::SERVICE, QStringLiteral("de"), QStringLiteral("uid-1")));
        QVERIFY(servers && servers->server);
        // QTEST compares with the named column of the current row, so no QFETCH is needed for it.
        QTEST(*servers->server, "servers");
    }

    void failedDiscoveryGivesNoneAndNoLog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body is a usable server list, so the row shows that the status alone makes the call
        // fail.
        QTest::newRow("503") << 503 << QByteArray(R"({"server":["api.test.com"]})");
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html/>");
    }

    void failedDiscoveryGivesNoneAndNoLog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        HttpTestRoute route;
        route.status = status;
        route.body = body;
        m_discovery.answer(QStringLiteral("/3.0/discovery"), route);
        // Set so that a failed discovery cannot pass for a success by returning a list made of the
        // override alone.
        LocalSettings::SetOverrideCorvaneServer(QStringLiteral("own.test.com"));
        const int logged = logCount(QStringLiteral("InitialDataCaller : DiscoveryServers()"));
        QVERIFY(!Tests::awaitTask(
            DiscoveryAPI::DiscoverServers(HttpRequestSpace::SERVICE, QStringLiteral("de"), QStringLiteral("uid-1"))));
        // Only the 503 answer leaves the log untouched. A 200 answer adds its line even though the
        // body cannot be parsed.
        QCOMPARE(logCount(QStringLiteral("InitialDataCaller : DiscoveryServers()")), logged + (status == 200 ? 1 : 0));
    }

    void testServerListSendsNothing()
    {
        // Started before the call so that the measured time covers the whole wait. The lower bound
        // of 950 ms is one second less the 5 %.
        QElapsedTimer timer;
        timer.start();
        const auto servers = Tests::awaitTask(DiscoveryAPI::DiscoverServers_ConnectingToTestServer(
            HttpRequestSpace::SERVICE, QStringLiteral("de"), QStringLiteral("uid-1")));
        QVERIFY(timer.elapsed() >= 950); // a coarse timer may end up to 5 % early
        QVERIFY(servers && servers->isServersReal);
        QCOMPARE(servers->server->size(), 1);
        QVERIFY(m_discovery.requests().isEmpty() && m_geo.requests().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestDiscoveryAPI)
#include "tst_DiscoveryAPI.moc"
