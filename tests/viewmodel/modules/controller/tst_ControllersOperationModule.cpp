/*
 * Tests how ControllersOperationModule hands out, shares, lists, stops and reports controllers. A
 * request names an item and says whether it is for playing; for episodes and stations the module
 * returns a listed controller whose wanted use is still free, and otherwise makes a new one.
 * Episode and local controllers come back directly, while a stream controller comes through a task
 * that first has to connect. Most tests use the module that init builds and cleanup stops, so
 * controllers do not carry over. The last ones build a module of their own to check the footer
 * request and what happens without a server.
 */
#include "controller/StateModule.h"
#include "controller/downloader/DownloadSticker.h"
#include "controller/episode/EpisodeController.h"
#include "controller/local/LocalController.h"
#include "controller/stream/StreamController.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"

#include <QCoroTask>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

using namespace Corvane;
using Common::ControllerState;
using Common::ShadowDownloaderState;
using Controller::ItemController;
using Controller::Episode::EpisodeController;
using Controller::Stream::StreamController;
using Tests::SwitchPeers;
using ViewModel::Modules::Controller::ControllersOperationModule;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Makes a new object per call, so two calls with "e1" share the id but not the pointer, and the
// sharing tests prove that the module matches by id. The podcast id is derived from it, as in
// "podcast-e1".
std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload> episode(const QString& uid)
{
    auto item = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
    item->episodeUID = uid;
    item->podcastUID = QStringLiteral("podcast-") + uid;
    item->mediaType = QStringLiteral("audio");
    return item;
}

// The place and the name together form the controller id: "radio" and "a.mp3" give "radio/a.mp3".
std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> localFile(const QString& place, const QString& name)
{
    auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    entity->file->placeType = place;
    entity->file->fullName = name;
    entity->file->displayName = name;
    entity->file->fileUID = name;
    return entity;
}

// How often each controller raised its stop.
struct StopCount {
    // The handler keeps a pointer to this object, so the counter has to outlive the stops it
    // watches.
    void watch(ItemController& controller)
    {
        // A controller seen for the first time is inserted with 0 and then raised, so one stop
        // gives exactly 1.
        controller.OnControllerStopped.add([this](ItemController* stopped) { ++counts[stopped]; });
    }
    QHash<ItemController*, int> counts;
};

} // namespace

class TestControllersOperationModule : public QObject {
    Q_OBJECT

    SwitchPeers m_peers;
    // Declared after the peers it is built from, so it is destroyed before them.
    std::unique_ptr<ControllersOperationModule> m_module;

    // Blocks until the start has ended. The result is null when the station could not be started,
    // so callers check it before use.
    std::shared_ptr<StreamController> stream(const QString& uid, bool forPlaying)
    {
        return Tests::awaitTask(m_module->GetStreamControllerForUsing(m_peers.station(uid), forPlaying, nullptr));
    }

    QCoro::Task<> stopAll() { co_await m_module->StopAllControllers(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // Skipping from initTestCase skips all the tests of the class, so a machine where the
        // peers cannot start reports a skip and no failures.
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
    }

    void init() { m_module = m_peers.controllers(); }

    void cleanup()
    {
        // Stops the controllers while the module still exists. If this check fails, the reset
        // below is not reached and the next init replaces the module instead.
        QVERIFY(m_peers.stopControllers(*m_module));
        m_module.reset();
    }

    // The first two columns are the use already taken and the use asked for next. The controller
    // is shared when they differ, because one controller can serve one player and one download at
    // a time.
    void episodeUses_data()
    {
        QTest::addColumn<bool>("firstForPlaying");
        QTest::addColumn<bool>("secondForPlaying");
        QTest::addColumn<bool>("shared");
        QTest::newRow("a download takes the controller that plays") << true << false << true;
        QTest::newRow("playing takes the controller that downloads") << false << true << true;
        QTest::newRow("a second player gets a controller of its own") << true << true << false;
        QTest::newRow("a second download gets a controller of its own") << false << false << false;
    }

    void episodeUses()
    {
        QFETCH(bool, firstForPlaying);
        QFETCH(bool, secondForPlaying);
        QFETCH(bool, shared);
        const auto first = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), firstForPlaying);
        // A new controller is marked as playing at once; its download flag is the downloader's.
        QCOMPARE(first->IsPlayingController(), firstForPlaying);
        QVERIFY(!first->IsDownloadingController());
        // Does the downloader's part. Without it the row with two downloads would start from a
        // controller whose download use is not taken.
        if (!firstForPlaying)
            first->setIsDownloadingController(true);
        const auto second = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), secondForPlaying);
        QCOMPARE(second == first, shared);
        QCOMPARE(m_module->ControllersList().size(), shared ? 1 : 2);
        QCOMPARE(first->Status(), ControllerState::STARTED);
        // In the first row nothing here sets the download flag, so the module must have set it
        // when it handed out the existing controller, unlike for a new one.
        if (shared)
            QVERIFY(first->IsPlayingController() && first->IsDownloadingController());
        // Look-ups by id find the older one.
        QCOMPARE(m_module->GetControllerByControllerId(QStringLiteral("e1")), std::shared_ptr<ItemController>(first));
        // Ids are compared with their case, so "E1" finds nothing although "e1" is listed.
        QVERIFY(!m_module->GetControllerByControllerId(QStringLiteral("E1")));
    }

    void aStoppedControllerLeavesTheList()
    {
        const auto older = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), true);
        const auto newer = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), true);
        QVERIFY(older != newer);
        // Stops the controller itself, not through the module, so the module has to notice the
        // stop and drop it from its list. Look-ups by "e1" then move on to the newer one.
        older->StopController();
        QCOMPARE(m_module->ControllersList().size(), 1);
        QCOMPARE(m_module->GetControllerByControllerId(QStringLiteral("e1")), std::shared_ptr<ItemController>(newer));
        QCOMPARE(m_module->GetCurrentPlayingController(), std::shared_ptr<ItemController>(newer));
    }

    void aLocalFileKeepsOneControllerAndItsFlags()
    {
        const auto first = m_module->GetLocalControllerForUsing(
            localFile(QStringLiteral("radio"), QStringLiteral("a.mp3")), true);
        // Asks for the same file in a new entity and not for playing. The playing flag from the
        // first request must survive this.
        const auto again = m_module->GetLocalControllerForUsing(
            localFile(QStringLiteral("radio"), QStringLiteral("a.mp3")), false);
        QCOMPARE(again, first);
        QVERIFY(first->IsPlayingController());
        QCOMPARE(first->ControllerId(), QStringLiteral("radio/a.mp3"));
        // The same display name in another folder is another file.
        const auto other = m_module->GetLocalControllerForUsing(
            localFile(QStringLiteral("podcast"), QStringLiteral("a.mp3")), true);
        // The ids are "radio/a.mp3" and "podcast/a.mp3", so the folder is enough to tell the files
        // apart.
        QVERIFY(other != first);
        QCOMPARE(m_module->ControllersList().size(), 2);
    }

    void idListsAreNeverNull()
    {
        QVERIFY(m_module->GetCurrentRecordingControllersId().isEmpty());
        QVERIFY(m_module->GetCurrentDownloadingControllersId().isEmpty());
        QVERIFY(m_module->GetAllControllersStates().isEmpty());
        QVERIFY(!m_module->GetCurrentPlayingController());
        const auto downloading = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), false);
        // A new controller does not carry the download flag yet, and without it "e1" would be
        // missing from the downloading ids.
        downloading->setIsDownloadingController(true);
        // The returned pointer is dropped on purpose; the module's list keeps the controller
        // alive.
        m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e2")), true);
        QCOMPARE(m_module->GetCurrentDownloadingControllersId(), QStringList{QStringLiteral("e1")});
        // "e1" is older but does not play, so the search passes over it and finds "e2". The list
        // of states below keeps the order of creation, with "e1" first.
        QCOMPARE(m_module->GetCurrentPlayingController()->ControllerId(), QStringLiteral("e2"));
        QCOMPARE(m_module->GetAllControllersStates().size(), 2);
        QCOMPARE(m_module->GetAllControllersStates().first()->ControllerId(), QStringLiteral("e1"));
    }

    void stopById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("a known id is stopped") << QStringLiteral("e1") << true;
        QTest::newRow("an unknown id stops nothing") << QStringLiteral("nobody") << false;
    }

    void stopById()
    {
        QFETCH(QString, id);
        QFETCH(bool, stopped);
        m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), true);
        // The task answers whether the id was found. For "nobody" it gives false and "e1" stays
        // listed, which the size check confirms.
        QCOMPARE(Tests::awaitTask(m_module->StopControllerById(id)), stopped);
        QCOMPARE(m_module->ControllersList().size(), stopped ? 0 : 1);
    }

    // A finished download is marked by one sweep and its controller stopped by the next, unless
    // it plays.
    void finishedStickersAreSwept_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("removed");
        QTest::newRow("finished") << int(ShadowDownloaderState::FINISHED) << false << true;
        QTest::newRow("failed") << int(ShadowDownloaderState::ERROR) << false << true;
        QTest::newRow("cancelled") << int(ShadowDownloaderState::CANCELED) << false << true;
        QTest::newRow("still downloading") << int(ShadowDownloaderState::DOWNLOADING) << false << false;
        QTest::newRow("finished while it plays") << int(ShadowDownloaderState::FINISHED) << true << false;
    }

    void finishedStickersAreSwept()
    {
        QFETCH(int, state);
        QFETCH(bool, playing);
        QFETCH(bool, removed);
        const auto controller = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), playing);
        controller->ResetSticker();
        controller->Sticker()->Status()->setDownloaderStateIndex(ShadowDownloaderState(state));
        // Nothing has been marked yet, so this sweep must remove nothing, not even a finished
        // download. The wearing out that follows puts the mark on it.
        m_module->DeleteReadyEpisodeDownloaderStickers();
        m_module->WearOutEpisodeDownloaderStickers();
        QCOMPARE(m_module->ControllersList().size(), 1);
        // The marked sticker now leads to the stop. FINISHED, ERROR and CANCELED all end here,
        // while DOWNLOADING or a controller that plays keeps its place in the list.
        m_module->DeleteReadyEpisodeDownloaderStickers();
        QCOMPARE(m_module->ControllersList().isEmpty(), removed);
    }

    // One connection serves the player and the recorder; a second player opens a second one.
    void aStationIsSharedByPlayingAndRecording()
    {
        const auto playing = stream(QStringLiteral("s1"), true);
        QVERIFY(playing);
        QCOMPARE(playing->Status(), ControllerState::STARTED);
        // The recording use of the playing controller is still free, so the request takes it there
        // and opens no connection.
        const auto recording = stream(QStringLiteral("s1"), false);
        QCOMPARE(recording, playing);
        QVERIFY(playing->IsPlayingController() && playing->IsRecordingController());
        // Listeners are counted at the station's end, where a connection can show up later than
        // the task here ends, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 1, 10000);
        QCOMPARE(m_module->GetCurrentRecordingControllersId(), QStringList{QStringLiteral("s1")});

        // The playing use is taken by now, so this request needs a controller and a connection of
        // its own. The look-up by id below still returns the older one.
        const auto secondPlayer = stream(QStringLiteral("s1"), true);
        QVERIFY(secondPlayer && secondPlayer != playing);
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 2, 10000);
        QCOMPARE(m_module->GetControllerByControllerId(QStringLiteral("s1")), std::shared_ptr<ItemController>(playing));
    }

    // Requests that come while the station's controller still starts share that start: the
    // use flags are taken once each and only one connection opens.
    void requestsDuringTheStartShareIt()
    {
        const auto station = m_peers.station(QStringLiteral("s1"));
        std::shared_ptr<StreamController> player;
        std::shared_ptr<StreamController> recorder;
        std::shared_ptr<StreamController> secondPlayer;
        // The coroutine reads its captures from this lambda object and writes through a reference
        // to the caller's pointer, so both must stay alive until the tasks have finished.
        auto ask = [this, station](bool forPlaying, std::shared_ptr<StreamController>& into) -> QCoro::Task<> {
            into = co_await m_module->GetStreamControllerForUsing(station, forPlaying, nullptr);
        };
        // A QCoro task starts running when it is called and not when it is awaited, so this
        // request has already entered the module when the next line runs.
        auto first = ask(true, player);
        // The first request is between its awaits now: its controller is listed and starting.
        QCOMPARE(m_module->ControllersList().size(), 1);
        // Both requests come in before anything waits for the first one, so they meet a controller
        // that is listed but not started. The recorder should join it, while the second player
        // should not.
        auto second = ask(false, recorder);
        auto third = ask(true, secondPlayer);
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCoro::waitFor(std::move(third));
        QVERIFY(player && recorder && secondPlayer);
        QCOMPARE(recorder, player);
        QVERIFY(secondPlayer != player);
        QCOMPARE(recorder->Status(), ControllerState::STARTED);
        // The recording use went to the first controller, so the second player must not carry that
        // flag as well. Three requests end in two controllers and two connections.
        QVERIFY(!secondPlayer->IsRecordingController());
        QCOMPARE(m_module->ControllersList().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 2, 10000);
    }

    // A controller is listed while it is still starting, so a failed start has to take it out
    // again. Otherwise a later look-up would find a dead one.
    void aStationThatDoesNotStartLeavesNothing()
    {
        const auto controller = Tests::awaitTask(
            m_module->GetStreamControllerForUsing(m_peers.station(QStringLiteral("dead"), false), true, nullptr));
        QVERIFY(!controller);
        QVERIFY(m_module->ControllersList().isEmpty());
        QVERIFY(!m_module->GetControllerByControllerId(QStringLiteral("dead")));
    }

    void stopAllStopsEachControllerOnce()
    {
        // Declared before the controllers and so destroyed after them, which keeps the pointer in
        // its stop handlers valid.
        StopCount stops;
        const auto first = stream(QStringLiteral("s1"), true);
        const auto second = stream(QStringLiteral("s2"), false);
        const auto podcast = m_module->GetEpisodeControllerForUsing(episode(QStringLiteral("e1")), true);
        QVERIFY(first && second);
        // The handlers must be attached before the stop, after which the module's list is empty
        // and can no longer supply the controllers.
        for (const auto& controller : m_module->ControllersList())
            stops.watch(*controller);
        // Both connections have to be up first. Otherwise the final wait for 0 listeners could
        // match before they had even connected.
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 2, 10000);

        QVERIFY(Tests::awaitTask(m_module->StopAllControllers()));
        QVERIFY(m_module->ControllersList().isEmpty());
        // Three controllers were stopped: the two stations and the episode. One missing from the
        // list would lower this number, and one stopped twice would fail the count below.
        QCOMPARE(stops.counts.size(), 3);
        for (const int count : stops.counts)
            QCOMPARE(count, 1);
        // The local pointers keep the controllers alive after the module has let go of them, so
        // their last state can still be read.
        QCOMPARE(first->Status(), ControllerState::STOPPED);
        QCOMPARE(second->Status(), ControllerState::STOPPED);
        QCOMPARE(podcast->Status(), ControllerState::STOPPED);
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 0, 10000);
    }

    void zeroStateWithoutControllersReportsAnEmptySet()
    {
        QVERIFY(Tests::awaitTask(m_module->SetControllersToZeroState()));
        // The reports are not part of the awaited task, so they are waited for separately. Two are
        // expected, the first for "radio" and the second with a null resource.
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.recordingReports().size(), 2, 10000);
        const auto reports = m_peers.recordingReports();
        QCOMPARE(reports.at(0).recording, QStringList());
        QCOMPARE(reports.at(0).resource, QStringLiteral("radio"));
        QCOMPARE(reports.at(1).recording, QStringList());
        QVERIFY(reports.at(1).resource.isNull());
        // No controller plays, so no playback state is sent to the server.
        QCOMPARE(m_peers.requestsTo("/broadcast/common/update_state/"), 0);
    }

    void zeroStateReportsThePlayingAndTheRecordedStations()
    {
        const auto playing = stream(QStringLiteral("s1"), true);
        const auto recording = stream(QStringLiteral("s2"), false);
        // Marks the second station as recorded, so that both reports name "s2" and neither names
        // "s1", which merely plays.
        recording->setIsRecordingController(true);
        QVERIFY(playing && recording);
        // Starting the stations has already caused requests. Clearing them leaves the counts below
        // to the zero state alone.
        m_peers.catalogue.clearRequests();
        QVERIFY(Tests::awaitTask(m_module->SetControllersToZeroState()));
        QCOMPARE(m_peers.requestsTo("/broadcast/common/update_state/s1"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.recordingReports().size(), 2, 10000);
        for (const auto& report : m_peers.recordingReports())
            QCOMPARE(report.recording, QStringList{QStringLiteral("s2")});
        // Both connections stay; their reports of the connection went out again.
        QCOMPARE(m_module->ControllersList().size(), 2);
        QCOMPARE(m_peers.requestsTo("/connectionsucceeded"), 2);
    }

    // With the radio page's view model in place, the zero state of a playing station also asks
    // for the station's footer view, after its playback report.
    void zeroStateAsksForThePlayingStationsFooterView()
    {
        // This test needs the navigation controller of a rig with the real radio view model, so it
        // cannot use the module from init. The rig is declared before the module and outlives it.
        const auto rig = Tests::rigWithReal<ViewModel::RadioNavigationViewModel>(
            m_peers.catalogue, QStringLiteral("radioPage"), &Tests::RecordingNavigationViewModels::makeRadio);
        ControllersOperationModule module;
        module.ActivateModule(m_peers.session, m_peers.request, *rig->vm->NavigationController());
        QVERIFY(Tests::awaitTask(module.GetStreamControllerForUsing(m_peers.station(QStringLiteral("s1")), true, nullptr)));
        m_peers.catalogue.clearRequests();
        QVERIFY(Tests::awaitTask(module.SetControllersToZeroState()));
        QStringList targets;
        for (const auto& seen : m_peers.catalogue.requests())
            targets << QString::fromLatin1(seen.request.target);
        // A regular expression given to indexOf has to match the whole string, so the pattern
        // allows any start and an optional query after the station id.
        const qsizetype report = targets.indexOf(QRegularExpression(QStringLiteral(".*/update_state/s1([?].*)?")));
        const qsizetype footer = targets.indexOf(QRegularExpression(QStringLiteral(".*/broadcast/common/view/s1[?].*footer.*")));
        // indexOf gives -1 when nothing matches. The test for report >= 0 is needed because a
        // footer request at index 0 would count as later than a missing report.
        QVERIFY2(report >= 0 && footer > report, qPrintable(targets.join(u' ')));
        // cleanup stops the controllers of m_module and does not know this local module, so it is
        // stopped here.
        QVERIFY(m_peers.stopControllers(module));
    }

    // Nobody waits for the recording report: its failure goes to the log.
    void aFailedRecordingReportIsLogged()
    {
        Tests::SwitchPeers noServer;
        noServer.session.CopyDiscoveredServersData(std::make_shared<Types::Session::DiscoveredServersModel>());
        // The server data exists but names no server, so a request has nowhere to go.
        noServer.session.DiscoveredServers()->server = QStringList{};
        noServer.request.ActivateModule(noServer.session);
        ControllersOperationModule module;
        module.ActivateModule(noServer.session, noServer.request, noServer.navigation);
        // Hands back nothing that the test waits on, so the log is the one place where the failure
        // can be seen, and it may appear some time later.
        module.SynchronizeRecordingWithServer();
        QTRY_VERIFY_WITH_TIMEOUT(Tests::appLog().contains(QStringLiteral("SynchronizeRecordingWithServer failed")),
                                 10000);
    }

    // Differs from the recording report above in that the caller awaits this task: the failure
    // goes to the log and also reaches the caller as an exception.
    void zeroStateWithoutAServerFailsItsOwnTask()
    {
        Tests::SwitchPeers noServer;
        noServer.session.CopyDiscoveredServersData(std::make_shared<Types::Session::DiscoveredServersModel>());
        noServer.session.DiscoveredServers()->server = QStringList{};
        ControllersOperationModule module;
        module.ActivateModule(noServer.session, noServer.request, noServer.navigation);
        bool failed = false;
        // Catches inside a coroutine because the exception comes out at the co_await. The captured
        // flag stays valid, as awaitTask returns after the task has ended.
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await module.SetControllersToZeroState();
            } catch (const std::runtime_error&) {
                failed = true;
            }
        };
        Tests::awaitTask(run());
        QVERIFY(failed);
        // Checked without waiting: the log entry has to be written before the exception is passed
        // on to the caller.
        QVERIFY(Tests::appLog().contains(QStringLiteral("SetControllersToZeroState : EXCEPTION : ")));
    }
};

CORVANE_TEST_MAIN(TestControllersOperationModule)

#include "tst_ControllersOperationModule.moc"
