/*
 * Drives EpisodeController and LocalController through start, stop, media type mapping and the
 * sweep of ended downloads, and checks both what they publish and which events they raise.
 * Publications go through the one ControllerStatusUpdater instance, while events come from the
 * controller itself, so ControllerLog listens at both places and the tests compare the two
 * records. The place where a test creates its log matters: changes made before that are not
 * counted. The episode controllers share one DownloadService, which initTestCase builds on a
 * temporary directory before the first test runs.
 */
#include "controller/ControllerStatusUpdater.h"
#include "controller/StateModule.h"
#include "controller/downloader/DownloadSticker.h"
#include "controller/episode/EpisodeController.h"
#include "controller/local/LocalController.h"
#include "platform/net/DownloadService.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using namespace Corvane::Common;
using Controller::ControllerStatusUpdater;
using Controller::ItemController;
using Controller::Episode::EpisodeController;
using Controller::Local::LocalController;

// Initialised at namespace scope, so the temporary home is set up before the test's main function
// creates an application or a controller.
static const QString temporaryHome = Tests::useTemporaryHome();

namespace {

// What the status hub published and which controller events came, in order.
struct ControllerLog {
    QStringList events;
    // One row per publication, in this order: update type, controller state, player state,
    // recorder state, downloader state, download progress. Tests compare rows by position, so a
    // new value belongs at the end and in the expected lists too.
    QList<QList<int>> published;
    Platform::Event<std::shared_ptr<Types::LivingItems::ControllerStatus>, UpdateType>::Token token = 0;

    // The handler captures this, so a log has to stay where it was built; a copy would not receive
    // publications, and its destructor would remove the original's token.
    ControllerLog()
    {
        token = ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.add(
            [this](const std::shared_ptr<Types::LivingItems::ControllerStatus>& status, UpdateType type) {
                published.append({int(type), int(status->ControllerStateIndex()), int(status->PlayerStateIndex()),
                                  int(status->RecorderStateIndex()), int(status->DownloaderStateIndex()),
                                  status->DownloaderStateProgress()});
            });
    }
    // The hub outlives the log. Without this removal, a publication in a later test would call a
    // handler whose log is gone.
    ~ControllerLog() { ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.remove(token); }

    // These handlers are not removed again, so the log must still exist whenever the watched
    // controller raises one of the three events.
    void watch(ItemController& controller)
    {
        controller.OnControllerStarted.add([this](ItemController*) { events.append(QStringLiteral("started")); });
        controller.OnControllerStopped.add([this](ItemController*) { events.append(QStringLiteral("stopped")); });
        controller.OnControllerReadyToRemove.add(
            [this](ItemController*) { events.append(QStringLiteral("ready to remove")); });
    }
};

// The fixed ids come back in the start test: ep-1 as the controller id, pod-1 as the additional
// id.
std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload> episode(const QString& mediaType)
{
    auto item = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
    item->episodeUID = QStringLiteral("ep-1");
    item->podcastUID = QStringLiteral("pod-1");
    item->mediaType = mediaType;
    return item;
}

// Writes through item->file without creating it, so it depends on the entity's constructor having
// filled that member.
std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> localFile(const QString& mediaType)
{
    auto item = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    item->file->fileUID = QStringLiteral("file-1");
    item->file->mediaType = mediaType;
    return item;
}

} // namespace

class TestEpisodeController : public QObject {
    Q_OBJECT

private:
    // Declared before the service because members are destroyed in reverse order: the test object
    // lets go of the service before the directory is deleted.
    QTemporaryDir m_dir;
    std::shared_ptr<Platform::DownloadService> m_service;

private Q_SLOTS:
    void initTestCase();
    void mediaTypes_data();
    void mediaTypes();
    void episodeStartPublishesNothing();
    void localStartPublishesOnce();
    void stopPublishesOnceWithEveryPartStopped_data();
    void stopPublishesOnceWithEveryPartStopped();
    void wearOutAndSweep_data();
    void wearOutAndSweep();
    void resetStickerSharesTheStatus();
};

// Qt Test calls this once before the other slots. The registry file and the only allowed root both
// lie in the temporary directory, so the service is set up to work nowhere else.
void TestEpisodeController::initTestCase()
{
    Platform::DownloadServiceSettings settings;
    settings.registryFile = m_dir.path() + QStringLiteral("/BackgroundTransfers.json");
    settings.allowedRoots = {m_dir.path()};
    m_service = std::make_shared<Platform::DownloadService>(settings);
}

// The mapping is exact and case sensitive: "audio" gives AUDIO, but "Audio", an empty text and an
// unrelated word all give UNKNOWN.
void TestEpisodeController::mediaTypes_data()
{
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<int>("expected");
    QTest::newRow("audio") << "audio" << int(MediaType::AUDIO);
    QTest::newRow("video") << "video" << int(MediaType::VIDEO);
    QTest::newRow("Audio") << "Audio" << int(MediaType::UNKNOWN);
    QTest::newRow("Video") << "Video" << int(MediaType::UNKNOWN);
    QTest::newRow("empty") << "" << int(MediaType::UNKNOWN);
    QTest::newRow("other word") << "podcast" << int(MediaType::UNKNOWN);
}

// Runs the same word through both controllers, so a change to the mapping in one of them alone
// fails here. The enum travels as int because the column is declared as int.
void TestEpisodeController::mediaTypes()
{
    QFETCH(QString, mediaType);
    QFETCH(int, expected);
    EpisodeController episodeController(m_service);
    episodeController.StartController(episode(mediaType));
    QCOMPARE(int(episodeController.StateOperator().Status()->MediaType()), expected);
    LocalController localController;
    localController.StartController(localFile(mediaType));
    QCOMPARE(int(localController.StateOperator().Status()->MediaType()), expected);
}

void TestEpisodeController::episodeStartPublishesNothing()
{
    // Listens before the controller is built, so a publication made by its constructor would be
    // noticed as well.
    ControllerLog log;
    EpisodeController controller(m_service);
    QCOMPARE(controller.Status(), ControllerState::NONE);
    log.watch(controller);
    controller.StartController(episode(QStringLiteral("audio")));
    // Starting an episode changes the status to STARTED and raises the event, but sends nothing to
    // the hub. The local controller differs in just this point.
    QVERIFY(log.published.isEmpty());
    QCOMPARE(log.events, QStringList{QStringLiteral("started")});
    QCOMPARE(controller.Status(), ControllerState::STARTED);
    QCOMPARE(controller.Type(), ControllerType::EPISODE);
    QCOMPARE(controller.ControllerId(), QStringLiteral("ep-1"));
    const auto status = controller.StateOperator().Status();
    QCOMPARE(status->ControllerId(), QStringLiteral("ep-1"));
    QCOMPARE(status->AdditionalId(), QStringLiteral("pod-1"));
    QCOMPARE(status->ControllerStateIndex(), ControllerState::STARTED);
    QCOMPARE(status->ControllerStateText(), QStringLiteral("CONTROLLER_STARTED"));
    QCOMPARE(status->PlayerStateIndex(), ShadowPlayerState::STOPPED);
    QCOMPARE(status->RecorderStateIndex(), ShadowRecorderState::STOPPED);
    QCOMPARE(status->DownloaderStateIndex(), ShadowDownloaderState::INACTIVE);
}

void TestEpisodeController::localStartPublishesOnce()
{
    ControllerLog log;
    LocalController controller;
    log.watch(controller);
    controller.StartController(localFile(QStringLiteral("audio")));
    QCOMPARE(log.published.size(), 1);
    QCOMPARE(log.published.first().first(), int(UpdateType::CONTROLLER));
    // The single publication goes with a revision of 1 on the new status, so a second, hidden
    // change during the start would show here.
    QCOMPARE(controller.StateOperator().Status()->ControllerRevision(), 1);
    QCOMPARE(log.events, QStringList{QStringLiteral("started")});
    QCOMPARE(controller.Type(), ControllerType::LOCAL);
    QCOMPARE(controller.ControllerId(), QStringLiteral("file-1"));
    QCOMPARE(controller.StateOperator().Status()->AdditionalId(), QStringLiteral(""));
}

void TestEpisodeController::stopPublishesOnceWithEveryPartStopped_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("episode") << false;
    QTest::newRow("local") << true;
}

void TestEpisodeController::stopPublishesOnceWithEveryPartStopped()
{
    QFETCH(bool, local);
    EpisodeController episodeController(m_service);
    LocalController localController;
    // The cast gives both branches the common base type; the two controller classes are otherwise
    // unrelated operands. The start below still needs the concrete objects, because each takes its
    // own item type.
    ItemController& controller = local ? static_cast<ItemController&>(localController) : episodeController;
    if (local)
        localController.StartController(localFile(QStringLiteral("audio")));
    else
        episodeController.StartController(episode(QStringLiteral("audio")));
    // Makes the parts busy before the log exists, so nothing these calls might publish is counted.
    // The progress of 40 is there to show that the stop brings it back to 0.
    controller.StateOperator().SetPlayerStatus(ShadowPlayerState::PLAYING, false);
    controller.StateOperator().SetDownloaderStatus(ShadowDownloaderState::DOWNLOADING, 40, false);
    controller.setIsPlayingController(true);
    controller.setIsDownloadingController(true);
    ControllerLog log;
    log.watch(controller);
    controller.StopController();
    QCOMPARE(log.published.size(), 1);
    // The one row already holds the final state of all the parts. Had the stop published part by
    // part, there would be several rows, or one with the player still PLAYING.
    QCOMPARE(log.published.first(),
             (QList<int>{int(UpdateType::CONTROLLER), int(ControllerState::STOPPED), int(ShadowPlayerState::STOPPED),
                         int(ShadowRecorderState::STOPPED), int(ShadowDownloaderState::INACTIVE), 0}));
    // The order counts: listeners hear of the stop before they are told that the controller may be
    // removed.
    QCOMPARE(log.events, (QStringList{QStringLiteral("stopped"), QStringLiteral("ready to remove")}));
    QVERIFY(!controller.IsPlayingController());
    QVERIFY(!controller.IsDownloadingController());
    QCOMPARE(local ? localController.Status() : episodeController.Status(), ControllerState::STOPPED);
}

void TestEpisodeController::wearOutAndSweep_data()
{
    QTest::addColumn<bool>("withSticker");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("stopped");
    // Uses the finished state 404, which does lead to a stop further down, so here only the lack
    // of a sticker keeps the controller running.
    QTest::newRow("no sticker") << false << 404 << false << false << false;
    QTest::newRow("downloading") << true << 401 << false << false << false;
    QTest::newRow("paused") << true << 402 << false << false << false;
    QTest::newRow("tagging") << true << 406 << false << false << false;
    QTest::newRow("inactive") << true << 400 << false << false << false;
    QTest::newRow("finished") << true << 404 << false << true << true;
    QTest::newRow("canceled") << true << 403 << false << true << true;
    QTest::newRow("error") << true << 405 << false << true << true;
    // Separates the two outcomes: the sticker does become ready to delete, yet the sweep passes
    // over the controller because it is still playing.
    QTest::newRow("finished but playing") << true << 404 << true << true << false;
}

void TestEpisodeController::wearOutAndSweep()
{
    QFETCH(bool, withSticker);
    QFETCH(int, state);
    QFETCH(bool, playing);
    QFETCH(bool, ready);
    QFETCH(bool, stopped);
    EpisodeController controller(m_service);
    controller.StartController(episode(QStringLiteral("audio")));
    if (withSticker)
        controller.ResetSticker();
    controller.setIsPlayingController(playing);
    // Written straight into the status object. The sticker shares that object, so it sees the new
    // state without being told.
    controller.StateOperator().Status()->setDownloaderStateIndex(ShadowDownloaderState(state));
    // The first sweep stops nothing: a sticker is worn out only after it was seen ended.
    controller.StopReadyDownloadingControllers();
    QCOMPARE(controller.Status(), ControllerState::STARTED);
    // Also runs in the row without a sticker, so the call has to cope with there being none.
    // Readiness is checked only after both calls.
    controller.WearOutSticker();
    controller.WearOutSticker();
    // The flag is tested first so that the row without a sticker does not dereference an empty
    // one; that row compares false with false.
    QCOMPARE(withSticker && controller.Sticker()->ReadyToDelete(), ready);
    controller.StopReadyDownloadingControllers();
    QCOMPARE(controller.Status() == ControllerState::STOPPED, stopped);
}

void TestEpisodeController::resetStickerSharesTheStatus()
{
    EpisodeController controller(m_service);
    controller.StartController(episode(QStringLiteral("audio")));
    QVERIFY(!controller.Sticker());
    controller.ResetSticker();
    // Kept across the second reset, so the replaced sticker can still be asked for its state at
    // the end.
    const auto first = controller.Sticker();
    QVERIFY(first);
    // Compares the status handles, not the fields behind them: a sticker holding an equal copy
    // would fail, and would miss later state changes.
    QCOMPARE(first->Status(), controller.StateOperator().Status());
    QCOMPARE(first->LinkedControllerId(), QStringLiteral("ep-1"));
    controller.ResetSticker();
    QVERIFY(controller.Sticker() != first);
    QVERIFY(!first->ReadyToDelete());
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below or
// the meta-object would be undefined.
CORVANE_TEST_MAIN(TestEpisodeController)

#include "tst_EpisodeController.moc"
