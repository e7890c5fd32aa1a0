#include "DemoPeers.h"

#include "tests/views/CaptchaPicture.h"

#include <cstdio>
#include <utility>

#include <QFile>

namespace {

const QStringList kTitles = {
    QStringLiteral("Demo Band - First Light"),
    QStringLiteral("The Loopbacks - Free Port"),
    QStringLiteral("Xvfb Quartet - Virtual Screen"),
};

bool fixture(const QString& folder, const QString& name, QByteArray* body, QString* error)
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("demo fixture %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    *body = file.readAll();
    return true;
}

} // namespace

bool DemoPeers::start(const QString& fixtures, QString* error)
{
    // The geo and discovery names of the country the geo answer gives (DE).
    const QString discovery = QStringLiteral("de.") + QLatin1String(DiscoveryDomain);
    if (!m_catalogue.start({QString::fromLatin1(CatalogueHost), discovery,
                            QStringLiteral("dialog.") + QLatin1String(CatalogueHost)})) {
        *error = QStringLiteral("the catalogue server did not start");
        return false;
    }
    if (!m_geo.start({QString::fromLatin1(GeoHost)}, false)) {
        *error = QStringLiteral("the geo server did not start");
        return false;
    }
    Corvane::Tests::HttpTestRoute route;
    if (!fixture(fixtures, QStringLiteral("geoip.json"), &route.body, error))
        return false;
    m_geo.setFallback(route);
    if (!fixture(fixtures, QStringLiteral("discovery.json"), &route.body, error))
        return false;
    route.body.replace("@SERVER@", catalogueServer().toUtf8());
    m_catalogue.answer(QStringLiteral("/3.0/discovery"), route);
    if (!fixture(fixtures, QStringLiteral("session.json"), &route.body, error))
        return false;
    m_catalogue.answer(QStringLiteral("/3.0/session/new"), route);
    if (!fixture(fixtures, QStringLiteral("clientinfo.json"), &route.body, error))
        return false;
    m_catalogue.answer(QStringLiteral("/3.0/DemoSession0001/dialog/clientinfo"), route);
    if (!fixture(fixtures, QStringLiteral("dashboard.json"), &route.body, error))
        return false;
    m_catalogue.answer(QStringLiteral("/3.0/DemoSession0001/dashboard/start"), route);
    // The radio page: the home view, one genre, the station search and the demo station.
    const QString radioHome = QStringLiteral("/3.0/DemoSession0001/broadcast/radio/browse/HomeView/");
    const std::pair<QString, QString> radioViews[] = {
        {radioHome, QStringLiteral("radio-home.json")},
        {radioHome + QStringLiteral("Genre/Rock/"), QStringLiteral("radio-genre-rock.json")},
        {radioHome + QStringLiteral("SearchView/"), QStringLiteral("radio-search.json")},
        {radioHome + QStringLiteral("station/demo/"), QStringLiteral("radio-station-demo.json")},
        {QStringLiteral("/3.0/DemoSession0001/broadcast/radio/browse/refresh"), QStringLiteral("radio-home.json")}};
    for (const auto& [path, name] : radioViews) {
        if (!fixture(fixtures, name, &route.body, error))
            return false;
        m_catalogue.answer(path, route);
    }
    if (!fixture(fixtures, QStringLiteral("captcha.json"), &route.body, error))
        return false;
    route.body.replace("@SERVER@", catalogueServer().toUtf8());
    m_catalogue.answer(QStringLiteral("/3.0/DemoSession0001/user/captcha"), route);
    if (!fixture(fixtures, QStringLiteral("register.json"), &route.body, error))
        return false;
    m_catalogue.answer(QStringLiteral("/3.0/DemoSession0001/user/register"), route);
    route.body = Corvane::Tests::captchaPicture();
    route.headers = {qMakePair(QByteArray("Content-Type"), QByteArray("image/png"))};
    m_catalogue.answer(QStringLiteral("/demo/captcha.png"), route);

    if (!Corvane::Tests::IcecastServer::toolsPresent()) {
        *error = QStringLiteral("icecast2, ezstream, sox or lame is not installed");
        return false;
    }
    Corvane::Tests::IcecastServer::Options radio;
    radio.mount = QStringLiteral("/demo.mp3");
    radio.streamName = QStringLiteral("Corvane Demo Radio");
    radio.genre = QStringLiteral("Demo");
    m_radio = std::make_unique<Corvane::Tests::IcecastServer>(radio);
    if (!m_radio->start(error))
        return false;
    nextTitle();
    connect(&m_titles, &QTimer::timeout, this, &DemoPeers::nextTitle);
    m_titles.start(20000);
    return true;
}

QString DemoPeers::catalogueServer() const { return m_catalogue.host(QString::fromLatin1(CatalogueHost)); }

QString DemoPeers::discoveryServer() const
{
    return QLatin1String(DiscoveryDomain) + u':' + QString::number(m_catalogue.port());
}

QString DemoPeers::geoServer() const { return m_geo.host(QString::fromLatin1(GeoHost)); }

QStringList DemoPeers::resolveOverrides() const { return m_catalogue.resolveOverrides() + m_geo.resolveOverrides(); }

void DemoPeers::nextTitle()
{
    QString error;
    if (m_radio && !m_radio->setTitle(kTitles.at(m_title++ % kTitles.size()), &error))
        std::fprintf(stderr, "corvane-demo: the stream title did not change: %s\n", qPrintable(error));
}
