/*
 * Drives the real status updater in two ways: through controllers and the shared
 * ControllerStatusUpdater, whose events wait in the UI queue, and through direct calls to Update
 * and dispatcherTimer_Tick, which act at once. Queued effects are awaited with QTRY macros or
 * processEvents, direct ones are checked on the next line. The results are read from the playback
 * units, the history of statuses, the items in page lists, the activity marks on the tabs and the
 * log of page calls. Every case builds its own rig, so no history or unit carries over from one to
 * the next.
 */
#include "controller/ControllerStatusUpdater.h"
#include "controller/StateModule.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/viewmodel/statusupdating/StatusUpdaterRig.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/TabItemModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace Corvane;
using Common::ActivePageName;
using Common::ControllerState;
using Common::ControllerType;
using Common::ShadowDownloaderState;
using Common::ShadowPlayerState;
using Common::ShadowRecorderState;
using Common::UnitType;
using Common::UpdateType;
using Controller::StateModule;
using Tests::StatusUpdaterRig;
using Types::LivingItems::ControllerStatus;

static const QString g_home = Tests::useTemporaryHome();

namespace {

// Makes a status with a started controller by default. Recorder and downloader keep their initial
// states, and a case that needs others sets them afterwards.
std::shared_ptr<ControllerStatus> status(const QString& id, ControllerType type, ShadowPlayerState player,
                                         ControllerState controller = ControllerState::STARTED)
{
    auto made = std::make_shared<ControllerStatus>();
    made->setControllerId(id);
    made->setControllerType(type);
    made->setControllerStateIndex(controller);
    made->setPlayerStateIndex(player);
    return made;
}

} // namespace

// Covers how a status travels from a raise to the screen, what the one-second tick counts, and
// which notices reload a page.
class TestStatusUpdaterViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStatusRaisedOnAWorkerIsAppliedOnlyAfterTheUiQueueRunsInRaiseOrder()
    {
        StatusUpdaterRig rig;
        auto& footer = *rig.states().FooterUnit();
        rig.showInUnit(footer, QStringLiteral("s1"), UnitType::RADIO);
        QList<int> seen;
        // The subscription is held in a local so that it lasts for the whole case. Other property
        // names are ignored, which leaves one entry in seen per player state applied.
        const auto subscription = footer.UnitStatus()->PropertyChanged.subscribe([&](const QString& name) {
            if (name == u"PlayerStateIndex")
                seen.append(int(footer.UnitStatus()->PlayerStateIndex()));
        });
        StateModule controller;
        controller.Status()->setControllerId(QStringLiteral("s1"));
        controller.Status()->setControllerType(ControllerType::RADIO);
        // The last argument false changes the state without raising it, so the three player states
        // set on the worker are what the updater gets to see.
        controller.SetControllerStatus(ControllerState::STARTED, false);
        std::thread worker([&] {
            controller.SetPlayerStatus(ShadowPlayerState::CONNECTING, true);
            controller.SetPlayerStatus(ShadowPlayerState::BUFFERING, true);
            controller.SetPlayerStatus(ShadowPlayerState::PLAYING, true);
        });
        // Joining blocks this thread without running its event loop, so whatever the worker queued
        // is still waiting when the next checks run.
        worker.join();
        // The raiser returned before the UI thread did anything.
        QVERIFY(seen.isEmpty());
        QCOMPARE(footer.UnitStatus()->PlayerStateIndex(), ShadowPlayerState::STOPPED);
        QTRY_COMPARE(seen.size(), 3);
        // The numbers of CONNECTING, BUFFERING and PLAYING, in the order they were raised. Had the
        // updates been merged or read from the controller's live status, 203 would stand alone or
        // repeat.
        QCOMPARE(seen, (QList<int>{201, 202, 203}));
        QVERIFY(footer.UnitStatus() != controller.Status());
        // Three raises for one controller id leave a single history entry, and like the unit's
        // status it is a separate object from the controller's own.
        QCOMPARE(rig.updater().HistoryStatuses().size(), 1);
        QVERIFY(rig.updater().HistoryStatuses().first() != controller.Status());
        QVERIFY(rig.vm->PaneShell()->RadioItem()->IsItemHasActivity());
    }

    // A worker's raise hands over the fields, not the object: the entry has them all as they were
    // at the raise, and a later change of the controller's own status does not reach it.
    void theEntryHoldsEveryFieldAsRaised()
    {
        StatusUpdaterRig rig;
        StateModule controller;
        auto& own = *controller.Status();
        own.setControllerId(QStringLiteral("e1"));
        own.setAdditionalId(QStringLiteral("p1"));
        own.setControllerType(ControllerType::EPISODE);
        own.setMediaType(Common::MediaType::VIDEO);
        controller.SetControllerStatus(ControllerState::STARTED, false);
        // Set without a raise, so it can reach the entry only by travelling along with the later
        // player raise. The same holds for the download state and its progress of 42.
        controller.SetRecorderStatus(ShadowRecorderState::CONNECTING, false);
        std::thread worker([&] {
            controller.SetDownloaderStatus(ShadowDownloaderState::DOWNLOADING, 42, false);
            // The one raise of this case. The fields have to be captured here, because the next
            // line changes the player state before the UI thread gets to run.
            controller.SetPlayerStatus(ShadowPlayerState::BUFFERING, true);
            controller.SetPlayerStatus(ShadowPlayerState::PAUSED, false);
        });
        worker.join();
        QTRY_COMPARE(rig.updater().HistoryStatuses().size(), 1);
        const auto entry = rig.updater().HistoryStatuses().first();
        QCOMPARE(entry->ControllerId(), QStringLiteral("e1"));
        QCOMPARE(entry->AdditionalId(), QStringLiteral("p1"));
        QCOMPARE(entry->ControllerRevision(), 1);
        QCOMPARE(entry->ControllerType(), ControllerType::EPISODE);
        QCOMPARE(entry->MediaType(), Common::MediaType::VIDEO);
        QCOMPARE(entry->ControllerStateIndex(), ControllerState::STARTED);
        // The controller state does not change after the raise, so its text can be compared with
        // the live status. The player state cannot, as it has moved on.
        QCOMPARE(entry->ControllerStateText(), own.ControllerStateText());
        // BUFFERING is the state at the raise. An entry that shared or reread the controller's
        // status would show PAUSED.
        QCOMPARE(entry->PlayerStateIndex(), ShadowPlayerState::BUFFERING);
        QCOMPARE(entry->PlayerStateText(), QStringLiteral("PLAYER_BUFFERING"));
        QCOMPARE(entry->RecorderStateIndex(), ShadowRecorderState::CONNECTING);
        QCOMPARE(entry->RecorderStateText(), QStringLiteral("RECORDER_CONNECTING"));
        QCOMPARE(entry->DownloaderStateIndex(), ShadowDownloaderState::DOWNLOADING);
        QCOMPARE(entry->DownloaderStateText(), QStringLiteral("DOWNLOADER_DOWNLOADING"));
        QCOMPARE(entry->DownloaderStateProgress(), 42);
        QCOMPARE(own.PlayerStateIndex(), ShadowPlayerState::PAUSED);
    }

    void anErrorLeavesNoEntryWhileTheControllersOwnStatusStillReadsError()
    {
        StatusUpdaterRig rig;
        auto& footer = *rig.states().FooterUnit();
        rig.showInUnit(footer, QStringLiteral("s1"), UnitType::RADIO);
        StateModule controller;
        controller.Status()->setControllerId(QStringLiteral("s1"));
        controller.Status()->setControllerType(ControllerType::RADIO);
        controller.SetControllerStatus(ControllerState::STARTED, false);
        controller.SetPlayerStatus(ShadowPlayerState::PLAYING, true);
        // The entry must exist before the error is raised; otherwise an empty history below would
        // prove nothing.
        QTRY_COMPARE(rig.updater().HistoryStatuses().size(), 1);
        controller.SetControllerStatus(ControllerState::ERROR, true);
        // An error removes the controller's entry, and the unit goes back to STOPPED instead of
        // taking over ERROR. The tab loses its mark as well, since no active status is left.
        QTRY_VERIFY(rig.updater().HistoryStatuses().isEmpty());
        QCOMPARE(controller.Status()->ControllerStateIndex(), ControllerState::ERROR);
        QCOMPARE(footer.UnitStatus()->ControllerStateIndex(), ControllerState::STOPPED);
        QVERIFY(!rig.vm->PaneShell()->RadioItem()->IsItemHasActivity());
    }

    // The enum values pass through the table as int and are cast back in the test. The flag says
    // whether an update of that type reaches the units; the history takes the status in every row.
    void updateTypes_data()
    {
        QTest::addColumn<int>("updateType");
        QTest::addColumn<bool>("unitsTouched");
        QTest::newRow("a controller update leaves the units alone") << int(UpdateType::CONTROLLER) << false;
        QTest::newRow("a player update sets the units") << int(UpdateType::PLAYER) << true;
        QTest::newRow("a recorder update sets the units") << int(UpdateType::RECORDER) << true;
        QTest::newRow("a download update sets the units") << int(UpdateType::DOWNLOADER) << true;
        QTest::newRow("all sets the units") << int(UpdateType::ALL) << true;
    }

    void updateTypes()
    {
        QFETCH(int, updateType);
        QFETCH(bool, unitsTouched);
        StatusUpdaterRig rig;
        auto& header = *rig.states().HeaderUnit();
        rig.showInUnit(header, QStringLiteral("e1"), UnitType::EPISODE);
        int notices = 0;
        // Subscribed after showInUnit, so the notices of setting up the unit are not counted.
        const auto subscription = header.UnitStatus()->PropertyChanged.subscribe([&](const QString&) { ++notices; });
        auto incoming = status(QStringLiteral("e1"), ControllerType::EPISODE, ShadowPlayerState::PLAYING);
        incoming->setDownloaderStateIndex(ShadowDownloaderState::DOWNLOADING);
        // A direct call on this thread, with no queue in between, so the results can be checked
        // straight away.
        rig.updater().Update(incoming, UpdateType(updateType));
        // The unit takes all four indexes without comparing: four notices.
        QCOMPARE(notices, unitsTouched ? 4 : 0);
        QCOMPARE(header.UnitStatus()->PlayerStateIndex(),
                 unitsTouched ? ShadowPlayerState::PLAYING : ShadowPlayerState::STOPPED);
        QCOMPARE(rig.updater().HistoryStatuses().size(), 1);
        QVERIFY(rig.updater().HistoryStatuses().first() != incoming);
    }

    void afterTwoActivationsOneEventChangesTheFooterOnceAndAgeMovesByOnePerTick()
    {
        StatusUpdaterRig rig;
        // A QPointer turns null when its object is destroyed, so the check after the second
        // activation can tell a deleted updater from one that is still alive.
        QPointer<QObject> first(&rig.updater());
        rig.activate();
        // Either outcome is accepted: the first updater is gone, or it lives on with its timer
        // stopped. A timer still running would count every second twice.
        QVERIFY(!first || !dynamic_cast<ViewModel::StatusUpdating::StatusUpdaterViewModel*>(first.data())
                                ->DispatcherTimer()
                                .isActive());
        auto& footer = *rig.states().FooterUnit();
        rig.showInUnit(footer, QStringLiteral("s1"), UnitType::RADIO);
        int playerNotices = 0;
        const auto subscription = footer.UnitStatus()->PropertyChanged.subscribe([&](const QString& name) {
            if (name == u"PlayerStateIndex")
                ++playerNotices;
        });
        Controller::ControllerStatusUpdater::Instance().UpdateControllerStatus(
            status(QStringLiteral("s1"), ControllerType::RADIO, ShadowPlayerState::PLAYING), UpdateType::PLAYER);
        // Once the first notice has arrived, another round of events gives a second delivery the
        // chance to show up before the count is checked again.
        QTRY_COMPARE(playerNotices, 1);
        QCoreApplication::processEvents();
        QCOMPARE(playerNotices, 1);

        rig.showPage(ActivePageName::RADIO);
        const auto item = StatusUpdaterRig::station(QStringLiteral("s2"), 61);
        // Has no track data; the tick must pass over it without creating any, as the last check
        // confirms.
        const auto bare = StatusUpdaterRig::station(QStringLiteral("s3"));
        StatusUpdaterRig::showList(rig.radioPage().pageState, {item, bare});
        QSignalSpy ticks(&rig.updater().DispatcherTimer(), &QTimer::timeout);
        QVERIFY(ticks.wait(3000));
        // Measured from one tick to the next rather than from the initial 61, so a tick before the
        // spy started does no harm. With 62 after the first, the second must give 63; two running
        // timers would give 64.
        const int afterOne = item->currentlyPlaying->Age();
        QVERIFY(ticks.wait(3000));
        QCOMPARE(item->currentlyPlaying->Age(), afterOne + 1);
        QVERIFY(!bare->currentlyPlaying);
    }

    void footerTimes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("estimatedBefore");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("estimatedAfter");
        QTest::addColumn<int>("remainingAfter");
        // 1 h + 2 min + 3900 ms is 3600 + 120 + 3.9 = 3723.9 seconds, cut to 3723 and not rounded
        // up. An estimate of -1 means none has been set yet.
        QTest::newRow("an episode takes the whole seconds of the duration")
            << int(UnitType::EPISODE) << -1 << int(ShadowPlayerState::PLAYING) << 3723 << 1;
        QTest::newRow("an estimate already set stays")
            << int(UnitType::EPISODE) << 100 << int(ShadowPlayerState::PLAYING) << 100 << 1;
        // Estimate and count are separate: the paused file still gets its 3723, but its running
        // time stays at 0.
        QTest::newRow("a paused local file is not counted")
            << int(UnitType::LOCAL) << -1 << int(ShadowPlayerState::PAUSED) << 3723 << 0;
        // A stopped station is counted all the same, and the duration offered by the source is not
        // used for it.
        QTest::newRow("a station always counts and has no estimate")
            << int(UnitType::RADIO) << -1 << int(ShadowPlayerState::STOPPED) << -1 << 1;
    }

    void footerTimes()
    {
        QFETCH(int, type);
        QFETCH(int, estimatedBefore);
        QFETCH(int, player);
        QFETCH(int, estimatedAfter);
        QFETCH(int, remainingAfter);
        StatusUpdaterRig rig;
        auto& footer = *rig.states().FooterUnit();
        rig.showInUnit(footer, QStringLiteral("x"), UnitType(type));
        footer.SetEstimatedTime(estimatedBefore);
        footer.UnitStatus()->setPlayerStateIndex(ShadowPlayerState(player));
        using namespace std::chrono_literals;
        // Replaces the source of the duration with a fixed value, so no real playback is needed.
        rig.updater().SetDurationSource([] { return std::optional<std::chrono::milliseconds>(1h + 2min + 3900ms); });
        // One tick by hand. The event loop does not run in this case, so the timer itself cannot
        // add a second one.
        rig.updater().dispatcherTimer_Tick();
        QCOMPARE(footer.EstimatedTime(), estimatedAfter);
        QCOMPARE(footer.RemainingTime(), remainingAfter);
    }

    void theStationPageCountsItsHeaderWhileItHoldsAStation_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<int>("remaining");
        QTest::newRow("a station in the header is counted") << false << 11;
        QTest::newRow("a clear header is not") << true << 10;
    }

    void theStationPageCountsItsHeaderWhileItHoldsAStation()
    {
        QFETCH(bool, clear);
        QFETCH(int, remaining);
        StatusUpdaterRig rig;
        rig.showPage(ActivePageName::SINGLE_RADIO);
        auto& header = *rig.states().HeaderUnit();
        rig.showInUnit(header, QStringLiteral("s1"), UnitType::RADIO);
        // Comes after showInUnit, which marks the unit as not clear; the other way round, the row
        // with a clear header would be overwritten.
        header.SetIsClear(clear);
        // Despite its name the value counts upwards: one tick takes 10 to 11 for a station in the
        // header and leaves 10 for a clear one.
        header.SetRemainingTime(10);
        rig.updater().dispatcherTimer_Tick();
        QCOMPARE(header.RemainingTime(), remaining);
    }

    void aClearFooterIsNeitherCountedNorEstimated()
    {
        StatusUpdaterRig rig;
        auto& footer = *rig.states().FooterUnit();
        // The unit is not filled through showInUnit, so it is still clear. The type is set to
        // EPISODE so that being clear, and not the type, is what holds back the estimate of 5
        // seconds.
        footer.SetUnitType(UnitType::EPISODE);
        rig.updater().SetDurationSource([] { return std::optional<std::chrono::milliseconds>(5000); });
        rig.updater().dispatcherTimer_Tick();
        QCOMPARE(footer.EstimatedTime(), -1);
        QCOMPARE(footer.RemainingTime(), 0);
    }

    // The calls are compared as a whole list, so their order counts and an additional reload would
    // fail the row.
    void newFileNotices_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ongoing");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("on the dashboard nothing happens")
            << int(ActivePageName::DASHBOARD) << int(ControllerType::RADIO) << true << QStringList{};
        // The ongoing flag adds the reload of the ongoing block, and it has to come ahead of the
        // recorded streams.
        QTest::newRow("a recording reloads the ongoing block, then the recorded streams")
            << int(ActivePageName::RECORD) << int(ControllerType::RADIO) << true
            << QStringList{"record#1 UpdateOngoing", "record#1 UpdateRecordedStreams"};
        QTest::newRow("a download reloads the downloaded episodes")
            << int(ActivePageName::RECORD) << int(ControllerType::EPISODE) << false
            << QStringList{"record#1 UpdateDownloadedEpisodes"};
    }

    // Puts a running recording into the history, shows a fresh item that does not know of it, and
    // then announces a new file. The item's recorder state tells whether the page content was
    // updated after the reloads.
    void newFileNotices()
    {
        QFETCH(int, page);
        QFETCH(int, type);
        QFETCH(bool, ongoing);
        QFETCH(QStringList, calls);
        StatusUpdaterRig rig;
        // A station is recorded; its ongoing item learns it only from the page content update.
        rig.updater().Update(status(QStringLiteral("s1"), ControllerType::RADIO, ShadowPlayerState::STOPPED),
                             UpdateType::ALL);
        // A second status for the same controller, now recording. Update takes it into the
        // history, from where the content update can pass it on to the item.
        auto running = status(QStringLiteral("s1"), ControllerType::RADIO, ShadowPlayerState::STOPPED);
        running->setRecorderStateIndex(ShadowRecorderState::RECORDANDCUT);
        rig.updater().Update(running, UpdateType::RECORDER);
        const auto item = StatusUpdaterRig::station(QStringLiteral("s1"));
        StatusUpdaterRig::showList(rig.recordPage().ongoingState, {item});
        rig.showPage(ActivePageName(page));
        // Drops what showing the page may have logged, so the list holds just the calls caused by
        // the notice.
        rig.views->log->clear();
        // Only the content update after the reloads gives the ongoing item its state.
        Controller::ControllerStatusUpdater::Instance().NotifyAboutNewFileCreated(ControllerType(type), ongoing);
        QTRY_COMPARE(*rig.views->log, calls);
        if (calls.isEmpty()) {
            // An expected empty list matches at once, before the queued notice has run. The events
            // are processed here so that the item's unchanged state says something.
            QCoreApplication::processEvents();
            QCOMPARE(item->stream->Status()->RecorderStateIndex(), ShadowRecorderState::STOPPED);
        } else {
            QTRY_COMPARE(item->stream->Status()->RecorderStateIndex(), ShadowRecorderState::RECORDANDCUT);
        }
    }

    // Type and page must both fit: only a RADIO request while the radio page is shown reloads it.
    void refreshNeededReloadsOnlyTheRadioPageOnScreen_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("a station's request on the radio page reloads it")
            << int(ActivePageName::RADIO) << int(ControllerType::RADIO) << true;
        QTest::newRow("an episode's request does nothing") << int(ActivePageName::RADIO) << int(ControllerType::EPISODE)
                                                           << false;
        QTest::newRow("a station's request on the podcast page does nothing")
            << int(ActivePageName::PODCAST) << int(ControllerType::RADIO) << false;
    }

    void refreshNeededReloadsOnlyTheRadioPageOnScreen()
    {
        QFETCH(int, page);
        QFETCH(int, type);
        QFETCH(bool, reloads);
        StatusUpdaterRig rig;
        rig.showPage(ActivePageName(page));
        rig.views->log->clear();
        Controller::ControllerStatusUpdater::Instance().NotifyAboutRefreshNeeded(ControllerType(type));
        // The rows that expect no reload would pass immediately on the first comparison, so the
        // queued notice is run before looking at the log.
        QCoreApplication::processEvents();
        QTRY_COMPARE(rig.views->log->contains(QStringLiteral("radio#1 RefreshPage")), reloads);
    }

    // Both episodes carry the podcast's uid as their additional id, which ties them to the one
    // podcast item in the list. The item shows one status, so the order in the history decides
    // which episode it is.
    void twoEpisodesOfOnePodcastShowTheFirstInHistory()
    {
        StatusUpdaterRig rig;
        auto podcastItem = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
        podcastItem->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        podcastItem->podcast->podcastUID = QStringLiteral("p1");
        // Set beforehand to a state that neither episode has, so the later check shows that the
        // updater leaves the podcast's recorder state alone.
        podcastItem->podcast->Status()->setRecorderStateIndex(ShadowRecorderState::TAGGING);
        podcastItem->latestEpisode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
        StatusUpdaterRig::showList(rig.podcastPage().pageState, {podcastItem});
        rig.showPage(ActivePageName::PODCAST);
        auto one = status(QStringLiteral("e1"), ControllerType::EPISODE, ShadowPlayerState::PLAYING);
        one->setAdditionalId(QStringLiteral("p1"));
        auto two = status(QStringLiteral("e2"), ControllerType::EPISODE, ShadowPlayerState::STOPPED);
        two->setAdditionalId(QStringLiteral("p1"));
        // Makes the second episode differ from the first in the download state, so any mixing of
        // the two would show in the item.
        two->setDownloaderStateIndex(ShadowDownloaderState::DOWNLOADING);
        rig.updater().Update(one, UpdateType::ALL);
        rig.updater().Update(two, UpdateType::ALL);
        const auto& shown = *podcastItem->podcast->Status();
        // The id, PLAYING and INACTIVE all come from e1. A status merged from both, or taken from
        // the latest update, would read DOWNLOADING.
        QCOMPARE(shown.ControllerId(), QStringLiteral("e1"));
        QCOMPARE(shown.PlayerStateIndex(), ShadowPlayerState::PLAYING);
        QCOMPARE(shown.DownloaderStateIndex(), ShadowDownloaderState::INACTIVE);
        QCOMPARE(shown.RecorderStateIndex(), ShadowRecorderState::TAGGING);
        QVERIFY(rig.vm->PaneShell()->PodcastItem()->IsItemHasActivity());
    }

    // Each row gives one status and the marks expected on both tabs, so a mark on the wrong tab
    // fails as well.
    void tabActivities_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("recorder");
        QTest::addColumn<int>("downloader");
        QTest::addColumn<bool>("radioActive");
        QTest::addColumn<bool>("podcastActive");
        // IDLINGRECORDING is not STOPPED, yet it does not count as activity; a test for "anything
        // but stopped" would light the radio tab here.
        QTest::newRow("the idle ring of a stopped station does not count")
            << int(ControllerType::RADIO) << int(ShadowPlayerState::STOPPED)
            << int(ShadowRecorderState::IDLINGRECORDING) << int(ShadowDownloaderState::INACTIVE) << false << false;
        // Waiting to cut does count, although the player is stopped: the recorder state alone is
        // enough to mark the tab.
        QTest::newRow("a station waiting to cut counts")
            << int(ControllerType::RADIO) << int(ShadowPlayerState::STOPPED)
            << int(ShadowRecorderState::RECORDANDCUT_WAIT) << int(ShadowDownloaderState::INACTIVE) << true << false;
        QTest::newRow("a download marks the podcast tab")
            << int(ControllerType::EPISODE) << int(ShadowPlayerState::STOPPED) << int(ShadowRecorderState::STOPPED)
            << int(ShadowDownloaderState::DOWNLOADING) << false << true;
        // Neither half of this row marks the tab: a paused player does not count, and a download
        // state of TAGGING does not either, unlike DOWNLOADING above.
        QTest::newRow("a paused episode does not count")
            << int(ControllerType::EPISODE) << int(ShadowPlayerState::PAUSED) << int(ShadowRecorderState::STOPPED)
            << int(ShadowDownloaderState::TAGGING) << false << false;
    }

    void tabActivities()
    {
        QFETCH(int, type);
        QFETCH(int, player);
        QFETCH(int, recorder);
        QFETCH(int, downloader);
        QFETCH(bool, radioActive);
        QFETCH(bool, podcastActive);
        StatusUpdaterRig rig;
        auto incoming = status(QStringLiteral("c1"), ControllerType(type), ShadowPlayerState(player));
        incoming->setRecorderStateIndex(ShadowRecorderState(recorder));
        incoming->setDownloaderStateIndex(ShadowDownloaderState(downloader));
        rig.updater().Update(incoming, UpdateType::ALL);
        QCOMPARE(rig.vm->PaneShell()->RadioItem()->IsItemHasActivity(), radioActive);
        QCOMPARE(rig.vm->PaneShell()->PodcastItem()->IsItemHasActivity(), podcastActive);
    }

    void aDeactivatedUpdaterIgnoresWhatWasStillQueued()
    {
        StatusUpdaterRig rig;
        auto& updater = rig.updater();
        // Calls the handler directly, as an event from a controller would. It queues the work
        // instead of applying it, which leaves room to deactivate the updater before the queue
        // runs.
        updater.StatusUpdater_OnControllerStatusWasChanged(
            status(QStringLiteral("s1"), ControllerType::RADIO, ShadowPlayerState::PLAYING), UpdateType::ALL);
        updater.deactivate();
        QVERIFY(!updater.DispatcherTimer().isActive());
        // Runs the queued update after the deactivation. It must find the updater inactive and
        // leave the history empty; stopping the timer alone would not prevent the entry.
        QCoreApplication::processEvents();
        QVERIFY(updater.HistoryStatuses().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestStatusUpdaterViewModel)
#include "tst_StatusUpdaterViewModel.moc"
