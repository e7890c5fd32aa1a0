/*
 * Drives the running app through the session bus and checks each effect on both sides: in what
 * playerctl prints and in the scene the app shows. The setup starts the demo peers, places two
 * catalogue answers for the station after the demo one, then starts a desktop session and the app
 * in it. The cases share that one app and build on each other in the order they are declared:
 * play-pause needs the playback the case before it waited for, and next starts from the demo
 * station. The last case adds a window manager for its own duration, because minimising and
 * raising need one.
 */
#include "platform/media/MediaControls.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/MprisListener.h"
#include "tests/support/Playerctl.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/DesktopPeers.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/ScreenGrab.h"
#include "tests/support/desktop/XInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Platform::MediaControls;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::Playerctl;
using Corvane::Tests::SceneRects;

// Called during static initialisation, so it has run before main creates the application object
// and before a test slot starts.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The app's name in playerctl, which is the part of its bus name after "org.mpris.MediaPlayer2.".
// It is compared with whole lines of the player list, so the spelling and case must match exactly.
const QString Player = QStringLiteral("CorvaneOstrel");
const QString SecondStation = QStringLiteral("Corvane Demo Radio Two");

// The station after the demo station, as the catalogue answers "next": its page and its one
// mirror, the same mount.
QByteArray secondStationView()
{
    // The UID "demo2" ties several places together: this stream, the song below, the mirrors
    // answer, the route the mirrors are asked under and the track path expected in
    // nextGoesToTheNextStation. They have to change together.
    const QJsonObject stream{{"streamUID", "demo2"},
                             {"name", SecondStation},
                             {"streamDisplayType", "MP3"},
                             {"bitrate", 128},
                             {"genreNames", QJsonArray{"Demo"}}};
    // nextGoesToTheNextStation expects this title word for word as xesam:title.
    const QJsonObject song{{"streamUID", "demo2"}, {"artist", "Second Band"}, {"title", "Other Light"}, {"age", 3}};
    const QJsonObject data{{"itemID", 105}, {"text", SecondStation}, {"stream", stream}, {"currentlyPlaying", song}};
    const QJsonObject view{{"TYPES", QJsonObject{{"jData.broadcast.radio.SingleStationEntity", 1}}},
                           {"TYPE", 1},
                           {"isBackEnabled", true},
                           {"isPinned", 0},
                           {"isNextEnabled", true},
                           {"isPreviousEnabled", true},
                           {"data", data}};
    return QJsonDocument(view).toJson(QJsonDocument::Compact);
}

QByteArray secondStationMirrors(const QUrl& mount)
{
    // The name, the UID and the bitrate of 128 repeat those of secondStationView, so both answers
    // describe the same stream.
    const QJsonObject mirrors{{"TYPE", 7},
                              {"bitrate", 128},
                              {"fingerprintRecording", 0},
                              {"mirrors", QJsonArray{mount.toString()}},
                              {"name", SecondStation},
                              {"offsetFromTagChange", 0},
                              {"postPad", 2},
                              {"postSearchWindowSize", 10},
                              {"prePad", 2},
                              {"preSearchWindowSize", 10},
                              {"silenceLength", 500},
                              {"streamType", 1},
                              {"streamUID", "demo2"},
                              {"tags", 1}};
    return QJsonDocument(mirrors).toJson(QJsonDocument::Compact);
}

// twm as the session's window manager while a case needs one: it minimises a window when its
// client asks (as a click on the window's button would) and maps it again when the app shows
// it. Started and ended by pid; the session's end checks that it is gone.
class WindowManager {
public:
    // Only keeps its arguments. No process exists before start(), so an object that was never
    // started has nothing to end.
    WindowManager(QString display, QProcessEnvironment environment)
        : m_display(std::move(display)), m_environment(std::move(environment))
    {
    }
    // A failed QVERIFY returns from the test slot at once; twm is then ended here. The message is
    // dropped because nobody is left to read it, and after an earlier successful stop() this does
    // nothing.
    ~WindowManager()
    {
        QString ignored;
        stop(&ignored);
    }

    static bool present() { return !QStandardPaths::findExecutable(QStringLiteral("twm")).isEmpty(); }

    // Starts twm and waits until it manages the window.
    bool start(const QString& window, QString* error)
    {
        // The settings lie in a temporary folder and are passed with -f, so twm does not read a
        // .twmrc from the home folder.
        QFile rc(m_folder.filePath(QStringLiteral("twmrc")));
        // No title bar, no placing by hand, and the X server's built-in font.
        if (!rc.open(QIODevice::WriteOnly)
            || rc.write("NoTitle\nRandomPlacement\nUsePPosition \"on\"\nTitleFont \"fixed\"\n"
                        "ResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\n"
                        "IconManagerFont \"fixed\"\n")
                < 0) {
            *error = QStringLiteral("the window manager's settings cannot be written");
            return false;
        }
        // Closing flushes the buffered text, so twm reads the whole file when it starts.
        rc.close();
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        m_process.setProcessEnvironment(environment);
        // twm's error output is merged into its standard output, so that the readAll() in the
        // failure message below contains it.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("twm"), {QStringLiteral("-f"), rc.fileName()});
        if (!m_process.waitForStarted(10000)) {
            *error = QStringLiteral("twm did not start: ") + m_process.errorString();
            return false;
        }
        // The wait ends in two ways: the window gets a state, or twm exits. The second check tells
        // them apart, so a twm that quits early fails with its own output instead of using up the
        // whole wait.
        if (!DesktopSession::waitUntil(
                [&] { return !state(window).isEmpty() || m_process.state() != QProcess::Running; })
            || m_process.state() != QProcess::Running) {
            *error = QStringLiteral("twm does not manage the window: ") + QString::fromUtf8(m_process.readAll());
            return false;
        }
        return true;
    }

    // Returns true when nothing runs, so it may be called before start() or twice. A twm that
    // ignores SIGTERM for ten seconds is killed and reaped, but the result is still false, so the
    // caller learns that it did not end by itself. The error is written only in that case.
    bool stop(QString* error)
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
            *error = QStringLiteral("twm did not end on SIGTERM");
            return false;
        }
        return true;
    }

    // The window's state as the window manager set it ("Normal", "Iconic"); empty while it
    // manages none.
    QString state(const QString& window) const
    {
        // Each call runs a new xprop, so a caller that polls sees the present value. The
        // environment is the test's own with only DISPLAY changed.
        QProcess xprop;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        xprop.setProcessEnvironment(environment);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")});
        if (!xprop.waitForFinished(10000))
            return QString();
        // From a line "window state: Iconic" the capture is "Iconic". Without the property there
        // is no such line, the match fails and captured(1) is empty, which start() takes as not
        // managed yet.
        static const QRegularExpression pattern(QStringLiteral("window state: (\\w+)"));
        return pattern.match(QString::fromUtf8(xprop.readAllStandardOutput())).captured(1);
    }

private:
    const QString m_display;
    const QProcessEnvironment m_environment;
    // Declared before the process, so it is destroyed after it: the settings file outlives the twm
    // that was started with it.
    QTemporaryDir m_folder;
    QProcess m_process;
};

// The text of the named item inside the header's playback status, empty while it shows none.
QString headerStatus(const SceneRects& scene)
{
    // A missing status item and a missing text block both end as an empty string.
    // playPauseStopsAndPlaysAgain relies on this to see that the status line has gone.
    const auto status = scene.find(QStringLiteral("headerPlaybackStatus"));
    const auto text = status ? scene.findBelow(*status, QStringLiteral("statusTextBlock")) : std::nullopt;
    return text ? text->text : QString();
}

} // namespace

// The real app on a desktop of its own, driven by the desktop's media controls: playerctl, the
// command-line client of the session bus, and a client's Raise under a window manager.
class TestMprisPlayerctl : public QObject {
    Q_OBJECT

    DesktopPeers m_peers;
    // Null until initTestCase creates it, and cleanupTestCase takes null as a sign that no session
    // was made. The members are destroyed in reverse order: the screen and input helpers, then the
    // session, and the peers last.
    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<Corvane::Tests::XInput> m_input;
    std::unique_ptr<Corvane::Tests::ScreenGrab> m_screen;

    // Runs playerctl anew on each poll, because a change in the app reaches the bus with a delay.
    // The whole answer must equal the expected text; the latest one stays in last for the failure
    // message, so last must not be null.
    bool waitForPlayerctl(const QStringList& arguments, const QString& expected, QString* last)
    {
        return DesktopSession::waitUntil([&] {
            *last = Playerctl::ask(Player, arguments);
            return *last == expected;
        });
    }
    bool waitForScene(const std::function<bool(const SceneRects&)>& condition, SceneRects* last)
    {
        return m_desktop->waitForScene(condition, 30000, last);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips every case and leaves m_desktop null, but cleanupTestCase still runs.
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent() || !Playerctl::present()
            || !WindowManager::present())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame, playerctl or twm is missing");
        QString error;
        // The peers come first: the mirrors answer needs their stream address, and the app needs
        // their settings and environment. Both answers are in place before the app starts and can
        // ask for them.
        QVERIFY2(m_peers.start(&error), qPrintable(error));
        Corvane::Tests::HttpTestRoute route;
        route.body = secondStationView();
        m_peers.demo().catalogue().answer(QStringLiteral("/3.0/DemoSession0001/broadcast/common/next"), route);
        route.body = secondStationMirrors(m_peers.demo().streamUrl());
        m_peers.demo().catalogue().answer(QStringLiteral("/3.0/DemoSession0001/broadcaststream/demo2/mirrors"), route);

        m_desktop = std::make_unique<DesktopSession>(QStringLiteral("MprisPlayerctl"));
        QVERIFY2(m_desktop->start(&error), qPrintable(error));
        // playerctl, a child of this test, talks on the session's bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_desktop->busAddress().toUtf8());
        // Written before startApp, so the settings are there when the app launches.
        QVERIFY(m_desktop->writeSettings(m_peers.settings()));
        // A pinned station's launch: the app opens on the station's page.
        QVERIFY2(m_desktop->startApp({QStringLiteral("--tile-args"), QStringLiteral("radio"),
                                      QStringLiteral("--tile-id"), QStringLiteral("demo")},
                                     m_peers.environment(), &error),
                 qPrintable(error));
        m_input = std::make_unique<Corvane::Tests::XInput>(m_desktop->display());
        m_screen = std::make_unique<Corvane::Tests::ScreenGrab>(m_desktop->display(), m_desktop->testName());
        SceneRects scene;
        // The page alone does not tell which station it shows, so the name has to match too. From
        // here on the cases can assume the demo station's page.
        QVERIFY2(waitForScene(
                     [](const SceneRects& s) {
                         return s.page() == u"SingleRadioPage"
                             && s.textOf(QStringLiteral("stationName")) == QLatin1String(DesktopPeers::kDemoStation);
                     },
                     &scene),
                 qPrintable(scene.page() + u' ' + m_desktop->output()));
    }

    void cleanupTestCase()
    {
        // Nothing to end when the setup was skipped or failed before the session was created.
        if (!m_desktop)
            return;
        QCOMPARE(m_desktop->stopApp(), 0);
        QString error;
        QVERIFY2(m_desktop->end(&error), qPrintable(error));
    }

    void playerctlListsTheApp()
    {
        // The list is split into lines and one must match as a whole, so a player whose name
        // merely contains this one does not count.
        QVERIFY(DesktopSession::waitUntil(
            [] { return Playerctl::run({QStringLiteral("-l")}).output.split(u'\n').contains(Player); }));
    }

    // The station's page plays the mount as it opens; the controls show the station's song as
    // the catalogue gives it, the title icecast2 sends first.
    void thePlayingStationsSongIsShown()
    {
        SceneRects scene;
        QVERIFY2(waitForScene([](const SceneRects& s) { return headerStatus(s) == u"Playing"; }, &scene),
                 qPrintable(headerStatus(scene)));
        QString last;
        QVERIFY2(waitForPlayerctl({QStringLiteral("status")}, QStringLiteral("Playing"), &last), qPrintable(last));
        const QString song = QString::fromLatin1(DesktopPeers::kFirstTitle);
        // Splits at the first " - " only: "Band - Song - Live" would give the artist "Band" and
        // the title "Song - Live".
        const QString artist = song.section(QStringLiteral(" - "), 0, 0);
        const QString title = song.section(QStringLiteral(" - "), 1);
        QVERIFY2(waitForPlayerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}, title, &last),
                 qPrintable(last));
        // Asked once without waiting, since the title awaited above shows that the song's metadata
        // has arrived.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("xesam:artist")}), artist);
        // playerctl prints the track id within single quotes, so the expected path is wrapped in
        // them as well.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("mpris:trackid")}),
                 u'\'' + MediaControls::trackPath(QStringLiteral("demo")) + u'\'');
        QVERIFY(!m_screen->grab(QStringLiteral("playing")).isEmpty());
    }

    // A live station does not pause: play-pause stops it (its page's button offers to play
    // again, the status line goes) and plays it again.
    void playPauseStopsAndPlaysAgain()
    {
        // The command prints nothing, so an empty answer is expected; its effect is checked in the
        // scene and the status that follow.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("play-pause")}), QString());
        SceneRects scene;
        QVERIFY2(waitForScene(
                     [](const SceneRects& s) {
                         return headerStatus(s).isEmpty() && s.textOf(QStringLiteral("playPauseButton")) == u"Play";
                     },
                     &scene),
                 qPrintable(headerStatus(scene) + u' ' + scene.textOf(QStringLiteral("playPauseButton"))));
        QString last;
        // The status must be "Stopped", not "Paused".
        QVERIFY2(waitForPlayerctl({QStringLiteral("status")}, QStringLiteral("Stopped"), &last), qPrintable(last));
        QVERIFY(!m_screen->grab(QStringLiteral("stopped")).isEmpty());

        // The same command now starts playback, which also leaves the app playing for the next
        // case.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("play-pause")}), QString());
        QVERIFY2(waitForScene([](const SceneRects& s) { return headerStatus(s) == u"Playing"; }, &scene),
                 qPrintable(headerStatus(scene)));
        QVERIFY2(waitForPlayerctl({QStringLiteral("status")}, QStringLiteral("Playing"), &last), qPrintable(last));
    }

    void nextGoesToTheNextStation()
    {
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        SceneRects scene;
        QVERIFY2(waitForScene(
                     [](const SceneRects& s) {
                         // The header may still say "Playing" for the first station, so only the
                         // name and the status together show that the second one plays.
                         return s.textOf(QStringLiteral("stationName")) == SecondStation
                             && headerStatus(s) == u"Playing";
                     },
                     &scene),
                 qPrintable(scene.textOf(QStringLiteral("stationName")) + u' ' + headerStatus(scene)));
        QString last;
        QVERIFY2(waitForPlayerctl({QStringLiteral("metadata"), QStringLiteral("mpris:trackid")},
                                  u'\'' + MediaControls::trackPath(QStringLiteral("demo2")) + u'\'', &last),
                 qPrintable(last));
        // Title and status are asked once, after the track id has already changed to the new
        // station.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
                 QStringLiteral("Other Light"));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("status")}), QStringLiteral("Playing"));
        QVERIFY(!m_screen->grab(QStringLiteral("next-station")).isEmpty());
    }

    // The window manager minimises the window (a user's click on its button would); a client's
    // Raise brings it back, mapped and in its normal state, still the one window.
    void raiseShowsTheMinimisedWindow()
    {
        // The id is taken while the window is still shown, because the search by process finds
        // none once it is minimised, as checked below.
        const QString window = m_input->windowOf(m_desktop->appPid());
        QVERIFY(!window.isEmpty());
        WindowManager manager(m_desktop->display(), m_desktop->environment());
        QString error;
        QVERIFY2(manager.start(window, &error), qPrintable(error));
        QVERIFY(m_input->minimise(window));
        QVERIFY2(DesktopSession::waitUntil([&] { return manager.state(window) == u"Iconic"; }),
                 qPrintable(manager.state(window)));
        QVERIFY(m_input->windowsOf(m_desktop->appPid()).isEmpty());
        QVERIFY(!m_screen->grab(QStringLiteral("minimised")).isEmpty());

        // playerctl has no command for Raise, so a bus client calls it directly.
        Corvane::Tests::MprisListener client(m_desktop->busAddress(), MediaControls::ServiceName);
        QCOMPARE(client.property(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("CanRaise")), QVariant(true));
        QVERIFY(client.call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise")));
        QVERIFY2(DesktopSession::waitUntil([&] { return manager.state(window) == u"Normal"; }),
                 qPrintable(manager.state(window)));
        // The count was zero while minimised, so exactly one shows that the window is mapped again
        // and that no second one was opened.
        QVERIFY(DesktopSession::waitUntil([&] { return m_input->windowsOf(m_desktop->appPid()).size() == 1; }));
        QVERIFY(m_desktop->waitForLog(QStringLiteral("Window raised from the media controls")));
        QVERIFY(!m_screen->grab(QStringLiteral("raised")).isEmpty());
        // Stopped explicitly so that a twm that does not end fails the case; the destructor would
        // drop that error.
        QVERIFY2(manager.stop(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestMprisPlayerctl)
#include "tst_MprisPlayerctl.moc"
