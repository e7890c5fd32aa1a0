/*
 * Tests VideoSurface with real GStreamer pipelines and Qt Quick windows on an X display, and
 * judges pictures by the pixels grabbed from the window. initTestCase() skips the run when the
 * display, an OpenGL context or ffmpeg is lacking, and otherwise makes the movie that the later
 * tests play. The tests share that movie and its directory, but each makes its own surface. The
 * slots run in the order they are declared, and the first one needs that: it checks that the video
 * item's type is not registered yet, which can hold only once in a process.
 */
#include "platform/media/VideoSurface.h"
#include "platform/media/MediaPlayer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/quick/ColourBars.h"
#include "tests/support/quick/XvfbDisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRunnable>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gst/gst.h>

#include <memory>
#include <thread>

using Corvane::Platform::MediaPlayer;
using Corvane::Platform::VideoSurface;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::showsColourBars;
using namespace std::chrono_literals;

// Before the application: the video sink draws with OpenGL, which the offscreen platform lacks.
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// Starts the pipeline from the render thread, once the item's GL context is there.
class SetPlaying : public QRunnable {
public:
    explicit SetPlaying(GstElement* pipeline) : m_pipeline(pipeline) {}
    void run() override { gst_element_set_state(m_pipeline, GST_STATE_PLAYING); }

private:
    // Borrowed: no reference is taken, so the pipeline must still exist when the job runs.
    GstElement* m_pipeline;
};

// The import resolves only once the item's type is registered, which the first test shows
// loadElements() doing. The object name is the one placeScene() looks up.
const QByteArray Scene = R"(
import QtQuick
import org.freedesktop.gstreamer.Qt6GLVideoItem 1.0

Item {
    width: 320
    height: 240
    GstGLQt6VideoItem {
        objectName: "video"
        anchors.fill: parent
    }
}
)";

// The scene in the view, kept in root; its video item, or null with the reason.
QQuickItem* placeScene(QQuickView& view, std::unique_ptr<QObject>& root, QString* error)
{
    QQmlComponent component(view.engine());
    component.setData(Scene, QUrl());
    // The created object has no QObject parent, so root is its only owner.
    root.reset(component.create());
    // A scene that does not compile, for example because the import is unknown, also ends here as
    // a null object.
    if (!root) {
        *error = component.errorString();
        return nullptr;
    }
    auto* rootItem = qobject_cast<QQuickItem*>(root.get());
    // This sets the visual parent only, without which the item would never be drawn; root still
    // owns it. Callers declare root after the view, so the items go before the window does.
    rootItem->setParentItem(view.contentItem());
    auto* item = rootItem->findChild<QQuickItem*>(QStringLiteral("video"));
    if (!item)
        *error = QStringLiteral("no video item in the scene");
    return item;
}

} // namespace

class TestVideoSurface : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lies inside m_dir, so it is deleted together with the directory.
    QString m_movie;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, not just this slot.
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        // Has to come before the first Quick window is made. The GStreamer item draws with OpenGL
        // and cannot work on another backend.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QOpenGLContext context;
        if (!context.create())
            QSKIP("no OpenGL context on this display");
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        // 20 seconds at 25 frames a second make 500 frames. The movie must still be running when a
        // test checks for Playing after the bars have appeared.
        m_movie = m_dir.filePath(QStringLiteral("bars.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("smptebars=size=320x240:rate=25"), QStringLiteral("-t"),
                      QStringLiteral("20"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), m_movie});
        // False as well when ffmpeg cannot start or needs more than a minute. A failure here keeps
        // the tests from running without their movie.
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }

    // Made, the surface is nothing yet. Loading the elements (on any thread) registers the
    // video item's type and makes no sink; the first open() makes it, once.
    void opensOnceWhenFirstAsked()
    {
        VideoSurface surface;
        QSignalSpy opened(&surface, &VideoSurface::opened);
        QVERIFY(!surface.isValid());
        QCOMPARE(surface.sinkElement(), nullptr);
        QVERIFY(qmlTypeId("org.freedesktop.gstreamer.Qt6GLVideoItem", 1, 0, "GstGLQt6VideoItem") < 0);
        bool loaded = false;
        // The join comes before loaded is read, so the plain bool needs no lock.
        std::thread loader([&loaded] { loaded = VideoSurface::loadElements(); });
        loader.join();
        QVERIFY(loaded);
        QVERIFY(qmlTypeId("org.freedesktop.gstreamer.Qt6GLVideoItem", 1, 0, "GstGLQt6VideoItem") >= 0);
        QVERIFY(!surface.isValid());
        QCOMPARE(opened.count(), 0);
        QVERIFY(surface.open());
        QVERIFY(surface.sinkElement());
        // A second open() succeeds again but emits nothing, so the count below stays at 1.
        QVERIFY(surface.open());
        QCOMPARE(opened.count(), 1);
    }

    void refusesAnItemOfAnotherKind()
    {
        VideoSurface surface;
        QVERIFY(surface.open());
        QObject notAVideoItem;
        // Has to be set up before the call that warns. The test also fails if the warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("VideoSurface: not a video item - QObject"));
        surface.setVideoItem(&notAVideoItem);
        QCOMPARE(surface.videoItem(), nullptr);
    }

    // The sink fails every source while it has no item, audio ones included: the player gets it
    // only while an item is set.
    void aPlayerWithoutAnItemStillPlaysAudio()
    {
        const QString song = m_dir.filePath(QStringLiteral("song.mp3"));
        QVERIFY(AudioFixtures::makeMp3At(song, 3.0));
        VideoSurface surface;
        QVERIFY(surface.open());
        // fakesink needs no sound device, and sync=true makes it keep to the clock, so the
        // position advances at playing speed instead of racing to the end.
        MediaPlayer player(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")});
        surface.useWith(&player);
        QVERIFY(player.setFileSource(song));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), MediaPlayer::State::Playing, 10000);
        // A moving position proves that audio really flows, which the Playing state alone does
        // not.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 500ms, 5000);
        player.stop();
        // The player is declared later and so destroyed first; the surface lets go of it before
        // that.
        surface.useWith(nullptr);
    }

    void aPlayerDrawsIntoAnItemPlacedJustBefore_data()
    {
        QTest::addColumn<bool>("shownFirst");
        // True leaves out the early open(), so setVideoItem() has to open the surface itself.
        QTest::addColumn<bool>("openedByTheItem");
        QTest::newRow("the item placed right before the file opens, not drawn yet") << false << false;
        QTest::newRow("the item drawn once before the file opens") << true << false;
        QTest::newRow("the surface not open until the item is placed, right before the file opens") << false << true;
    }
    // The app's order: the item goes into a showing window and the file starts at once, from the
    // UI thread. The sink opened before the item has made its context would fail the source.
    void aPlayerDrawsIntoAnItemPlacedJustBefore()
    {
        QFETCH(bool, shownFirst);
        QFETCH(bool, openedByTheItem);
        VideoSurface surface;
        if (!openedByTheItem)
            QVERIFY(surface.open());
        MediaPlayer player(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")});
        surface.useWith(&player);

        QQuickView view;
        view.resize(320, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Draws the window once while it is empty, so the item joins a window that is already
        // rendering.
        view.grabWindow();
        std::unique_ptr<QObject> root;
        QString error;
        QQuickItem* item = placeScene(view, root, &error);
        QVERIFY2(item, qPrintable(error));
        if (shownFirst) {
            view.grabWindow();
            QTRY_VERIFY(item->property("itemInitialized").toBool());
        }
        surface.setVideoItem(item);
        QVERIFY(surface.isValid());
        // In the rows with shownFirst false, no frame is drawn between placeScene() and this
        // check, so the item has no context yet.
        QCOMPARE(surface.isItemReady(), shownFirst);

        bool failed = false;
        // Subscribed before the source is set, so that an early failure is not missed.
        const auto failure = player.failed.subscribe([&](const QString&) { failed = true; });
        QVERIFY(player.setFileSource(m_movie));
        player.play();
        QString why;
        // Each poll grabs a new frame. A failure ends the wait at once instead of using up the 30
        // seconds, and also makes shown true, which is why failed is checked first.
        const bool shown = QTest::qWaitFor([&] { return failed || showsColourBars(view.grabWindow(), &why); }, 30000);
        QVERIFY(!failed);
        QVERIFY2(shown, qPrintable(why));
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), MediaPlayer::State::Playing, 10000);
        player.stop();
        surface.setVideoItem(nullptr);
        surface.useWith(nullptr);
    }

    // A playbin with the surface as its video sink shows the movie's colour bars in the window.
    void playbinRendersIntoTheItem()
    {
        VideoSurface surface;
        QVERIFY(surface.open());

        QQuickView view;
        view.resize(320, 240);
        std::unique_ptr<QObject> root;
        QString error;
        QQuickItem* item = placeScene(view, root, &error);
        QVERIFY2(item, qPrintable(error));
        surface.setVideoItem(item);
        QCOMPARE(surface.videoItem(), item);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        GstElement* playbin = gst_element_factory_make("playbin", nullptr);
        QVERIFY(playbin);
        g_object_set(playbin, "uri", QUrl::fromLocalFile(m_movie).toEncoded().constData(), "video-sink",
                     surface.sinkElement(), nullptr);
        // The window takes over the job and runs it on the render thread before the next frame is
        // synchronized; update() asks for that frame.
        view.scheduleRenderJob(new SetPlaying(playbin), QQuickWindow::BeforeSynchronizingStage);
        view.update();

        QString why;
        const bool shown = QTest::qWaitFor([&] { return showsColourBars(view.grabWindow(), &why); }, 30000);
        // Teardown comes before the check on shown, because a failing QVERIFY2 returns at once and
        // would leave the pipeline running. GStreamer wants an element in the NULL state before
        // its last reference goes.
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(playbin);
        surface.setVideoItem(nullptr);
        QVERIFY2(shown, qPrintable(why));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestVideoSurface)
#include "tst_VideoSurface.moc"
