#include "api/requests/Connector.h"
#include "platform/app/RunMarker.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/media/VideoSurface.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/ColourBars.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/TestMovie.h"
#include "views/app/App.h"
#include "views/shell/MainPage.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Corvane;
using Platform::MediaPlayer;
using Platform::VideoSurface;
using Tests::QuickHarness;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// Before the application: the video item draws through OpenGL, which the offscreen platform
// lacks.
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// The X server's windows found by xdotool, by id, sorted.
QStringList xWindows(const QStringList& search)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("search")} + search + QStringList{QStringLiteral("--name"), QString()});
    if (!xdotool.waitForFinished(10000))
        return {QStringLiteral("xdotool did not answer")};
    QStringList ids = QString::fromLatin1(xdotool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ids.sort();
    return ids;
}

// The windows on screen but the root.
QStringList windowsOnScreen()
{
    QStringList shown = xWindows({QStringLiteral("--onlyvisible")});
    for (const QString& root : xWindows({QStringLiteral("--maxdepth"), QStringLiteral("0")}))
        shown.removeAll(root);
    return shown;
}

} // namespace

// The app's video output in the real main window under Xvfb: a video that plays before the
// output is ready opens it at once and plays in the main page's own video area.
class TestAppVideoOutput : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_movie;

private Q_SLOTS:
    void initTestCase()
    {
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        if (const QString missing = QuickHarness::openGlMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        // Offline: the start needs no server.
        Api::Requests::Connector::SetInternetProbe([] { return false; });
        QVERIFY(m_dir.isValid());
        m_movie = Tests::makeTestMovie(m_dir.path(), 20);
        if (m_movie.isEmpty())
            QSKIP("ffmpeg is missing or failed");
    }

    // No second window and no lost start: the frames go to the footer's video item, the
    // player plays, and the output the app opens after its first frame is the same one.
    void aVideoPlayedBeforeTheOutputIsReadyPlaysInTheAppsItem()
    {
        const QString markerPath = Platform::AppFolders::localFolder() + QStringLiteral("/video-run-state");
        QFile::remove(markerPath);
        Platform::RunMarker marker(markerPath);
        Views::App::Options options;
        options.runMarker = &marker;
        auto app = std::make_unique<Views::App>(options);
        Views::LaunchActivatedEventArgs launch;
        launch.PreviousExecutionState = marker.begin();
        QCoro::waitFor(app->OnLaunched(launch));

        // Nothing is drawn yet, so the app has not begun to open its output.
        VideoSurface* output = app->VideoOutput();
        QVERIFY(output);
        QVERIFY(!output->isValid());
        QSignalSpy opened(output, &VideoSurface::opened);
        Views::MainPage* page = app->MainPageView();
        QVERIFY(page && page->FooterVideoHost());
        // The footer shows as it does for a playing video, and the video goes into its area
        // before the player opens the file, as the playback does.
        auto* footer = page->findChild<QQuickItem*>(QStringLiteral("footerAreaButton"));
        QVERIFY(footer);
        footer->setVisible(true);
        QVERIFY(page->FooterVideoHost()->PlaceSurface());
        QVERIFY(output->isValid());
        MediaPlayer& player = Platform::PlayerKeeper::Instance().Player();
        bool failed = false;
        const auto failure = player.failed.subscribe([&](const QString&) { failed = true; });
        QVERIFY(player.setFileSource(m_movie));
        player.play();

        QQuickWindow* window = app->MainWindow();
        QQuickItem* item = page->FooterVideoHost()->VideoItem();
        QVERIFY(window && item);
        QString why;
        const bool shown = QTest::qWaitFor(
            [&] {
                return failed
                    || (window->isExposed()
                        && Tests::showsColourBars(window->grabWindow(), &why, QuickHarness::sceneRect(item).toRect()));
            },
            30000);
        QVERIFY(!failed);
        QVERIFY2(shown, qPrintable(why));
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), MediaPlayer::State::Playing, 10000);
        QCOMPARE(windowsOnScreen(), QStringList{QString::number(window->winId())});
        // The app's own opening after the first frame finds it open: the same output and item.
        QCoro::waitFor(Views::App::WaitForWork(app.get()));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(output->videoItem(), item);
        QCOMPARE(player.state(), MediaPlayer::State::Playing);

        player.stop();
        page->FooterVideoHost()->RemoveSurface();
        app.reset();
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestAppVideoOutput)
#include "tst_AppVideoOutput.moc"
