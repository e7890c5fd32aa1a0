#include "tests/helpers/TestMain.h"
#include "tests/support/DesktopEntryRunner.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/DesktopPeers.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/ScreenGrab.h"
#include "tests/support/desktop/XInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>

using Corvane::Tests::DesktopEntryRunner;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::SceneRects;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The name the catalogue gives the demo station's stream: what a launcher shows, with every
// character the entry's format escapes.
const QString StationName = QStringLiteral("Radio \"Ost\" $5 \\ back\\slash `x` 100%");
const QString StationId = QStringLiteral("demo");

// The dashboard of the demo with the stream's name on the demo station's tile.
QByteArray dashboardWithStreamName()
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/tools/corvane-demo/fixtures/dashboard.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QJsonObject dashboard = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray items = dashboard.value(QStringLiteral("data")).toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        QJsonObject stream = item.value(QStringLiteral("stream")).toObject();
        if (stream.value(QStringLiteral("streamUID")).toString() != StationId)
            continue;
        stream.insert(QStringLiteral("name"), StationName);
        item.insert(QStringLiteral("stream"), stream);
        items.replace(i, item);
    }
    dashboard.insert(QStringLiteral("data"), items);
    return QJsonDocument(dashboard).toJson(QJsonDocument::Compact);
}

QString describe(const SceneRects& scene, const QString& name)
{
    QStringList seen;
    for (const auto& item : scene.all(name))
        seen.append(item.text);
    return QStringLiteral("page %1, %2: [%3]").arg(scene.page(), name, seen.join(QStringLiteral(" | ")));
}

bool onStationPage(const SceneRects& scene)
{
    return scene.page() == u"SingleRadioPage"
        && scene.textOf(QStringLiteral("stationName")) == QLatin1String(DesktopPeers::kDemoStation);
}

} // namespace

// A station pinned as a launcher from the real app on a desktop of its own: the entry it
// writes, its command run as a desktop's launcher runs it (without a shell) while the app runs
// and while it does not, and the unpin.
class TestPinnedLauncher : public QObject {
    Q_OBJECT

    DesktopPeers m_peers;
    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<Corvane::Tests::XInput> m_input;
    std::unique_ptr<Corvane::Tests::ScreenGrab> m_screen;
    QString m_program;

    // What a launcher of this desktop starts a program in: the session, and the switches that
    // point the app at its peers.
    QProcessEnvironment launcherEnvironment() const
    {
        QProcessEnvironment environment = m_desktop->environment();
        const QProcessEnvironment peers = m_peers.environment();
        for (const QString& key : peers.keys())
            environment.insert(key, peers.value(key));
        return environment;
    }

    QString entryPath() const
    {
        return m_desktop->home() + QStringLiteral("/.local/share/applications/com.corvane.Corvane-tile-")
            + QString::fromLatin1(
                   StationId.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
            + QStringLiteral(".desktop");
    }

    // The visible top-level windows on the session's screen.
    int visibleWindows() const
    {
        QString found;
        if (!m_input->run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                           QStringLiteral(".")},
                          &found))
            return 0;
        return int(found.split(u'\n', Qt::SkipEmptyParts).size());
    }

    // A right click on the station's tile on the dashboard and a click on the menu's entry, then on the button of the
    // dialog that names the station.
    void chooseFromTheTilesMenu(const QString& entry, const QString& named)
    {
        SceneRects scene;
        const QString station = QString::fromLatin1(DesktopPeers::kDemoStation);
        QVERIFY2(m_desktop->waitForScene(
                     [&](const SceneRects& s) {
                         return s.page() == u"DashboardPage" && s.findWithText(QStringLiteral("dashboardTile"), station)
                             && !s.has(QStringLiteral("blockGrid"));
                     },
                     30000, &scene),
                 qPrintable(describe(scene, QStringLiteral("dashboardTile"))));
        QVERIFY(m_input->rightClick(scene.findWithText(QStringLiteral("dashboardTile"), station)->centre()));
        QVERIFY2(m_desktop->waitForScene(
                     [&](const SceneRects& s) {
                         return s.findWithText(QStringLiteral("contextFlyoutEntry"), entry).has_value();
                     },
                     30000, &scene),
                 qPrintable(describe(scene, QStringLiteral("contextFlyoutEntry"))));
        QVERIFY(!m_screen->grab(QStringLiteral("menu")).isEmpty());
        QVERIFY(m_input->click(scene.findWithText(QStringLiteral("contextFlyoutEntry"), entry)->centre()));
        // The user confirms.
        QVERIFY2(m_desktop->waitForScene(
                     [&](const SceneRects& s) {
                         return s.findWithText(QStringLiteral("dialogButton_0"), entry).has_value();
                     },
                     30000, &scene),
                 qPrintable(describe(scene, QStringLiteral("dialogButton_0"))));
        QCOMPARE(scene.textOf(QStringLiteral("dialogText")), named);
        QVERIFY(m_input->click(scene.findWithText(QStringLiteral("dialogButton_0"), entry)->centre()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
        QString error;
        QVERIFY2(m_peers.start(&error), qPrintable(error));
        Corvane::Tests::HttpTestRoute route;
        route.body = dashboardWithStreamName();
        QVERIFY(!route.body.isEmpty());
        m_peers.demo().catalogue().answer(QStringLiteral("/3.0/DemoSession0001/dashboard/start"), route);
        m_desktop = std::make_unique<DesktopSession>(QStringLiteral("PinnedLauncher"));
        QVERIFY2(m_desktop->start(&error), qPrintable(error));
        QVERIFY(m_desktop->writeSettings(m_peers.settings()));
        QVERIFY2(m_desktop->startApp({}, m_peers.environment(), &error), qPrintable(error));
        m_input = std::make_unique<Corvane::Tests::XInput>(m_desktop->display());
        m_screen = std::make_unique<Corvane::Tests::ScreenGrab>(m_desktop->display(), m_desktop->testName());
        m_program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(m_desktop->appPid())).symLinkTarget();
        QVERIFY(!m_program.isEmpty());
    }

    void cleanupTestCase()
    {
        if (!m_desktop)
            return;
        QString error;
        QVERIFY2(m_desktop->end(&error), qPrintable(error));
    }

    // The pin writes one entry that starts this program on the station, its name escaped.
    void pinWritesTheEntry()
    {
        chooseFromTheTilesMenu(QStringLiteral("Pin to Start"), StationName);
        QVERIFY(DesktopSession::waitForFile(entryPath()));
        QCOMPARE(QDir(QFileInfo(entryPath()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        QFile file(entryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("\nName=Radio \"Ost\" $5 \\\\ back\\\\slash `x` 100%\n")),
                 qPrintable(text));
        const DesktopEntryRunner entry(entryPath());
        QCOMPARE(entry.error(), QString());
        QCOMPARE(entry.value(QStringLiteral("Name")), StationName);
        QString error;
        const auto commands = entry.commands({}, &error);
        QCOMPARE(error, QString());
        QCOMPARE(commands.size(), 1);
        QCOMPARE(QFileInfo(commands.first().program).canonicalFilePath(), QFileInfo(m_program).canonicalFilePath());
        QCOMPARE(commands.first().arguments,
                 (QStringList{QStringLiteral("--tile-args"), QStringLiteral("radio"), QStringLiteral("--tile-id"),
                              StationId}));
        QVERIFY(!m_screen->grab(QStringLiteral("pinned")).isEmpty());
    }

    // The launcher's start hands the station to the running app, which opens its page; the
    // start ends with 0 and the screen keeps one window.
    void launcherReachesTheRunningApp()
    {
        const DesktopEntryRunner entry(entryPath());
        QProcess launch;
        launch.setProcessEnvironment(launcherEnvironment());
        QString error;
        QVERIFY2(entry.start(launch, {}, &error), qPrintable(error));
        QVERIFY(launch.waitForFinished(30000));
        QCOMPARE(launch.exitStatus(), QProcess::NormalExit);
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(launch.readAllStandardOutput()).contains(QStringLiteral("handed over")));
        QVERIFY(m_desktop->waitForLog(QStringLiteral("Launch parameters waiting for the main page: radio demo")));
        SceneRects scene;
        QVERIFY2(m_desktop->waitForScene(onStationPage, 30000, &scene),
                 qPrintable(describe(scene, QStringLiteral("stationName"))));
        QCOMPARE(m_input->windowsOf(m_desktop->appPid()).size(), 1);
        QCOMPARE(visibleWindows(), 1);
        QCOMPARE(m_desktop->log().count(QStringLiteral("Main window opened")), 1);
        QVERIFY(!m_screen->grab(QStringLiteral("opened-in-the-running-app")).isEmpty());
    }

    // With the app closed the launcher starts it on the station's page; unpinning the station
    // from the dashboard there removes the entry.
    void launcherColdStartsAndUnpinRemovesTheEntry()
    {
        QCOMPARE(m_desktop->stopApp(), 0);
        QCOMPARE(visibleWindows(), 0);
        // The closed app's last scene goes: the one to wait for is the new start's.
        QFile::remove(m_desktop->sceneFile());

        const DesktopEntryRunner entry(entryPath());
        QProcess app;
        app.setProcessEnvironment(launcherEnvironment());
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        QString error;
        QVERIFY2(entry.start(app, {}, &error), qPrintable(error));
        SceneRects scene;
        const bool opened = m_desktop->waitForScene(onStationPage, 30000, &scene);
        if (!opened)
            app.kill();
        QVERIFY2(opened, qPrintable(describe(scene, QStringLiteral("stationName"))));
        QVERIFY2(m_desktop->log().contains(QStringLiteral("Application started after ClosedByUser")),
                 qPrintable(m_desktop->log().left(2000)));
        QCOMPARE(m_input->windowsOf(app.processId()).size(), 1);
        QVERIFY(!m_screen->grab(QStringLiteral("cold-start")).isEmpty());

        // The navigation pane's Home, not the station page's own.
        const auto pane = scene.find(QStringLiteral("ViewSwitchButtons"));
        QVERIFY(pane);
        const auto home = scene.findBelow(*pane, QStringLiteral("homeButton"));
        QVERIFY(home);
        QVERIFY(m_input->click(home->centre()));
        chooseFromTheTilesMenu(QStringLiteral("Unpin from Start"), StationId);
        QVERIFY(DesktopSession::waitUntil([&] { return !QFile::exists(entryPath()); }));
        QVERIFY(!m_screen->grab(QStringLiteral("unpinned")).isEmpty());

        app.terminate();
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestPinnedLauncher)
#include "tst_PinnedLauncher.moc"
