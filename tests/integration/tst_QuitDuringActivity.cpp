#include "api/requests/Connector.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/files/TemporaryRecording.h"
#include "common/log/ImprovedLogger.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamRingRecorder.h"
#include "platform/app/QuitPath.h"
#include "platform/app/RunMarker.h"
#include "platform/net/DownloadRegistry.h"
#include "platform/net/DownloadService.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/integration/PlayableAudio.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/downloader/EpisodeDownloader.h"
#include "viewmodel/modules/recorder/RadioRecorder.h"
#include "views/app/App.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>

#include <csignal>
#include <mutex>

using namespace Corvane;
using Views::App;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

QString currentLog()
{
    Common::Logs::ImprovedLogger::Instance().WaitForWriter();
    QFile file(Common::FolderWorker().GetFolderForLogging() + QStringLiteral("/log-1.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The files under a name of the recorder's unfinished work (the ring file, a continuous
// recording not yet closed) in the two recording folders.
QStringList temporaryRecordings()
{
    QStringList found;
    for (const QString& format : {QStringLiteral("individual"), QStringLiteral("continual")}) {
        const QDir folder(Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), format));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith(Common::TemporaryRecording::prefix()))
                found.append(folder.filePath(name));
        }
    }
    return found;
}

} // namespace

class TestQuitDuringActivity : public QObject {
    Q_OBJECT

    Tests::SwitchPeers m_peers;

    // The app launched over the peers' session, its view models activated.
    struct RunningApp {
        Platform::RunMarker marker{Platform::AppFolders::localFolder() + QStringLiteral("/quit-run-state")};
        std::unique_ptr<App> app;
    };
    bool launch(RunningApp& running)
    {
        App::Options options;
        options.runMarker = &running.marker;
        running.app = std::make_unique<App>(options);
        Views::LaunchActivatedEventArgs launch;
        launch.PreviousExecutionState = running.marker.begin();
        QCoro::waitFor(running.app->OnLaunched(launch));
        ViewModel::CorvaneViewModel* root = running.app->ViewModelRoot();
        if (!root)
            return false;
        // The main page's own start (offline: these peers answer no session) ends first; the
        // case then sets the session it needs, in the mode it had before any start.
        QCoro::waitFor(running.app->MainPageView()->WaitForStarts());
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::UNKNOWN;
        Api::Requests::Connector::SetFreezeStateForRegularRequests(false);
        root->SessionController()->CopyGeoData(m_peers.session.GeoData());
        root->SessionController()->CopyDiscoveredServersData(m_peers.session.DiscoveredServers());
        root->SessionController()->CopySessionData(m_peers.session.SessionData());
        QCoro::waitFor(root->ActivateModules(Common::AppStartTrigger::DEFAULT));
        return true;
    }

    // SIGTERM through the stop path with the app's stop step; returns the loop's exit code.
    static int quitBySigterm(App& app)
    {
        Platform::QuitPath quitPath;
        quitPath.watchSignals();
        Platform::QuitPath::addStopStep([pointer = QPointer<App>(&app)] { return App::StopActivity(pointer); });
        std::raise(SIGTERM);
        return QCoreApplication::exec();
    }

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
        RunningApp running;
        QVERIFY(launch(running));
        ViewModel::CorvaneViewModel* root = running.app->ViewModelRoot();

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

        QCOMPARE(quitBySigterm(*running.app), 0);

        std::lock_guard lock(closedMutex);
        QCOMPARE(closed.size(), 1);
        QVERIFY2(QFileInfo(closed[0]).size() > 0, qPrintable(closed[0]));
        QVERIFY2(!Common::TemporaryRecording::isUnfinishedRecording(QFileInfo(closed[0]).fileName()),
                 qPrintable(closed[0]));
        QVERIFY2(closed[0].endsWith(QStringLiteral(".mp3")), qPrintable(closed[0]));
        QVERIFY(root->ControllersController()->ControllersList().isEmpty());
        QVERIFY2(Tests::playableAudioMs(closed[0]) > 1000, qPrintable(closed[0]));
        QVERIFY2(temporaryRecordings().isEmpty(), qPrintable(temporaryRecordings().join(u'\n')));
    }

    // SIGTERM while a station is cut into songs: its ring file goes with the stop, nothing
    // under the recorder's temporary names stays for the next start to find.
    void sigtermWhileCuttingLeavesNoRingFile()
    {
        RunningApp running;
        QVERIFY(launch(running));
        ViewModel::CorvaneViewModel* root = running.app->ViewModelRoot();

        const QString uid = QStringLiteral("quit-cut-station");
        QCoro::waitFor(root->RecorderController()->RadioRecorder()->StartRecordRadio(m_peers.station(uid), true));
        const auto controller = root->ControllersController()->GetRecordingStreamController(uid);
        QVERIFY(controller);
        QVERIFY(controller->Recorder());
        const auto ring = controller->Recorder()->RingRecorder();
        QTRY_VERIFY_WITH_TIMEOUT(!ring->RingFilePath().isEmpty(), 20000);
        const QString ringFile = ring->RingFilePath();
        QVERIFY2(QFileInfo::exists(ringFile), qPrintable(ringFile));

        QCOMPARE(quitBySigterm(*running.app), 0);

        QVERIFY(root->ControllersController()->ControllersList().isEmpty());
        QVERIFY2(!QFileInfo::exists(ringFile), qPrintable(ringFile));
        QVERIFY2(temporaryRecordings().isEmpty(), qPrintable(temporaryRecordings().join(u'\n')));
    }

    // SIGTERM while an episode downloads: the download is neither cancelled nor lost; the
    // registry lists it with the bytes it holds and its partial file stays for the next start.
    void sigtermKeepsARunningDownloadRegistered()
    {
        QTemporaryDir work;
        Tests::RangeFileServer files;
        QVERIFY(files.start());
        QByteArray content(320 * 1024, Qt::Uninitialized);
        for (char& byte : content)
            byte = char(QRandomGenerator::global()->bounded(256));
        files.setContent(content);
        files.setEtag("\"q\"");
        files.setPacing(8 * 1024, 40);
        const QString folder = Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"),
                                                                                     QStringLiteral("individual"));
        QVERIFY(!folder.isEmpty());
        Platform::DownloadServiceSettings settings;
        settings.registryFile = work.filePath(QStringLiteral("BackgroundTransfers.json"));
        settings.allowedRoots = {folder};
        const auto service = std::make_shared<Platform::DownloadService>(settings);
        Platform::DownloadService::setShared(service);

        const QString uid = QStringLiteral("ep-quit");
        QJsonObject episode{
            {QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.EpisodeDownload"), 1}}},
            {QStringLiteral("TYPE"), 1},
            {QStringLiteral("episodeUID"), uid},
            {QStringLiteral("podcastUID"), QStringLiteral("pc-quit")},
            {QStringLiteral("podcastName"), QStringLiteral("Show")},
            {QStringLiteral("episodeName"), QStringLiteral("Episode")},
            {QStringLiteral("displayPubDate"), QStringLiteral("1 May 2017")},
            {QStringLiteral("mediaType"), QStringLiteral("video")},
            {QStringLiteral("url"), files.url(QStringLiteral("/ep.bin"))},
            {QStringLiteral("logo"), QStringLiteral("")}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(episode).toJson(QJsonDocument::Compact);
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcastepisode/") + uid + QStringLiteral("/episode"),
                                 route);

        RunningApp running;
        QVERIFY(launch(running));
        auto* downloader = running.app->ViewModelRoot()->DownloaderController()->EpisodeDownloader();
        QVERIFY(downloader);
        QCoro::waitFor(downloader->StartDownloadEpisode(uid));
        QTRY_VERIFY_WITH_TIMEOUT(files.bytesSent() > 32 * 1024, 20000);

        QCOMPARE(quitBySigterm(*running.app), 0);
        // What the process does last: the service ends and keeps what has not ended.
        service->Shutdown();

        const Platform::DownloadRegistry registry(settings.registryFile, settings.allowedRoots);
        const auto entries = registry.read();
        QCOMPARE(entries.size(), 1);
        QVERIFY(!entries[0].completed);
        QVERIFY(entries[0].bytesDone > 0);
        QVERIFY(entries[0].bytesDone < content.size());
        QVERIFY2(QFileInfo::exists(entries[0].file), qPrintable(entries[0].file));
        QCOMPARE(QFileInfo(entries[0].file).size(), entries[0].bytesDone);
        // The download's own handling learns of the closed service too, and keeps the file.
        QTRY_VERIFY_WITH_TIMEOUT(currentLog().contains(QStringLiteral("paused until the next start")), 10000);
        QVERIFY2(QFileInfo::exists(entries[0].file), qPrintable(entries[0].file));
        QCOMPARE(registry.read().size(), 1);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuitDuringActivity)
#include "tst_QuitDuringActivity.moc"
