/*
 * Drives the starting and stopping of radio recordings against local peers and checks the
 * controllers, the server's listener count and the reports that result. Before each case init()
 * activates a fresh recorder module on a fresh controllers module, and the cases then play through
 * GetStreamControllerForUsing and record through StartRecordRadio and StopRecordRadio. Playback
 * and recording share that one controllers module, so a station can serve both uses from a single
 * controller. Reports and listener counts are read on the server side and lag behind the calls, so
 * the cases poll for them before comparing.
 */
#include "controller/ControllerStatusUpdater.h"
#include "controller/StateModule.h"
#include "controller/stream/StreamController.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/recorder/RadioRecorder.h"
#include "viewmodel/modules/recorder/RecorderComponent.h"
#include "viewmodel/modules/recorder/RecorderControllerModule.h"

#include <QCoroTask>
#include <QTest>

#include <atomic>
#include <vector>

using namespace Corvane;
using Common::ControllerState;
using Common::ShadowRecorderState;
using Controller::ControllerStatusUpdater;
using Controller::Stream::StreamController;
using Tests::SwitchPeers;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Recorder::RadioRecorder;
using ViewModel::Modules::Recorder::RecorderControllerModule;

// Initialised before main() runs, so the temporary home is in place before the test class and its
// modules are built.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The notices the recording reports raise, counted on whichever thread they come.
struct Notices {
    // Both handlers capture this, so a Notices object must stay where it was built for as long as
    // it is subscribed. It has to exist before the first switch of a case, or the early notices go
    // uncounted.
    Notices()
    {
        auto& hub = ControllerStatusUpdater::Instance();
        newFile = hub.OnControllerRequiresAboutNewFile.subscribe([this](Common::ControllerType type, bool ongoing) {
            // The condition is added as a number: 1 for a radio notice with ongoing set, 0
            // otherwise.
            newFiles += type == Common::ControllerType::RADIO && ongoing;
        });
        refresh = hub.OnControllerRequiresAboutRefreshNeeded.subscribe(
            [this](Common::ControllerType type) { refreshes += type == Common::ControllerType::RADIO; });
    }
    std::atomic<int> newFiles{0};
    std::atomic<int> refreshes{0};
    // Members are destroyed in reverse order, so the subscriptions go before the counters that
    // their handlers write to.
    Platform::EventSubscription newFile;
    Platform::EventSubscription refresh;
};

ShadowRecorderState recorderState(const std::shared_ptr<StreamController>& controller)
{
    return controller->StateOperator().Status()->RecorderStateIndex();
}

// Takes the waiting state as well as the running one, so a check right after a start does not
// depend on which of the two the recorder has reached.
bool cuts(ShadowRecorderState state)
{
    return state == ShadowRecorderState::RECORDANDCUT_WAIT || state == ShadowRecorderState::RECORDANDCUT;
}

// The counterpart of cuts() for a recording started with false as its second argument; again
// either state will do.
bool continues(ShadowRecorderState state)
{
    return state == ShadowRecorderState::CONTINUERECORDING_WAIT || state == ShadowRecorderState::CONTINUERECORDING;
}

} // namespace

class TestRecorderComponent : public QObject {
    Q_OBJECT

    SwitchPeers m_peers;
    ViewModel::ActivePageModel m_page;
    ViewModel::FrameNavigatorViewModel m_frame;
    // The recorder module is activated with the controllers module, so it is declared later and
    // destroyed first; cleanup() resets them in the same order.
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::unique_ptr<RecorderControllerModule> m_module;

    RadioRecorder& recorder() { return *m_module->RadioRecorder(); }

    // Runs the play request to its end before returning. The result can be null, so the cases
    // verify it before use.
    std::shared_ptr<StreamController> play(const QString& uid)
    {
        return Tests::awaitTask(m_controllers->GetStreamControllerForUsing(m_peers.station(uid), true, nullptr));
    }

    std::shared_ptr<StreamController> streamOf(const QString& uid)
    {
        // The cast gives null both when no controller has this id and when the one found is not a
        // stream controller.
        return std::dynamic_pointer_cast<StreamController>(m_controllers->GetControllerByControllerId(uid));
    }

    // Waits until the server has the reports of `switches` switches, two each.
    bool reportsArrived(int switches)
    {
        // The event loop keeps running during the wait, so pending work goes on. The bound is a
        // minimum: for 3 switches it waits for 6 reports and would accept a seventh, so a case
        // that needs the exact number compares the size itself.
        return QTest::qWaitFor([&] { return m_peers.recordingReports().size() >= 2 * switches; }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
    }

    void init()
    {
        m_controllers = m_peers.controllers();
        m_module = std::make_unique<RecorderControllerModule>();
        m_module->ActivateModule(m_page, m_peers.session, m_peers.request, *m_controllers, m_frame, m_peers.navigation);
    }

    void cleanup()
    {
        // The controllers are stopped while both modules still exist; only then are the modules
        // released.
        QVERIFY(m_peers.stopControllers(*m_controllers));
        m_module.reset();
        m_controllers.reset();
    }

    void recordingWhilePlayingKeepsOneConnection()
    {
        const auto playing = play(QStringLiteral("s1"));
        QVERIFY(playing);
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), true));
        // The recording joined the controller that already played, which now carries both uses.
        QCOMPARE(m_controllers->ControllersList().size(), 1);
        QVERIFY(playing->IsPlayingController() && playing->IsRecordingController());
        QVERIFY(cuts(recorderState(playing)));
        // The server notices a connection later than the client does, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 1, 10000);

        // Stopping the recording leaves the playback running over the same connection.
        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("s1"))));
        // The playing use is still there, so the controller stays started and only its recorder
        // goes back to idle.
        QCOMPARE(playing->Status(), ControllerState::STARTED);
        QVERIFY(playing->IsPlayingController());
        QVERIFY(!playing->IsRecordingController());
        QCOMPARE(recorderState(playing), ShadowRecorderState::IDLINGRECORDING);
        QCOMPARE(m_peers.listeners(), 1);
        QVERIFY(reportsArrived(2));
    }

    void stoppingARecordingThatDoesNotPlayEndsItsController()
    {
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), false));
        // This shared pointer keeps the controller alive after it has left the list, so its final
        // status can still be read below.
        const auto recording = streamOf(QStringLiteral("s1"));
        QVERIFY(recording);
        QVERIFY(recording->IsRecordingController() && !recording->IsPlayingController());
        QVERIFY(continues(recorderState(recording)));
        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("s1"))));
        QCOMPARE(recording->Status(), ControllerState::STOPPED);
        // Recording was the only use, so ending it stops the controller and takes it off the list.
        QVERIFY(m_controllers->ControllersList().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 0, 10000);
        QVERIFY(reportsArrived(2));
    }

    // A second RECORD changes the mode of the running recording instead of opening a second
    // connection, and the STOP that follows leaves no recorder behind.
    void recordingTwiceKeepsOneConnection()
    {
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), true));
        const auto recording = streamOf(QStringLiteral("s1"));
        QVERIFY(recording && cuts(recorderState(recording)));
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), false));
        QCOMPARE(m_controllers->ControllersList().size(), 1);
        QVERIFY(continues(recorderState(recording)));
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 1, 10000);

        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("s1"))));
        QVERIFY(m_controllers->ControllersList().isEmpty());
        QVERIFY(m_controllers->GetCurrentRecordingControllersId().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 0, 10000);
        // Two starts and one stop make three switches, so six reports are awaited.
        QVERIFY(reportsArrived(3));
    }

    // A station that plays on a second controller while a first one records: STOP takes the
    // one that records, never the one that plays.
    void stopTakesTheRecordingController()
    {
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), true));
        const auto recording = streamOf(QStringLiteral("s1"));
        // While the recording controller counts as playing, the play request below does not take
        // it and opens a second one. The flag is cleared again afterwards, which leaves one
        // controller that records and another that plays, both for the same station.
        recording->setIsPlayingController(true);
        const auto secondPlayer = play(QStringLiteral("s1"));
        QVERIFY(secondPlayer && secondPlayer != recording);
        recording->setIsPlayingController(false);
        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("s1"))));
        QCOMPARE(recording->Status(), ControllerState::STOPPED);
        QCOMPARE(secondPlayer->Status(), ControllerState::STARTED);
        QVERIFY(secondPlayer->IsPlayingController());
        QVERIFY(reportsArrived(2));
    }

    // Every report carries the whole set of stations that record at that moment, "radio" first,
    // then without a resource; after the last stop the set is empty. Only a stop announces a
    // new file; every switch asks for a refresh.
    void reportsCarryTheWholeSet()
    {
        Notices notices;
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), true));
        // Waiting for each pair before the next switch keeps the reports in step with the
        // switches, so that a pair shows the set left by its own switch.
        QVERIFY(reportsArrived(1));
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s2")), false));
        QVERIFY(reportsArrived(2));
        QTRY_COMPARE_WITH_TIMEOUT(notices.refreshes.load(), 2, 10000);
        QCOMPARE(notices.newFiles.load(), 0);
        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("s1"))));
        QVERIFY(reportsArrived(3));
        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("s2"))));
        QVERIFY(reportsArrived(4));
        // Two starts and two stops ask for four refreshes, and the two stops alone account for the
        // two new files.
        QTRY_COMPARE_WITH_TIMEOUT(notices.refreshes.load(), 4, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(notices.newFiles.load(), 2, 10000);

        const auto reports = m_peers.recordingReports();
        // The expected sets after starting s1, starting s2, stopping s1 and stopping s2.
        const QList<QStringList> sets{
            {QStringLiteral("s1")}, {QStringLiteral("s1"), QStringLiteral("s2")}, {QStringLiteral("s2")}, {}};
        // Switch i owns the reports at 2 * i and 2 * i + 1: for i = 2 these are reports 4 and 5,
        // and both must name s2 alone.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(reports.at(2 * i).recording, sets.at(i));
            QCOMPARE(reports.at(2 * i).resource, QStringLiteral("radio"));
            QCOMPARE(reports.at(2 * i + 1).recording, sets.at(i));
            QVERIFY(reports.at(2 * i + 1).resource.isNull());
        }
    }

    void aStationThatDoesNotStartRecordsNothing()
    {
        Notices notices;
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("dead"), false), true));
        QVERIFY(m_controllers->ControllersList().isEmpty());
        Tests::awaitTask(recorder().StopRecordRadio(m_peers.station(QStringLiteral("nobody"))));
        // The reports of a later switch are the only ones the server sees.
        Tests::awaitTask(recorder().StartRecordRadio(m_peers.station(QStringLiteral("s1")), true));
        // The later switch serves as a marker, since the absence of a report cannot be waited for.
        // Had the failed start or the stop of an unknown station reported something, the exact
        // counts below would be higher than one refresh and two reports.
        QVERIFY(reportsArrived(1));
        QTRY_COMPARE_WITH_TIMEOUT(notices.refreshes.load(), 1, 10000);
        const auto reports = m_peers.recordingReports();
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.first().recording, QStringList{QStringLiteral("s1")});
    }

    // A play request and seven recording switches for one station, all started at once on the
    // UI thread and interleaved across their awaits: one connection, each use taken once.
    void interleavedRequestsOpenOneConnection()
    {
        const auto station = m_peers.station(QStringLiteral("s1"));
        std::shared_ptr<StreamController> player;
        // A coroutine lambda reads its captures from the closure object, so ask has to outlive the
        // task it returns, as do the captured locals.
        auto ask = [this, station, &player]() -> QCoro::Task<> {
            player = co_await m_controllers->GetStreamControllerForUsing(station, true, nullptr);
        };
        std::vector<QCoro::Task<>> running;
        running.push_back(ask());
        // The index runs from 0 to 6 and the even ones ask for cut songs, so the modes alternate
        // and the last start, i = 6, asks for cutting.
        for (int i = 0; i < 7; ++i)
            running.push_back(recorder().StartRecordRadio(station, i % 2 == 0));
        // Waiting for one task runs the event loop, so the others move on meanwhile; the later
        // waits may find their task already finished.
        for (auto& task : running)
            QCoro::waitFor(std::move(task));
        QVERIFY(player);
        QCOMPARE(m_controllers->ControllersList().size(), 1);
        QVERIFY(player->IsPlayingController() && player->IsRecordingController());
        QCOMPARE(m_controllers->GetCurrentRecordingControllersId(), QStringList{QStringLiteral("s1")});
        // The last switch asked for cut songs.
        QVERIFY(cuts(recorderState(player)));
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 1, 10000);
        QVERIFY(reportsArrived(7));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included here,
// after the class.
CORVANE_TEST_MAIN(TestRecorderComponent)

#include "tst_RecorderComponent.moc"
