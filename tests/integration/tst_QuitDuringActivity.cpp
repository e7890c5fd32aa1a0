#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamRingRecorder.h"
#include "platform/app/QuitPath.h"
#include "platform/app/RunMarker.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/recorder/RadioRecorder.h"
#include "views/app/App.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <gst/pbutils/pbutils.h>

#include <csignal>
#include <mutex>

using namespace Corvane;
using Views::App;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// What GStreamer's discoverer makes of the file: its length in milliseconds when it holds an
// audio stream, else -1.
qint64 playableAudioMs(const QString& path)
{
    GError* error = nullptr;
    GstDiscoverer* discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
    if (!discoverer) {
        g_clear_error(&error);
        return -1;
    }
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    qint64 ms = -1;
    if (info && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
        GList* audio = gst_discoverer_info_get_audio_streams(info);
        if (audio)
            ms = qint64(gst_discoverer_info_get_duration(info) / GST_MSECOND);
        gst_discoverer_stream_info_list_free(audio);
    }
    g_clear_error(&error);
    if (info)
        g_object_unref(info);
    g_object_unref(discoverer);
    return ms;
}

} // namespace

class TestQuitDuringActivity : public QObject {
    Q_OBJECT

    Tests::SwitchPeers m_peers;

private Q_SLOTS:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        QString error;
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
    }

    // SIGTERM while a station records continuously: the stop path closes the file under its
    // final name before the event loop ends, and the file plays.
    void sigtermFinishesTheContinuousRecording()
    {
        Platform::RunMarker marker(Platform::AppFolders::localFolder() + QStringLiteral("/quit-run-state"));
        App::Options options;
        options.runMarker = &marker;
        App app(options);
        Views::LaunchActivatedEventArgs launch;
        launch.PreviousExecutionState = marker.begin();
        QCoro::waitFor(app.OnLaunched(launch));
        ViewModel::CorvaneViewModel* root = app.ViewModelRoot();
        QVERIFY(root);
        root->SessionController()->CopyGeoData(m_peers.session.GeoData());
        root->SessionController()->CopyDiscoveredServersData(m_peers.session.DiscoveredServers());
        root->SessionController()->CopySessionData(m_peers.session.SessionData());
        QCoro::waitFor(root->ActivateModules(Common::AppStartTrigger::DEFAULT));

        const QString uid = QStringLiteral("quit-station");
        QCoro::waitFor(root->RecorderController()->RadioRecorder()->StartRecordRadio(m_peers.station(uid), false));
        const auto controller = root->ControllersController()->GetRecordingStreamController(uid);
        QVERIFY(controller);
        QVERIFY(controller->Recorder());
        const auto ring = controller->Recorder()->RingRecorder();
        std::mutex closedMutex;
        QStringList closed;
        const auto closing = ring->OnContinuousFileClosed.subscribe([&](const QString& path) {
            std::lock_guard lock(closedMutex);
            closed.append(path);
        });
        // A few seconds of the stream are in the file.
        QTRY_VERIFY_WITH_TIMEOUT(ring->ContinuousBytesWritten() > 3 * 16000, 20000);

        Platform::QuitPath quitPath;
        quitPath.watchSignals();
        Platform::QuitPath::addStopStep([pointer = QPointer<App>(&app)] { return App::StopActivity(pointer); });
        std::raise(SIGTERM);
        QCOMPARE(QCoreApplication::exec(), 0);

        std::lock_guard lock(closedMutex);
        QCOMPARE(closed.size(), 1);
        QVERIFY2(QFileInfo(closed[0]).size() > 0, qPrintable(closed[0]));
        QVERIFY(root->ControllersController()->ControllersList().isEmpty());
        QVERIFY2(playableAudioMs(closed[0]) > 1000, qPrintable(closed[0]));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuitDuringActivity)
#include "tst_QuitDuringActivity.moc"
