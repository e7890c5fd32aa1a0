/*
 * Stands up the local servers that the demo app talks to and loads them with canned answers.
 * Answers are read from fixture files, have their placeholders filled with addresses of servers
 * already running, and are registered on the catalogue server by path. That dependency sets the
 * order: a server starts before any answer that names it is built. Once the mount is up, a timer
 * rotates its stream title until someone sets a title by hand.
 */
#include "DemoPeers.h"

#include "tests/support/AudioFixtures.h"
#include "tests/views/CaptchaPicture.h"

#include <cstdio>
#include <utility>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// nextTitle() takes its index modulo the size of this list, so at least one entry has to stay.
const QStringList kTitles = {
    QStringLiteral("Demo Band - First Light"),
    QStringLiteral("The Loopbacks - Free Port"),
    QStringLiteral("Xvfb Quartet - Virtual Screen"),
};

// Reads one fixture whole into body. On failure body keeps what it held and error gets the path
// and the cause, so callers just return false.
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

// Stops at the first failure with the reason in error, which must not be null. Peers that had
// started by then stay up until this object goes.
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
    // One route object is reused for the answers below. The body is replaced for each of them, but
    // headers carry over from one answer to the next until they are changed.
    Corvane::Tests::HttpTestRoute route;
    if (!fixture(fixtures, QStringLiteral("geoip.json"), &route.body, error))
        return false;
    m_geo.setFallback(route);
    if (!fixture(fixtures, QStringLiteral("discovery.json"), &route.body, error))
        return false;
    // The fixture holds a placeholder because the server runs on a free port, known only once it
    // has started.
    route.body.replace("@SERVER@", catalogueServer().toUtf8());
    m_catalogue.answer(QStringLiteral("/3.0/discovery"), route);
    if (!fixture(fixtures, QStringLiteral("session.json"), &route.body, error))
        return false;
    // The paths of the session's own calls below have DemoSession0001 written into them, so a
    // client using another session id would match none of those routes.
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
        // A pinned launcher of the station opens its page by the station's id.
        {QStringLiteral("/3.0/DemoSession0001/broadcast/common/view/demo"), QStringLiteral("radio-station-demo.json")},
        {QStringLiteral("/3.0/DemoSession0001/broadcast/radio/browse/refresh"), QStringLiteral("radio-home.json")}};
    // Two pairs reuse a fixture: the refresh path answers with the home view again, and the
    // launcher path with the station page.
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

    if (!startPodcasts(fixtures, error))
        return false;

    // Checked ahead of the start, so that a missing program is reported by name and not as a mount
    // that failed to come up.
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
    // The demo station's one mirror is the mount: its page plays and records it.
    if (!fixture(fixtures, QStringLiteral("radio-mirrors-demo.json"), &route.body, error))
        return false;
    // Needs the mount running, since its URL goes into the answer.
    route.body.replace("@STREAM@", m_radio->streamUrl().toString().toUtf8());
    // Without this the mirrors answer would go out with the captcha picture's image/png type.
    route.headers.clear();
    m_catalogue.answer(QStringLiteral("/3.0/DemoSession0001/broadcaststream/demo/mirrors"), route);
    // The timer first fires after 20000 ms, so the first title is set by hand; otherwise the mount
    // would go 20 seconds without one of the demo's titles.
    nextTitle();
    connect(&m_titles, &QTimer::timeout, this, &DemoPeers::nextTitle);
    m_titles.start(20000);
    return true;
}

// Registers the views, makes the two media files, starts their servers and only then registers the
// download answers, which contain those servers' URLs. The catalogue server must be running
// already. The route here is a separate one, so the picture's headers in start() do not reach
// these answers.
bool DemoPeers::startPodcasts(const QString& fixtures, QString* error)
{
    const QString prefix = QStringLiteral("/3.0/DemoSession0001/");
    const QString home = prefix + QStringLiteral("broadcast/podcast/browse/HomeView/");
    const std::pair<QString, QString> views[] = {
        {home, QStringLiteral("podcast-home.json")},
        {home + QStringLiteral("Category/Science/"), QStringLiteral("podcast-category-science.json")},
        {home + QStringLiteral("SearchView/"), QStringLiteral("podcast-search.json")},
        {prefix + QStringLiteral("broadcast/podcast/browse/refresh"), QStringLiteral("podcast-home.json")},
        {home + QStringLiteral("podcast/field-notes/"), QStringLiteral("podcast-field-notes.json")},
        {home + QStringLiteral("podcast/workbench/"), QStringLiteral("podcast-workbench.json")},
        {home + QStringLiteral("PodcastEpisodeList/OneEpisode/fn-1"), QStringLiteral("episode-fn-1.json")},
        {home + QStringLiteral("PodcastEpisodeList/OneEpisode/fn-2"), QStringLiteral("episode-fn-2.json")},
        {home + QStringLiteral("PodcastEpisodeList/OneEpisode/wb-1"), QStringLiteral("episode-wb-1.json")}};
    Corvane::Tests::HttpTestRoute route;
    for (const auto& [path, name] : views) {
        if (!fixture(fixtures, name, &route.body, error))
            return false;
        m_catalogue.answer(path, route);
    }
    const QString episodes = prefix + QStringLiteral("broadcast/podcast/PodcastEpisodeList");
    for (const char* podcast : {"field-notes", "workbench"}) {
        if (!fixture(fixtures, QStringLiteral("episodes-%1.json").arg(QLatin1String(podcast)), &route.body, error))
            return false;
        // Both lists share one path and are told apart by the query: podcastUID=field-notes gets
        // episodes-field-notes.json, podcastUID=workbench gets episodes-workbench.json.
        m_catalogue.answerForQuery(episodes, QByteArray("podcastUID=") + podcast, route);
    }

    if (!m_media.isValid()) {
        *error = QStringLiteral("no folder for the demo's episode files");
        return false;
    }
    const QString mp3 = QDir(m_media.path()).filePath(QStringLiteral("episode.mp3"));
    if (!Corvane::Tests::AudioFixtures::makeMp3At(mp3, 60.0)) {
        *error = QStringLiteral("lame could not make the demo's episode");
        return false;
    }
    const QString mp4 = QDir(m_media.path()).filePath(QStringLiteral("episode.mp4"));
    QProcess ffmpeg;
    // Both lavfi sources are endless, so "-t 10" is what ends the file, after ten seconds. The
    // test picture is RGB; yuv420p makes it H.264 that ordinary players can decode.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=640x360:rate=25"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:sample_rate=44100"), QStringLiteral("-t"), QStringLiteral("10"),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
                  mp4});
    // The wait is also false when ffmpeg cannot be started, and then stderr adds nothing to the
    // message. It blocks the calling thread for up to 60 seconds.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg could not make the demo's video episode: ")
            + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
        return false;
    }
    m_audioEpisodes.setContentFile(mp3);
    m_videoEpisodes.setContentFile(mp4);
    if (!m_audioEpisodes.start() || !m_videoEpisodes.start()) {
        *error = QStringLiteral("the demo's episode servers did not start");
        return false;
    }
    for (const char* uid : {"fn-1", "fn-2", "wb-1"}) {
        if (!fixture(fixtures, QStringLiteral("episode-download-%1.json").arg(QLatin1String(uid)), &route.body, error))
            return false;
        // The uid's prefix picks the server: wb-1 gets the MP4's URL, fn-1 and fn-2 the MP3's. A
        // new video episode needs a uid starting with "wb" or it is served as audio.
        const bool video = QByteArray(uid).startsWith("wb");
        const QString media = (video ? m_videoEpisodes : m_audioEpisodes).url(QString());
        route.body.replace("@MEDIA@", media.toUtf8());
        m_catalogue.answer(prefix + QStringLiteral("broadcastepisode/%1/episode").arg(QLatin1String(uid)), route);
    }
    return true;
}

QString DemoPeers::catalogueServer() const { return m_catalogue.host(QString::fromLatin1(CatalogueHost)); }

QString DemoPeers::discoveryServer() const
{
    // This is the bare domain with the catalogue server's port, while start() registers the name
    // with "de." in front, for the country in the geo answer.
    return QLatin1String(DiscoveryDomain) + u':' + QString::number(m_catalogue.port());
}

QString DemoPeers::geoServer() const { return m_geo.host(QString::fromLatin1(GeoHost)); }

// Both servers' names are needed: the app has one list of overrides for its HTTP client, whichever
// peer it calls.
QStringList DemoPeers::resolveOverrides() const { return m_catalogue.resolveOverrides() + m_geo.resolveOverrides(); }

bool DemoPeers::setTitle(const QString& song, QString* error)
{
    // Stopped before the new title is sent, so that the rotation cannot replace it on the next
    // tick.
    m_titles.stop();
    if (!m_radio) {
        *error = QStringLiteral("the mount has not started");
        return false;
    }
    return m_radio->setTitle(song, error);
}

void DemoPeers::nextTitle()
{
    QString error;
    // The index moves on even when the change fails, so the next tick tries the following title.
    // With three titles, counts 0, 1, 2, 3 give entries 0, 1, 2, 0. A timer call has no caller to
    // hand the error to, hence stderr.
    if (m_radio && !m_radio->setTitle(kTitles.at(m_title++ % kTitles.size()), &error))
        std::fprintf(stderr, "corvane-demo: the stream title did not change: %s\n", qPrintable(error));
}
