/*
 * Drives the real app on a virtual desktop and saves pictures of its window. Each test holds a
 * Run: start() brings up the desktop, the settings and the app, waitFor() stores the scene that
 * met a condition, and click() and shoot() take their coordinates from that stored scene. So after
 * each action the test waits for the result before it clicks or shoots again, or it would aim at
 * the old layout. The peers are started once and serve all the runs.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/DesktopPeers.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/ScreenGrab.h"
#include "tests/support/desktop/XInput.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <memory>

using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::SceneRects;
using Corvane::Tests::XInput;

// Initialised before main() runs, so the temporary home is in place before the application object
// is made.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString kTile = QStringLiteral("dashboardTile");

// For failure messages: the page and what is on it, as name or name='text'. Repeats are dropped,
// so seven tiles without text show up as one entry.
QString describe(const SceneRects& scene)
{
    QStringList names;
    for (const auto& item : scene.items())
        names.append(item.text.isEmpty() ? item.name : item.name + QStringLiteral("='") + item.text + u'\'');
    names.removeDuplicates();
    return QStringLiteral("page %1: %2").arg(scene.page(), names.join(u' '));
}

} // namespace

// The app's pictures for the README, taken from the real app against the demo's peers:
// `make screenshots` runs this program (corvane-screenshots) with CORVANE_SCREENSHOTS_OUT set to docs/screenshots;
// without it they go to the test's output folder in the build tree. Each picture is the
// window alone, once the scene it shows has settled.
class TestScreenshots : public QObject {
    Q_OBJECT

private:
    DesktopPeers m_peers;
    QString m_out;

    // One app on a desktop of its own, started with the skin and its dashboard filled.
    struct Run {
        // Declared first and so destroyed last: input and screen work on this desktop's display.
        std::unique_ptr<DesktopSession> desktop;
        std::unique_ptr<XInput> input;
        std::unique_ptr<Corvane::Tests::ScreenGrab> screen;
        QString window;
        // The scene last stored by waitFor(), and the source of all coordinates for click() and
        // shoot().
        SceneRects scene;
    };

    // The settings are written before the app starts, so it comes up in the wanted skin. Only the
    // calls given error can fill it; when the wait for the dashboard or the window fails, it may
    // be empty, which is why callers add describe() to the message.
    bool start(Run& run, const QString& skin, QString* error)
    {
        run.desktop = std::make_unique<DesktopSession>(QStringLiteral("Screenshots-") + skin);
        if (!run.desktop->start(error))
            return false;
        auto settings = m_peers.settings();
        settings.append({QStringLiteral("AppThemeStyle"), skin});
        if (!run.desktop->writeSettings(settings) || !run.desktop->startApp({}, m_peers.environment(), error))
            return false;
        run.input = std::make_unique<XInput>(run.desktop->display());
        run.screen = std::make_unique<Corvane::Tests::ScreenGrab>(run.desktop->display(), run.desktop->testName());
        // One tile is enough here; a test that needs a fuller dashboard waits for more itself.
        if (!waitFor(run, [](const SceneRects& s) { return s.page() == u"DashboardPage" && s.has(kTile); }))
            return false;
        // Looked up only now: a scene with the dashboard shows that the app has its window. The
        // fixed 1280 by 800 gives the pictures of each run the same size.
        run.window = run.input->windowOf(run.desktop->appPid());
        return !run.window.isEmpty() && resize(run, 1280, 800);
    }

    // Adds to each condition that no blockGrid is in the scene, so callers needn't check for it.
    // Gives up after 30 seconds.
    static bool waitFor(Run& run, const std::function<bool(const SceneRects&)>& condition)
    {
        return run.desktop->waitForScene(
            [&](const SceneRects& s) { return !s.has(QStringLiteral("blockGrid")) && condition(s); }, 30000, &run.scene);
    }

    // The request alone isn't enough: the app lays itself out afterwards. Waiting until its own
    // scene reports the new size also refreshes run.scene for the next click.
    static bool resize(Run& run, int width, int height)
    {
        return run.input->resize(run.window, width, height)
            && waitFor(run, [&](const SceneRects& s) {
                   return s.window().width() == width && s.window().height() == height;
               });
    }

    // Give the text when several items share a name, as the tileTitle items do. An item that isn't
    // in the stored scene gives false and no click.
    static bool click(Run& run, const QString& name, const QString& text = QString())
    {
        const auto item = text.isEmpty() ? run.scene.find(name) : run.scene.findWithText(name, text);
        return item && run.input->click(item->centre());
    }

    // The window as it is now, into the picture's file; checked to be the window's size.
    bool shoot(Run& run, const QString& name)
    {
        const QString path = m_out + u'/' + name;
        // The window's place comes from the stored scene, so the window must not have moved or
        // changed size since.
        const QRect area = run.scene.window().toRect();
        if (!run.screen->grabTo(path, area))
            return false;
        // A file that can't be read loads as a null image of size 0 by 0, so it fails here too.
        return QImage(path).size() == area.size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole program's tests, so a machine without the tools
        // reports no failure.
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
        m_out = qEnvironmentVariable("CORVANE_SCREENSHOTS_OUT");
        // This ScreenGrab is made without a display, just to ask for its folder; it takes no
        // picture.
        if (m_out.isEmpty())
            m_out = Corvane::Tests::ScreenGrab(QString(), QStringLiteral("Screenshots")).folder();
        QVERIFY(QDir().mkpath(m_out));
        QString error;
        QVERIFY2(m_peers.start(&error), qPrintable(error));
    }

    // The row's skin is the settings value and also names the session and the picture: Tessaro
    // ends in dashboard-tessaro.png.
    void dashboardInEachSkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("Light") << QStringLiteral("Light");
        QTest::newRow("Dark") << QStringLiteral("Dark");
        QTest::newRow("Tessaro") << QStringLiteral("Tessaro");
    }
    void dashboardInEachSkin()
    {
        QFETCH(QString, skin);
        Run run;
        QString error;
        QVERIFY2(start(run, skin, &error), qPrintable(error + describe(run.scene)));
        // start() was content with one tile; the picture waits for at least seven, so that it
        // doesn't show a dashboard still filling.
        QVERIFY(waitFor(run, [](const SceneRects& s) { return s.all(kTile).size() >= 7; }));
        QVERIFY(shoot(run, QStringLiteral("dashboard-%1.png").arg(skin.toLower())));
        // The app ends first, with exit code 0, while its desktop is still there; then the desktop
        // is closed.
        QCOMPARE(run.desktop->stopApp(), 0);
        QVERIFY2(run.desktop->end(&error), qPrintable(error));
    }

    // One run through the app's pages, as a user would take it.
    void tour()
    {
        Run run;
        QString error;
        QVERIFY2(start(run, QStringLiteral("Light"), &error), qPrintable(error + describe(run.scene)));

        // The radio page's tiles.
        QVERIFY(click(run, QStringLiteral("radioButton")));
        // The page alone isn't enough: the next click looks for the station's tile in this very
        // scene.
        QVERIFY2(waitFor(run,
                         [](const SceneRects& s) {
                             return s.page() == u"RadioPage"
                                 && s.findWithText(QStringLiteral("tileTitle"),
                                                   QString::fromLatin1(DesktopPeers::kDemoStation));
                         }),
                 qPrintable(describe(run.scene)));
        QVERIFY(shoot(run, QStringLiteral("radio.png")));

        // The demo station's page, playing and recording.
        QVERIFY(click(run, QStringLiteral("tileTitle"), QString::fromLatin1(DesktopPeers::kDemoStation)));
        QVERIFY2(waitFor(run, [](const SceneRects& s) { return s.page() == u"SingleRadioPage"; }),
                 qPrintable(describe(run.scene)));
        // No play button is clicked: opening the station from its tile is expected to start it.
        // The record button must be there as well, as it is clicked next.
        QVERIFY2(waitFor(run,
                         [](const SceneRects& s) {
                             const auto status = s.find(QStringLiteral("statusTextBlock"));
                             return status && status->text == u"Playing" && s.has(QStringLiteral("recordButton"));
                         }),
                 qPrintable(describe(run.scene)));
        QVERIFY(click(run, QStringLiteral("recordButton")));
        // The first click only brings up a question; recording goes on after its continue button.
        QVERIFY2(waitFor(run, [](const SceneRects& s) { return s.has(QStringLiteral("recordContinueButtonForDesktop")); }),
                 qPrintable(describe(run.scene)));
        QVERIFY(click(run, QStringLiteral("recordContinueButtonForDesktop")));
        QVERIFY2(waitFor(run,
                         [](const SceneRects& s) {
                             // Recording is known by the button's text having changed from
                             // "Record". A button missing from the scene doesn't count as changed.
                             const auto record = s.find(QStringLiteral("recordButton"));
                             return record && record->text != u"Record";
                         }),
                 qPrintable(describe(run.scene)));
        QVERIFY(shoot(run, QStringLiteral("station-recording.png")));

        // The recordings, the recording under way among them.
        QVERIFY(click(run, QStringLiteral("recordingButton")));
        // The recording isn't stopped before leaving the station's page, so it is still under way
        // in this picture.
        QVERIFY2(waitFor(run, [](const SceneRects& s) { return s.page() == u"RecordPage"; }),
                 qPrintable(describe(run.scene)));
        QVERIFY(shoot(run, QStringLiteral("recordings.png")));

        // A podcast's episode.
        QVERIFY(click(run, QStringLiteral("podcastButton")));
        QVERIFY2(waitFor(run,
                         [](const SceneRects& s) {
                             return s.page() == u"PodcastPage"
                                 && s.findWithText(QStringLiteral("tileTitle"), QStringLiteral("Field Notes"));
                         }),
                 qPrintable(describe(run.scene)));
        QVERIFY(click(run, QStringLiteral("tileTitle"), QStringLiteral("Field Notes")));
        QVERIFY2(waitFor(run, [](const SceneRects& s) { return s.page() == u"EpisodePage"; }),
                 qPrintable(describe(run.scene)));
        QVERIFY(shoot(run, QStringLiteral("episode.png")));

        // The settings.
        QVERIFY(click(run, QStringLiteral("settingsButton")));
        QVERIFY2(waitFor(run, [](const SceneRects& s) { return s.page() == u"SettingsPage"; }),
                 qPrintable(describe(run.scene)));
        QVERIFY(shoot(run, QStringLiteral("settings.png")));

        // Back home: the rail at 700 px, the drawer open at a phone's 400.
        QVERIFY(click(run, QStringLiteral("homeButton")));
        // The tile is awaited too, so the narrow pictures show a filled dashboard and not an empty
        // page.
        QVERIFY(waitFor(run, [](const SceneRects& s) { return s.page() == u"DashboardPage" && s.has(kTile); }));
        QVERIFY(resize(run, 700, 800));
        QVERIFY(waitFor(run, [](const SceneRects& s) { return s.has(QStringLiteral("mainSplitViewPane")); }));
        QVERIFY(shoot(run, QStringLiteral("rail-700.png")));
        QVERIFY(resize(run, 400, 800));
        QVERIFY(click(run, QStringLiteral("drawerButton")));
        QVERIFY2(waitFor(run,
                         [](const SceneRects& s) {
                             // A drawer still sliding in has its left edge outside the window, say
                             // at -100 with the window at 0. Equal edges mean it is fully open.
                             const auto drawer = s.find(QStringLiteral("menuDrawer"));
                             return drawer && drawer->rect.left() == s.window().left();
                         }),
                 qPrintable(describe(run.scene)));
        QVERIFY(shoot(run, QStringLiteral("phone-drawer.png")));

        QCOMPARE(run.desktop->stopApp(), 0);
        QVERIFY2(run.desktop->end(&error), qPrintable(error));
    }
};

// The macro's main() destroys the test object, and its peers with it, before the process lifetime,
// and the application last.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestScreenshots)
#include "tst_Screenshots.moc"
