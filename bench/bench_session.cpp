// The two costs of opening a session, each against a bare baseline of the same run.
//
// session_start: a whole session start of the session module (geo-IP lookup, discovery, then
// "session/new" answered with error 3 by the first two servers and accepted by the third: five
// requests to the loopback catalogue servers, four of them over HTTPS), against bare libcurl
// sending the same five requests through one shared connection cache. The XMPP login that
// follows a start runs outside the measured time.
//
// xmpp_login: ConnectToXMPPServer until the manager reports the login, against a bare
// libstrophe client that connects, logs in and binds a resource on its own loop thread, both
// to the same prosody on loopback.
//
// ratio = baseline time / our time, each the median of its rounds: the machine is shared, and
// the median round is the one least moved by other work either way (the fastest rounds of a
// millisecond-long baseline vary by a third from run to run). The ratio of the best rounds is
// given as a counter as well.
#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "bench/BenchFigures.h"
#include "common/settings/LocalSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/ProsodyServer.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <strophe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Corvane;
using Clock = std::chrono::steady_clock;
using Common::LocalSettings;

constexpr int Rounds = 40;
const QString Domain = QStringLiteral("corvane.test");
const QString SessionId = QStringLiteral("bench-session-id");
const QString SessionJid = QStringLiteral("session@corvane.test");
const QString OursJid = QStringLiteral("ours@corvane.test");
const QString BareJid = QStringLiteral("bare@corvane.test");

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The times of the measured rounds, ours and the baseline's side by side.
class RoundTimes {
public:
    void add(double ours, double base)
    {
        m_ours.push_back(ours);
        m_base.push_back(base);
    }

    // Sets the counters and reports the figure: the ratio of the median rounds.
    void report(benchmark::State& state, const char* name, double target)
    {
        const double ours = median(m_ours);
        const double base = median(m_base);
        state.counters["ours_median_ms"] = ours * 1000;
        state.counters["bare_median_ms"] = base * 1000;
        state.counters["ours_best_ms"] = *std::min_element(m_ours.begin(), m_ours.end()) * 1000;
        state.counters["bare_best_ms"] = *std::min_element(m_base.begin(), m_base.end()) * 1000;
        state.counters["ratio_to_bare_best"] = state.counters["bare_best_ms"] / state.counters["ours_best_ms"];
        state.counters["ratio_to_bare"] = base / ours;
        Bench::reportRatio(name, base / ours, target);
    }

    bool empty() const { return m_ours.empty(); }

private:
    static double median(std::vector<double> values)
    {
        std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

    std::vector<double> m_ours;
    std::vector<double> m_base;
};

// One prosody for both figures; every account's password is the session id.
Tests::ProsodyServer* prosody(QString* error)
{
    static std::unique_ptr<Tests::ProsodyServer> server;
    if (server)
        return server.get();
    Tests::ProsodyServer::Options options;
    options.hosts = {Domain};
    auto made = std::make_unique<Tests::ProsodyServer>(options);
    for (const QString& jid : {SessionJid, OursJid, BareJid}) {
        if (!made->registerUser(jid.section(u'@', 0, 0), Domain, SessionId, error))
            return nullptr;
    }
    if (!made->start(error))
        return nullptr;
    server = std::move(made);
    return server.get();
}

Platform::XmppClientSettings loopback(const Tests::ProsodyServer& server)
{
    Platform::XmppClientSettings settings;
    settings.serverAddress = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    return settings;
}

// Waits for the manager's login notices.
class Logins {
public:
    explicit Logins(Api::Events::XmppManager& manager)
        : m_subscription(manager.OnConnectionInstalled.subscribe([this](bool) {
              std::lock_guard lock(m_mutex);
              ++m_count;
              m_changed.notify_all();
          }))
    {
    }

    int count()
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }

    bool waitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_count >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
    Platform::EventSubscription m_subscription;
};

// The catalogue side of a session start: the geo-IP service (plain HTTP, as the API asks it),
// server a with discovery, and b and c; a and b answer "session/new" with error 3.
struct Catalogue {
    Tests::FakeCatalogueServer geo;
    Tests::FakeCatalogueServer a;
    Tests::FakeCatalogueServer b;
    Tests::FakeCatalogueServer c;
    QTemporaryDir dir;
    QString caBundle;
    QStringList resolve;

    bool start()
    {
        if (!geo.start({QStringLiteral("geo.test.net")}, false)
            || !a.start({QStringLiteral("a.test.com"), QStringLiteral("de.disco.test.com")})
            || !b.start({QStringLiteral("b.test.com")}) || !c.start({QStringLiteral("c.test.com")}) || !dir.isValid())
            return false;
        geo.answerWithFixture(QStringLiteral("/"), QStringLiteral("geoip.json"));
        Tests::HttpTestRoute discovery;
        discovery.body = "{\"isServersReal\":true,\"server\":[\"" + a.host(QStringLiteral("a.test.com")).toUtf8()
            + "\",\"" + b.host(QStringLiteral("b.test.com")).toUtf8() + "\",\""
            + c.host(QStringLiteral("c.test.com")).toUtf8() + "\"]}";
        a.answer(QStringLiteral("/3.0/discovery"), discovery);
        Tests::HttpTestRoute busy;
        busy.body = R"({"description":"busy","erroraction":"","errorno":3,"type":"error"})";
        a.answer(QStringLiteral("/3.0/session/new"), busy);
        b.answer(QStringLiteral("/3.0/session/new"), busy);
        Tests::HttpTestRoute accept;
        accept.body = R"({"description":"","erroraction":"","errorno":0,"facebook":{"name":"","permanent":false,)"
                      R"("uid":""},"isSessionReal":true,"jid":")"
            + SessionJid.toUtf8() + R"(","session_id":")" + SessionId.toUtf8()
            + R"(","timeout":300,"type":"session"})";
        c.answer(QStringLiteral("/3.0/session/new"), accept);

        // The three test certificates in one bundle, for both clients.
        caBundle = dir.filePath(QStringLiteral("ca.pem"));
        QFile bundle(caBundle);
        if (!bundle.open(QIODevice::WriteOnly))
            return false;
        for (const Tests::FakeCatalogueServer* server : {&a, &b, &c}) {
            QFile certificate(server->caFile());
            if (!certificate.open(QIODevice::ReadOnly))
                return false;
            bundle.write(certificate.readAll() + '\n');
            resolve << server->resolveOverrides();
        }
        resolve << geo.resolveOverrides();
        return true;
    }
};

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// The five requests of a session start by bare libcurl: one handle each, one connection cache.
class BareStart {
public:
    explicit BareStart(const Catalogue& catalogue) : m_share(curl_share_init())
    {
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        m_caFile = catalogue.caBundle.toLocal8Bit();
        for (const QString& entry : catalogue.resolve)
            m_resolve = curl_slist_append(m_resolve, entry.toUtf8().constData());
        m_headers = curl_slist_append(m_headers, "Content-Type: application/json");
        const QByteArray body = R"({"corvane_kind":"MetroUWP","corvane_version":"1.0","clientuuid":")"
            + QByteArray(Tests::FakeCatalogueServer::kUserUid) + R"(","location":"de"})";
        m_requests = {
            {"http://" + catalogue.geo.host(QStringLiteral("geo.test.net")).toUtf8()
                 + "/?v=0&format=json&response=city&lang=de&querymode=ip",
             QByteArray()},
            {"https://" + catalogue.a.host(QStringLiteral("de.disco.test.com")).toUtf8() + "/3.0/discovery", body}};
        for (const auto& [server, name] : {std::pair{&catalogue.a, "a.test.com"}, std::pair{&catalogue.b, "b.test.com"},
                                           std::pair{&catalogue.c, "c.test.com"}})
            m_requests.append({"https://" + server->host(QString::fromLatin1(name)).toUtf8() + "/3.0/session/new",
                               R"({"username":"u","password":"p","clientuuid":"c","machineuid":"m"})"});
    }

    ~BareStart()
    {
        curl_slist_free_all(m_headers);
        curl_slist_free_all(m_resolve);
        curl_share_cleanup(m_share);
    }

    bool run()
    {
        bool okay = true;
        for (const auto& [url, body] : std::as_const(m_requests)) {
            CURL* handle = curl_easy_init();
            curl_easy_setopt(handle, CURLOPT_SHARE, m_share);
            curl_easy_setopt(handle, CURLOPT_URL, url.constData());
            curl_easy_setopt(handle, CURLOPT_CAINFO, m_caFile.constData());
            curl_easy_setopt(handle, CURLOPT_RESOLVE, m_resolve);
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headers);
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            if (!body.isNull())
                curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
            long status = 0;
            okay = okay && curl_easy_perform(handle) == CURLE_OK
                && curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
            curl_easy_cleanup(handle);
        }
        return okay;
    }

private:
    CURLSH* m_share;
    QByteArray m_caFile;
    curl_slist* m_resolve = nullptr;
    curl_slist* m_headers = nullptr;
    QList<std::pair<QByteArray, QByteArray>> m_requests;
};

void BM_SessionStart(benchmark::State& state)
{
    QString error;
    Tests::ProsodyServer* server = prosody(&error);
    Catalogue catalogue;
    if (!server || !catalogue.start()) {
        state.SkipWithError(server ? "the catalogue servers did not start" : qPrintable(error));
        return;
    }
    Api::AppServices::Options options;
    options.http = Platform::HttpClient::defaultSettings();
    options.http.caFile = catalogue.caBundle;
    options.http.resolveOverrides = catalogue.resolve;
    options.xmpp = loopback(*server);
    Api::AppServices services(std::move(options));
    LocalSettings::SetUserUid(QString::fromLatin1(Tests::FakeCatalogueServer::kUserUid));
    LocalSettings::SetSecurityKey(QString::fromLatin1(Tests::FakeCatalogueServer::kSecurityKey));
    LocalSettings::SetMachineUid(QStringLiteral("machine-1"));
    LocalSettings::SetDiscoveryServer(QStringLiteral("disco.test.com:%1").arg(catalogue.a.port()));
    LocalSettings::SetOverrideDiscoveryServer(QString());
    LocalSettings::SetOverrideCorvaneServer(QString());
    Platform::SettingsContainer::local().setText(QStringLiteral("GeoIpServer"),
                                                 catalogue.geo.host(QStringLiteral("geo.test.net")));
    Api::Requests::Connector::SetInternetProbe([] { return true; });

    ViewModel::Modules::Session::SessionControllerModule session;
    Logins logins(services.xmpp());
    BareStart bare(catalogue);
    RoundTimes times;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            const int loggedIn = logins.count();
            const auto start = Clock::now();
            const bool started = QCoro::waitFor(session.InitializeNewSession(QString(), QString(), true));
            const double oursNow = secondsSince(start);
            // The XMPP login the start asked for, before the next round.
            if (!started || session.DiscoveredServers()->server->first() != catalogue.c.host(QStringLiteral("c.test.com"))
                || !logins.waitFor(loggedIn + 1)) {
                state.SkipWithError("the session did not start");
                return;
            }
            const auto bareStart = Clock::now();
            const bool bareOkay = bare.run();
            const double baseNow = secondsSince(bareStart);
            if (!bareOkay) {
                state.SkipWithError("a bare request failed");
                return;
            }
            // The first round opens the connections; the figure is about a start on warm ones.
            if (round == 0)
                continue;
            times.add(oursNow, baseNow);
        }
    }
    session.Pinger().StopPinger();
    services.xmpp().DissconnectFromXMPPServer();
    times.report(state, "session_start", 0.85);
}
BENCHMARK(BM_SessionStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: a new libstrophe context and connection per login, run on a thread of their own.
class BareLogin {
public:
    explicit BareLogin(quint16 port) : m_port(port) { xmpp_initialize(); }
    ~BareLogin() { xmpp_shutdown(); }

    // Seconds from the start until the login; negative when it failed.
    double run()
    {
        m_state = 0;
        const auto start = Clock::now();
        xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
        // The same loop period as the app's client, so that a stop ends the loop as soon.
        xmpp_ctx_set_timeout(ctx, 50);
        xmpp_conn_t* conn = xmpp_conn_new(ctx);
        const QByteArray jid = BareJid.toUtf8();
        const QByteArray password = SessionId.toUtf8();
        xmpp_conn_set_jid(conn, jid.constData());
        xmpp_conn_set_pass(conn, password.constData());
        std::thread loop;
        if (xmpp_connect_client(conn, "127.0.0.1", m_port, &BareLogin::onConnection, this) == XMPP_EOK)
            loop = std::thread([ctx] { xmpp_run(ctx); });
        else
            m_state = -1;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_state != 0; });
        }
        const double seconds = m_state == 1 ? secondsSince(start) : -1;
        if (loop.joinable()) {
            xmpp_disconnect(conn);
            xmpp_stop(ctx);
            loop.join();
        }
        xmpp_conn_release(conn);
        xmpp_ctx_free(ctx);
        return seconds;
    }

private:
    static void onConnection(xmpp_conn_t*, xmpp_conn_event_t event, int, xmpp_stream_error_t*, void* userdata)
    {
        auto* self = static_cast<BareLogin*>(userdata);
        std::lock_guard lock(self->m_mutex);
        if (self->m_state == 0)
            self->m_state = event == XMPP_CONN_CONNECT ? 1 : -1;
        self->m_changed.notify_all();
    }

    const quint16 m_port;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_state = 0;
};

void BM_XmppLogin(benchmark::State& state)
{
    QString error;
    Tests::ProsodyServer* server = prosody(&error);
    if (!server) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    Api::Events::XmppManager manager(loopback(*server));
    Logins logins(manager);
    BareLogin bare(server->port());
    RoundTimes times;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            const int loggedIn = logins.count();
            const auto start = Clock::now();
            manager.ConnectToXMPPServer(OursJid, SessionId);
            const bool okay = logins.waitFor(loggedIn + 1);
            const double oursNow = secondsSince(start);
            manager.DissconnectFromXMPPServer();
            const double baseNow = bare.run();
            if (!okay || baseNow < 0) {
                state.SkipWithError("a login failed");
                return;
            }
            times.add(oursNow, baseNow);
        }
    }
    times.report(state, "xmpp_login", 0.9);
}
BENCHMARK(BM_XmppLogin)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
