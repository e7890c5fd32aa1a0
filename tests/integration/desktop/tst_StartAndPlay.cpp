#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/DesktopPeers.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/ScreenGrab.h"
#include "tests/support/desktop/XInput.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::SceneRects;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

QString describe(const SceneRects& scene, const QString& name)
{
    QStringList seen;
    for (const auto& item : scene.all(name))
        seen.append(item.text);
    return QStringLiteral("page %1, %2: [%3]").arg(scene.page(), name, seen.join(QStringLiteral(" | ")));
}

} // namespace

// The real app on a desktop of its own: it starts, the dashboard fills from the catalogue
// server, a double click on the station's tile plays icecast2's mount with the station in the
// now-playing bar, and the bar's button stops it.
class TestStartAndPlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
    }

    void stationPlaysFromTheDashboardAndStops()
    {
        QString error;
        DesktopPeers peers;
        QVERIFY2(peers.start(&error), qPrintable(error));
        DesktopSession desktop(QStringLiteral("StartAndPlay"));
        QVERIFY2(desktop.start(&error), qPrintable(error));
        QVERIFY(desktop.writeSettings(peers.settings()));
        QVERIFY2(desktop.startApp({}, peers.environment(), &error), qPrintable(error));
        Corvane::Tests::XInput input(desktop.display());
        Corvane::Tests::ScreenGrab screen(desktop.display(), desktop.testName());

        // The dashboard fills with the catalogue's stations, and the sign-in's pane goes.
        const QString station = QString::fromLatin1(DesktopPeers::kDemoStation);
        SceneRects scene;
        QVERIFY2(desktop.waitForScene(
                     [&](const SceneRects& s) {
                         return s.page() == u"DashboardPage" && s.findWithText(QStringLiteral("dashboardTile"), station)
                             && !s.has(QStringLiteral("blockGrid"));
                     },
                     30000, &scene),
                 qPrintable(describe(scene, QStringLiteral("dashboardTile")) + desktop.output()));
        QVERIFY(scene.findWithText(QStringLiteral("dashboardTile"), QStringLiteral("Harbour Jazz")));
        QVERIFY(!scene.has(QStringLiteral("footerAreaButton")));
        QCOMPARE(input.windowsOf(desktop.appPid()).size(), 1);
        QVERIFY(!screen.grab(QStringLiteral("dashboard")).isEmpty());

        // A double click on the tile plays the station: the app listens to the mount, and the
        // bar shows the station's name and the song the catalogue gives for it.
        const auto tile = scene.findWithText(QStringLiteral("dashboardTile"), station);
        QVERIFY(input.doubleClick(tile->centre()));
        QVERIFY2(DesktopSession::waitUntil([&] { return peers.listeners(&error) == 1; }), qPrintable(error));
        const QString song = QString::fromLatin1(DesktopPeers::kFirstTitle);
        QVERIFY2(desktop.waitForScene(
                     [&](const SceneRects& s) {
                         const auto bar = s.find(QStringLiteral("footerAreaButton"));
                         const auto text = bar ? s.findBelow(*bar, QStringLiteral("footerSongText")) : std::nullopt;
                         return text && text->text == song;
                     },
                     30000, &scene),
                 qPrintable(describe(scene, QStringLiteral("footerSongText"))));
        const auto bar = scene.find(QStringLiteral("footerAreaButton"));
        QCOMPARE(scene.findBelow(*bar, QStringLiteral("footerNameText"))->text, station);
        QVERIFY(!screen.grab(QStringLiteral("playing")).isEmpty());

        // A second start hands over to the running app and ends: still one window, still playing.
        QProcess second;
        second.setProcessEnvironment(desktop.environment());
        second.start(DesktopSession::appBinary(), {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardOutput().contains("handed over to the running app"),
                 second.readAllStandardError().constData());
        QCOMPARE(input.windowsOf(desktop.appPid()).size(), 1);
        QCOMPARE(input.visibleWindows().size(), 1);
        QCOMPARE(peers.listeners(&error), 1);

        // The footer's play button stops it: the app leaves the mount.
        const auto playPause = scene.findBelow(*bar, QStringLiteral("footerPlayPauseButton"));
        QVERIFY(playPause);
        QVERIFY(input.click(playPause->centre()));
        QVERIFY2(DesktopSession::waitUntil([&] { return peers.listeners(&error) == 0; }), qPrintable(error));
        QVERIFY(!screen.grab(QStringLiteral("stopped")).isEmpty());

        QCOMPARE(desktop.stopApp(), 0);
        QVERIFY2(desktop.log().contains(QStringLiteral("App closed")), qPrintable(desktop.log()));
        QVERIFY2(desktop.end(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestStartAndPlay)
#include "tst_StartAndPlay.moc"
