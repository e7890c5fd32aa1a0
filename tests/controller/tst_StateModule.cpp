/*
 * Checks how controller, player, recorder and downloader states are stored, turned into text and
 * published. A state module holds one status object; a setter updates it and, if asked, publishes
 * it through the process-wide hub, which passes the status and an update type to its subscribers.
 * Because that hub is shared by all the tests here, each subscription has to be removed before its
 * test ends. The remaining tests cover the hub's other notices and the base controller, whose
 * operations leave everything unchanged.
 */
#include "controller/ControllerStatusUpdater.h"
#include "controller/ItemController.h"
#include "controller/StateModule.h"
#include "tests/helpers/TestMain.h"

#include <QCoroTask>
#include <QTest>

#include <functional>

using namespace Corvane::Common;
using Corvane::Controller::ControllerStatusUpdater;
using Corvane::Controller::ItemController;
using Corvane::Controller::StateModule;
using Corvane::Types::LivingItems::ControllerStatus;

// Lets the test table carry callables as column values, so each row can bring its own setter and
// its own text getter.
Q_DECLARE_METATYPE(std::function<void(StateModule&)>)
Q_DECLARE_METATYPE(std::function<QString(const ControllerStatus&)>)

namespace {

// What the hub last delivered. The type and status mean something only once count is above zero;
// until then the status is null.
struct Published {
    int count = 0;
    UpdateType lastType = UpdateType::ALL;
    std::shared_ptr<ControllerStatus> lastStatus;
};

// Subscribes to the hub for the life of the test step.
class HubRecorder {
public:
    HubRecorder()
    {
        // The hub outlives this recorder and the handler captures its address, so the token is
        // kept for the destructor. Without that removal, a later publication would write into a
        // destroyed object.
        m_token = ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.add(
            [this](const std::shared_ptr<ControllerStatus>& status, UpdateType type) {
                ++published.count;
                published.lastType = type;
                published.lastStatus = status;
            });
    }
    ~HubRecorder() { ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.remove(m_token); }
    Published published;

private:
    unsigned long long m_token = 0;
};

} // namespace

class TestStateModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsStoppedAndSilent()
    {
        // Created before the module, so that a publication made during construction would be
        // counted too.
        HubRecorder hub;
        const StateModule state;
        const ControllerStatus& status = *state.Status();
        QCOMPARE(status.ControllerStateIndex(), ControllerState::STOPPED);
        QCOMPARE(status.ControllerStateText(), QStringLiteral("CONTROLLER_STOPPED"));
        QCOMPARE(status.PlayerStateIndex(), ShadowPlayerState::STOPPED);
        QCOMPARE(status.PlayerStateText(), QStringLiteral("PLAYER_STOPPED"));
        QCOMPARE(status.RecorderStateIndex(), ShadowRecorderState::STOPPED);
        QCOMPARE(status.RecorderStateText(), QStringLiteral("RECORDER_STOPPED"));
        QCOMPARE(status.DownloaderStateIndex(), ShadowDownloaderState::INACTIVE);
        QCOMPARE(status.DownloaderStateText(), QStringLiteral("DOWNLOADER_INACTIVE"));
        QCOMPARE(status.DownloaderStateProgress(), 0);
        QCOMPARE(status.ControllerRevision(), 0);
        QCOMPARE(hub.published.count, 0);
    }

    // Each row supplies a setter, the getter for the text it affects, the expected text and the
    // expected update type. A setter may make several changes but must publish exactly once, since
    // the test expects one delivery and revision 1; preparatory steps therefore pass false.
    void setsIndexAndText_data()
    {
        QTest::addColumn<std::function<void(StateModule&)>>("set");
        QTest::addColumn<std::function<QString(const ControllerStatus&)>>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<UpdateType>("type");

        using Set = std::function<void(StateModule&)>;
        using Text = std::function<QString(const ControllerStatus&)>;
        const Text controllerText = [](const ControllerStatus& s) { return s.ControllerStateText(); };
        const Text playerText = [](const ControllerStatus& s) { return s.PlayerStateText(); };
        const Text recorderText = [](const ControllerStatus& s) { return s.RecorderStateText(); };
        const Text downloaderText = [](const ControllerStatus& s) { return s.DownloaderStateText(); };

        QTest::newRow("controller error")
            << Set([](StateModule& s) { s.SetControllerStatus(ControllerState::ERROR, true); }) << controllerText
            << "CONTROLLER_ERROR" << UpdateType::CONTROLLER;
        // Terminated has no text of its own here: the silent first step sets the starting text,
        // and the published second step must leave it standing.
        QTest::newRow("controller terminated keeps starting") << Set([](StateModule& s) {
            s.SetControllerStatus(ControllerState::STARTING, false);
            s.SetControllerStatus(ControllerState::TERMINATED, true);
        }) << controllerText << "CONTROLLER_STARTING" << UpdateType::CONTROLLER;
        QTest::newRow("player paused") << Set(
            [](StateModule& s) { s.SetPlayerStatus(ShadowPlayerState::PAUSED, true); })
                                       << playerText << "PLAYER_PAUSED" << UpdateType::PLAYER;
        // Tagging after a recording keeps the earlier text, so the row needs a silent first state
        // to show which text is retained.
        QTest::newRow("recorder tagging keeps its text") << Set([](StateModule& s) {
            s.SetRecorderStatus(ShadowRecorderState::RECORDANDCUT, false);
            s.SetRecorderStatus(ShadowRecorderState::TAGGING, true);
        }) << recorderText << "RECORDER_RECORDANDCUT" << UpdateType::RECORDER;
        // Canceled does not get a separate text; it reads the same as stopped.
        QTest::newRow("downloader canceled reads stopped")
            << Set([](StateModule& s) { s.SetDownloaderStatus(ShadowDownloaderState::CANCELED, 40, true); })
            << downloaderText << "DOWNLOADER_STOPPED" << UpdateType::DOWNLOADER;
        // Same rule as for the recorder: tagging leaves the finished text from the silent first
        // step in place.
        QTest::newRow("downloader tagging keeps its text") << Set([](StateModule& s) {
            s.SetDownloaderStatus(ShadowDownloaderState::FINISHED, 100, false);
            s.SetDownloaderStatus(ShadowDownloaderState::TAGGING, 100, true);
        }) << downloaderText << "DOWNLOADER_FINISHED" << UpdateType::DOWNLOADER;
    }

    void setsIndexAndText()
    {
        QFETCH(std::function<void(StateModule&)>, set);
        QFETCH(std::function<QString(const ControllerStatus&)>, text);
        QFETCH(QString, expected);
        QFETCH(UpdateType, type);
        HubRecorder hub;
        StateModule state;
        set(state);
        QCOMPARE(text(*state.Status()), expected);
        QCOMPARE(hub.published.count, 1);
        QCOMPARE(hub.published.lastType, type);
        // Compares pointers, not contents: subscribers receive the module's own status object
        // rather than a snapshot, so they see later changes through it.
        QCOMPARE(hub.published.lastStatus, state.Status());
        QCOMPARE(state.Status()->ControllerRevision(), 1);
    }

    void revisionCountsPublications()
    {
        HubRecorder hub;
        StateModule state;
        state.SetControllerStatus(ControllerState::STARTING, true);
        state.SetPlayerStatus(ShadowPlayerState::PLAYING, true);
        QCOMPARE(state.Status()->ControllerRevision(), 2);
        // A silent change leaves both the revision and the delivery count at 2, because the
        // revision counts publications and not state changes.
        state.SetRecorderStatus(ShadowRecorderState::IDLINGRECORDING, false);
        QCOMPARE(state.Status()->ControllerRevision(), 2);
        QCOMPARE(hub.published.count, 2);
        QCOMPARE(state.Status()->DownloaderStateProgress(), 0);
        // Progress is stored even when nothing is published, so 37 can be read back at once.
        state.SetDownloaderStatus(ShadowDownloaderState::DOWNLOADING, 37, false);
        QCOMPARE(state.Status()->DownloaderStateProgress(), 37);
    }

    void publishingWithoutSubscriberStillCounts()
    {
        StateModule state;
        // No recorder is attached in this test, which shows that the module itself does the
        // counting and needs no subscriber for it.
        state.SendStatus(UpdateType::ALL);
        QCOMPARE(state.Status()->ControllerRevision(), 1);
    }

    void aHandlerMaySetAgainOnTheSameThread()
    {
        StateModule state;
        bool nested = false;
        // Setting the player state from inside the handler publishes again and re-enters this same
        // handler. The type check and the nested flag both end the recursion there, so one outer
        // and one inner publication bring the revision to 2. The module and hub must therefore not
        // hold a non-recursive lock while delivering.
        const auto token = ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.add(
            [&](const std::shared_ptr<ControllerStatus>&, UpdateType type) {
                if (type == UpdateType::CONTROLLER && !nested) {
                    nested = true;
                    state.SetPlayerStatus(ShadowPlayerState::BUFFERING, true);
                }
            });
        state.SetControllerStatus(ControllerState::STARTED, true);
        // Removed before the checks, because a failing check returns from the test early and would
        // leave the hub with a handler that refers to dead locals.
        ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.remove(token);
        QVERIFY(nested);
        QCOMPARE(state.Status()->PlayerStateIndex(), ShadowPlayerState::BUFFERING);
        QCOMPARE(state.Status()->ControllerRevision(), 2);
    }

    void hubRaisesItsNotices()
    {
        auto& hub = ControllerStatusUpdater::Instance();
        QList<QPair<ControllerType, bool>> files;
        QList<ControllerType> refreshes;
        const auto fileToken = hub.OnControllerRequiresAboutNewFile.add([&](ControllerType type, bool ongoing) {
            files.append({type, ongoing});
        });
        const auto refreshToken = hub.OnControllerRequiresAboutRefreshNeeded.add(
            [&](ControllerType type) { refreshes.append(type); });
        hub.NotifyAboutNewFileCreated(ControllerType::RADIO, true);
        hub.NotifyAboutRefreshNeeded(ControllerType::RADIO);
        hub.OnControllerRequiresAboutNewFile.remove(fileToken);
        hub.OnControllerRequiresAboutRefreshNeeded.remove(refreshToken);
        // Sent after both removals with different values, so a handler that was still attached
        // would add a second entry to the list.
        hub.NotifyAboutNewFileCreated(ControllerType::EPISODE, false);
        // The extra parentheses keep the commas in the template arguments and braces from being
        // read as separate macro arguments.
        QCOMPARE(files, (QList<QPair<ControllerType, bool>>{{ControllerType::RADIO, true}}));
        QCOMPARE(refreshes, QList<ControllerType>{ControllerType::RADIO});
    }

    void baseControllerOperationsDoNothing()
    {
        HubRecorder hub;
        ItemController controller;
        int events = 0;
        controller.OnControllerStopped.add([&](ItemController*) { ++events; });
        controller.StopController();
        // Blocks until the coroutine has finished, so any effect it had would show in the checks
        // below.
        QCoro::waitFor(controller.StopControllerAsync());
        QCoro::waitFor(controller.SetControllerToZeroState(QStringLiteral("s"), QStringLiteral("h")));
        QCOMPARE(events, 0);
        QVERIFY(controller.SessionId().isEmpty());
        QCOMPARE(controller.Type(), ControllerType::UNKNOWN);
        // The controller's own revision and the hub's count are both checked, so a publication
        // would be noticed at either end.
        QCOMPARE(controller.StateOperator().Status()->ControllerRevision(), 0);
        QCOMPARE(hub.published.count, 0);
    }
};

CORVANE_TEST_MAIN(TestStateModule)
#include "tst_StateModule.moc"
