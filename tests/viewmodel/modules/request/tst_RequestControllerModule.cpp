/*
 * Checks which session values a catalogue request carries and which server it goes to.
 * SendItemRequest uses the objects that ActivateModule took from the session module, while
 * SendCommonRequest uses the ones passed as arguments. One fake server answers under two host
 * names and logs what it gets, so the Host header shows the chosen server and the path shows the
 * session id. initTestCase() sets up the server and the probes once, and init() clears the log and
 * the answers before each case.
 */
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/Connector.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QTest>

#include <stdexcept>

using namespace Corvane;
using Api::Requests::Connector;
using Common::BroadcastType;
using Common::RequestType;
using Tests::FakeCatalogueServer;
using ViewModel::Modules::Request::RequestControllerModule;
using ViewModel::Modules::Session::SessionControllerModule;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// A second name for the same server: only the Host header tells which entry of a server list was
// used.
const QString g_second = QStringLiteral("second.test.com");

// Sets just the field the cases look at and leaves the others at their defaults, as do the two
// helpers below.
std::shared_ptr<Types::Session::SessionDataModel> sessionOf(const QString& id)
{
    auto model = std::make_shared<Types::Session::SessionDataModel>();
    model->session_id = id;
    return model;
}

std::shared_ptr<Types::Session::DiscoveredServersModel> serversOf(const QStringList& list)
{
    auto model = std::make_shared<Types::Session::DiscoveredServersModel>();
    model->server = list;
    return model;
}

std::shared_ptr<Types::Session::GeoDataModel> geoOf(const QString& country)
{
    auto model = std::make_shared<Types::Session::GeoDataModel>();
    model->country_code = country;
    return model;
}

} // namespace

class TestRequestControllerModule : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;

    // A session start as the session module makes it: its values land in the objects it holds.
    void startSession(SessionControllerModule& session, const QString& id, const QStringList& servers)
    {
        // On a new session module these calls hand over the objects themselves; on one that has
        // had a session they write into the objects it already holds.
        session.CopyGeoData(geoOf(QStringLiteral("de")));
        session.CopyDiscoveredServersData(serversOf(servers));
        session.CopySessionData(sessionOf(id));
    }

    // The path is given without version or session id; the module puts both in front, as in
    // "/3.0/sid-7/broadcast/radio/browse/HomeView/".
    RequestControllerModule::Answer radioHome(const RequestControllerModule& requests)
    {
        return Tests::awaitTask(requests.SendItemRequest(QStringLiteral("/broadcast/radio/browse/HomeView/"),
                                                         QStringLiteral("radio"), QStringLiteral("radio"),
                                                         QStringLiteral("radio"), 4));
    }

    // "host path" of each request the server saw.
    QStringList seen() const
    {
        // The cases compare the whole list, which also shows that no second request went out.
        QStringList out;
        for (const auto& request : m_server.requests())
            out << QString::fromUtf8(request.request.header("Host") + ' ' + request.path);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start({QStringLiteral("api.test.com"), g_second}));
        Tests::useCatalogue({&m_server});
        // The fixed probes keep the requests independent of the network and screen of the machine
        // that runs the test.
        Connector::SetInternetProbe([] { return true; });
        Api::Broadcast::BroadcastRequestParts::SetLandscapeProbe([] { return true; });
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
    }

    // The probe is set through a static call and not on a test object, so it is put back to an
    // empty function at the end.
    void cleanupTestCase() { Api::Broadcast::BroadcastRequestParts::SetLandscapeProbe({}); }

    void init()
    {
        // Sending can be frozen by state outside the module, so each case begins by lifting the
        // freeze.
        Connector::SetFreezeStateForRegularRequests(false);
        m_server.clearRequests();
        m_server.clearAnswers();
        // Both session ids get an answer, so a request that still carried the old id would succeed
        // and be caught by the comparison of the logged paths, not by a failed load.
        for (const QString& id : {QStringLiteral("sid-7"), QStringLiteral("sid-8")}) {
            m_server.answerWithFixture(QStringLiteral("/3.0/") + id
                                           + QStringLiteral("/broadcast/radio/browse/HomeView/"),
                                       QStringLiteral("browse-radio-home.json"));
        }
    }

    void itemRequestBeforeActivationFailsUnsent()
    {
        const RequestControllerModule requests;
        QVERIFY(!requests.GeoData() && !requests.SessionData() && !requests.DiscoveredServers());
        bool refused = false;
        // The exception comes out at the co_await, so it is caught inside the coroutine. The flag
        // is captured by reference, which holds because awaitTask finishes the coroutine before
        // the locals go.
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await requests.SendItemRequest(QStringLiteral("/broadcast/radio/browse/HomeView/"),
                                                  QStringLiteral("radio"), QStringLiteral("radio"),
                                                  QStringLiteral("radio"), 4);
            } catch (const std::invalid_argument&) {
                refused = true;
            }
        };
        Tests::awaitTask(run());
        QVERIFY(refused);
        // An empty log shows that the refusal came before anything was sent.
        QVERIFY(m_server.requests().isEmpty());
    }

    // Activation keeps the session module's own objects, not copies of them.
    void activationTakesTheSessionModulesObjects()
    {
        SessionControllerModule session;
        startSession(session, QStringLiteral("sid-7"), {m_server.host()});
        RequestControllerModule requests;
        requests.ActivateModule(session);
        // Raw pointers are compared: equal contents in separate objects would not pass, and a
        // later session could not reach such copies.
        QCOMPARE(requests.GeoData().get(), session.GeoData().get());
        QCOMPARE(requests.SessionData().get(), session.SessionData().get());
        QCOMPARE(requests.DiscoveredServers().get(), session.DiscoveredServers().get());

        const auto answer = radioHome(requests);
        QCOMPARE(seen(), QStringList{m_server.host() + QStringLiteral(" /3.0/sid-7/broadcast/radio/browse/HomeView/")});
        // The type name shows that the fixture was read as a radio home view, not merely received.
        QCOMPARE(answer->TYPE, QStringLiteral("jData.broadcast.radio.HomeListView"));
    }

    // A session restarted by rediscovery or sign-in activates nothing again: the next item
    // request still carries the new session id and goes to the new first server.
    void laterSessionReachesItemRequestsWithoutActivation()
    {
        SessionControllerModule session;
        startSession(session, QStringLiteral("sid-7"), {m_server.host()});
        RequestControllerModule requests;
        requests.ActivateModule(session);
        // Writes the new id and list into the objects the request module shares. The second host
        // now comes first, so both the Host header and the path have to change.
        startSession(session, QStringLiteral("sid-8"), {m_server.host(g_second), m_server.host()});
        // The answer is not needed here; what counts is the request in the server's log.
        radioHome(requests);
        QCOMPARE(seen(),
                 QStringList{m_server.host(g_second) + QStringLiteral(" /3.0/sid-8/broadcast/radio/browse/HomeView/")});
    }

    // Common requests carry what the caller hands in, even when it differs from the module's own.
    void commonRequestSendsExactlyTheGivenObjects()
    {
        SessionControllerModule session;
        startSession(session, QStringLiteral("sid-7"), {m_server.host()});
        RequestControllerModule requests;
        requests.ActivateModule(session);
        // The answer is registered under the foreign session id, so a request with the module's
        // own sid-7 would not match this route.
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-other/broadcast/common/view/st-1"),
                                   QStringLiteral("browse-single-station.json"));
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = RequestType::GET_RADIO_VIEW;
        parameters->BroadcastType = BroadcastType::RADIO;
        parameters->Resource = QStringLiteral("radio");
        // The item uid ends up as the last part of the path, ".../common/view/st-1".
        parameters->ItemUid = QStringLiteral("st-1");
        const auto answer = Tests::awaitTask(requests.SendCommonRequest(serversOf({m_server.host(g_second)}),
                                                                        sessionOf(QStringLiteral("sid-other")),
                                                                        geoOf(QStringLiteral("fr")), parameters));
        QCOMPARE(seen(),
                 QStringList{m_server.host(g_second) + QStringLiteral(" /3.0/sid-other/broadcast/common/view/st-1")});
        QVERIFY(answer);
        // The objects given to the call are used for that request alone; the session module keeps
        // its own id.
        QCOMPARE(session.SessionData()->session_id, QStringLiteral("sid-7"));
    }
};

CORVANE_TEST_MAIN(TestRequestControllerModule)
#include "tst_RequestControllerModule.moc"
