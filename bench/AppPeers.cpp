/*
 * Runs the servers the app talks to, fills them with fixture answers and points a desktop session
 * at them. start() brings up the catalogue and geo servers, the two mounts and prosody, and loads
 * the answers last, because these carry the server's host and the mounts' stream URLs. attach()
 * needs that start to have succeeded: it writes the peers into the session's settings and fills
 * the environment the benchmark's programs get. The stream and listener queries dereference the
 * mounts, so they need a successful start too.
 */
#include "bench/AppPeers.h"

#include "tests/support/desktop/DesktopSession.h"

#include <QFile>
#include <QProcess>

#include <utility>

namespace Corvane::Bench {

namespace {

const QString kCatalogueHost = QStringLiteral("api.corvane-demo.com");
const QString kDiscoveryDomain = QStringLiteral("discovery.corvane-demo.com");
const QString kGeoHost = QStringLiteral("geo.corvane-demo.com");
// The session fixture's JID and id, which the app logs in with.
const QString kXmppHost = QStringLiteral("xmpp.corvane-demo.com");
const QString kXmppUser = QStringLiteral("demo");
const QString kSessionId = QStringLiteral("DemoSession0001");
// Repeats the value of kSessionId, so the two must change together; otherwise the answers would
// lie under another session's paths.
const QString kPrefix = QStringLiteral("/3.0/DemoSession0001/");

// On failure the body stays as it was and the error names the file and the reason. An empty file
// counts as read.
bool readFixture(const QString& folder, const QString& name, QByteArray* body, QString* error)
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    *body = file.readAll();
    return true;
}

// The second station: the demo's station answers under another id and name.
QByteArray secondStation(QByteArray body)
{
    // The id is matched with its quotes, so "demo" as a whole JSON string changes while a longer
    // text such as "demo.mp3" stays. The body is taken by value, which leaves the caller's fixture
    // intact for the first station.
    return body.replace("\"demo\"", "\"second\"").replace("Corvane Demo Radio", "Corvane Second Radio");
}

// Null when the server does not start, with the reason left in the error by the server.
std::unique_ptr<Tests::IcecastServer> startMount(const QString& mount, const QString& name, QString* error)
{
    Tests::IcecastServer::Options options;
    options.mount = mount;
    options.streamName = name;
    options.genre = QStringLiteral("Demo");
    auto server = std::make_unique<Tests::IcecastServer>(options);
    if (!server->start(error))
        return {};
    return server;
}

} // namespace

QStringList AppPeers::launcher(const char* station)
{
    return {QStringLiteral("--tile-args"), QStringLiteral("radio"), QStringLiteral("--tile-id"),
            QLatin1String(station)};
}

// Stops at the first step that fails and does not undo the earlier ones.
bool AppPeers::start(QString* error)
{
    if (!Tests::IcecastServer::toolsPresent() || !Tests::ProsodyServer::toolsPresent()) {
        *error = QStringLiteral("icecast2, ezstream, sox, lame or prosody is not installed");
        return false;
    }
    // The geo answer's country is DE: discovery asks "de." before the domain.
    if (!m_catalogue.start({kCatalogueHost, QStringLiteral("de.") + kDiscoveryDomain,
                            QStringLiteral("dialog.") + kCatalogueHost})
        || !m_geo.start({kGeoHost}, false)) {
        *error = QStringLiteral("the catalogue servers did not start");
        return false;
    }
    m_first = startMount(QStringLiteral("/demo.mp3"), QStringLiteral("Corvane Demo Radio"), error);
    // The second mount is tried only after the first came up, so the one null test below covers
    // both and the error still tells of the mount that failed.
    m_second = m_first ? startMount(QStringLiteral("/second.mp3"), QStringLiteral("Corvane Second Radio"), error)
                       : nullptr;
    if (!m_second)
        return false;
    // A title that cannot be set does not fail the start; its error text is dropped.
    QString ignored;
    m_first->setTitle(QStringLiteral("Demo Band - First Light"), &ignored);
    m_second->setTitle(QStringLiteral("The Loopbacks - Free Port"), &ignored);

    Tests::ProsodyServer::Options xmpp;
    xmpp.hosts = {kXmppHost};
    xmpp.allowUnencryptedPlainAuth = true;
    m_prosody = std::make_unique<Tests::ProsodyServer>(xmpp);
    // The account is registered before the server starts, so it exists by the first login.
    if (!m_prosody->registerUser(kXmppUser, kXmppHost, kSessionId, error) || !m_prosody->start(error))
        return false;
    return answerFixtures(QStringLiteral(CORVANE_DEMO_FIXTURES), error);
}

bool AppPeers::answerFixtures(const QString& fixtures, QString* error)
{
    // One route serves every answer below; only its body is exchanged, so whatever else it holds
    // is the same for all of them.
    Tests::HttpTestRoute route;
    if (!readFixture(fixtures, QStringLiteral("geoip.json"), &route.body, error))
        return false;
    // The geo server gets its answer as the fallback, not under a path.
    m_geo.setFallback(route);
    // The same host goes into the fixtures here and into the settings in attach(), so links inside
    // the answers lead back to the server the app started from.
    const QString catalogue = m_catalogue.host(kCatalogueHost);
    // Every JSON answer of the demo the start and the radio pages ask for; the episode files
    // are left out (no download is measured here).
    const std::pair<QString, QString> views[] = {
        {QStringLiteral("/3.0/discovery"), QStringLiteral("discovery.json")},
        {QStringLiteral("/3.0/session/new"), QStringLiteral("session.json")},
        {kPrefix + QStringLiteral("dialog/clientinfo"), QStringLiteral("clientinfo.json")},
        {kPrefix + QStringLiteral("dashboard/start"), QStringLiteral("dashboard.json")},
        {kPrefix + QStringLiteral("broadcast/radio/browse/HomeView/"), QStringLiteral("radio-home.json")},
        {kPrefix + QStringLiteral("broadcast/radio/browse/HomeView/Genre/Rock/"), QStringLiteral("radio-genre-rock.json")},
        {kPrefix + QStringLiteral("broadcast/radio/browse/HomeView/SearchView/"), QStringLiteral("radio-search.json")},
        {kPrefix + QStringLiteral("broadcast/radio/browse/refresh"), QStringLiteral("radio-home.json")},
        {kPrefix + QStringLiteral("broadcast/podcast/browse/HomeView/"), QStringLiteral("podcast-home.json")},
        {kPrefix + QStringLiteral("broadcast/podcast/browse/refresh"), QStringLiteral("podcast-home.json")},
        {kPrefix + QStringLiteral("broadcast/podcast/browse/HomeView/Category/Science/"),
         QStringLiteral("podcast-category-science.json")},
        {kPrefix + QStringLiteral("broadcast/podcast/browse/HomeView/podcast/field-notes/"),
         QStringLiteral("podcast-field-notes.json")},
        {kPrefix + QStringLiteral("broadcast/podcast/browse/HomeView/podcast/workbench/"),
         QStringLiteral("podcast-workbench.json")}};
    for (const auto& [path, name] : views) {
        if (!readFixture(fixtures, name, &route.body, error))
            return false;
        // A fixture without the marker passes through unchanged.
        route.body.replace("@SERVER@", catalogue.toUtf8());
        m_catalogue.answer(path, route);
    }
    // These two serve as templates for both stations, so they are read once and kept unedited.
    QByteArray station;
    QByteArray mirrors;
    if (!readFixture(fixtures, QStringLiteral("radio-station-demo.json"), &station, error)
        || !readFixture(fixtures, QStringLiteral("radio-mirrors-demo.json"), &mirrors, error))
        return false;
    // The station id fills %1: for the second station the path ends in "station/second/".
    const QString stationPath = kPrefix + QStringLiteral("broadcast/radio/browse/HomeView/station/%1/");
    const QString mirrorsPath = kPrefix + QStringLiteral("broadcaststream/%1/mirrors");
    // A launcher's tile asks for its item by id on the common view.
    const QString launchPath = kPrefix + QStringLiteral("broadcast/common/view/%1");
    route.body = station;
    m_catalogue.answer(stationPath.arg(QLatin1String(FirstStation)), route);
    m_catalogue.answer(launchPath.arg(QLatin1String(FirstStation)), route);
    route.body = secondStation(station);
    m_catalogue.answer(stationPath.arg(QLatin1String(SecondStation)), route);
    m_catalogue.answer(launchPath.arg(QLatin1String(SecondStation)), route);
    // replace() edits in place, so it works on a copy; the marker must still be in the original
    // when the second station's answer is made.
    route.body = QByteArray(mirrors).replace("@STREAM@", m_first->streamUrl().toString().toUtf8());
    m_catalogue.answer(mirrorsPath.arg(QLatin1String(FirstStation)), route);
    route.body = secondStation(mirrors).replace("@STREAM@", m_second->streamUrl().toString().toUtf8());
    m_catalogue.answer(mirrorsPath.arg(QLatin1String(SecondStation)), route);
    return true;
}

bool AppPeers::attach(Tests::DesktopSession& session, QString* error)
{
    // The discovery setting holds the domain without a country. The app puts "de." before it,
    // which gives the name the catalogue server was started with.
    if (!session.writeSettings({{QStringLiteral("GeoIpServer"), m_geo.host(kGeoHost)},
                                {QStringLiteral("OverrideDiscoveryServer"),
                                 kDiscoveryDomain + u':' + QString::number(m_catalogue.port())},
                                {QStringLiteral("OverrideCorvaneServer"), m_catalogue.host(kCatalogueHost)}})) {
        *error = QStringLiteral("the settings could not be written");
        return false;
    }
    m_environment.insert(QStringLiteral("CORVANE_TEST_CA_FILE"), m_catalogue.caFile());
    // The entries of both servers go into one variable, joined by the comma at which the app's
    // main() splits them again.
    m_environment.insert(QStringLiteral("CORVANE_TEST_RESOLVE"),
                         (m_catalogue.resolveOverrides() + m_geo.resolveOverrides()).join(u','));
    m_environment.insert(QStringLiteral("CORVANE_TEST_XMPP_SERVER"),
                         QStringLiteral("127.0.0.1:") + QString::number(m_prosody->port()));
    // The registry file lies in the session's home and is named in the shared environment, so the
    // run below writes the file that later programs read.
    m_environment.insert(QStringLiteral("GST_REGISTRY_1_0"), session.home() + QStringLiteral("/gst-registry.bin"));
    m_environment.insert(QStringLiteral("QSG_INFO"), QStringLiteral("1"));
    QProcess registry;
    QProcessEnvironment env = session.environment();
    // Layered as in AppDesktop::environment(), so the helper sees the same registry path as the
    // measured programs. The variables above must be set before this line.
    env.insert(m_environment);
    registry.setProcessEnvironment(env);
    registry.start(QStringLiteral(CORVANE_PLAYBIN_BASELINE), {QStringLiteral("--init")});
    // Blocks for up to two minutes. A helper that cannot be started also ends up here, since the
    // wait then returns false.
    if (!registry.waitForFinished(120000) || registry.exitCode() != 0) {
        *error = QStringLiteral("GStreamer's plugin registry could not be built");
        return false;
    }
    return true;
}

QUrl AppPeers::streamUrl(const QString& station) const
{
    // Any id other than the second station's means the first, an unknown one included.
    return (station == QLatin1String(SecondStation) ? m_second : m_first)->streamUrl();
}

bool AppPeers::hasListeners(const QString& station, int count) const
{
    QString ignored;
    // A minimum, not an exact count: with two listeners, asking for one or two is true and asking
    // for three is false.
    return (station == QLatin1String(SecondStation) ? m_second : m_first)->listenerCount(&ignored) >= count;
}

QStringList AppPeers::requestPaths() const
{
    // One entry per request in the order the server lists them, so a path asked for twice appears
    // twice.
    QStringList paths;
    for (const Tests::CatalogueRequest& request : m_catalogue.requests())
        paths << QString::fromUtf8(request.path);
    return paths;
}

} // namespace Corvane::Bench
