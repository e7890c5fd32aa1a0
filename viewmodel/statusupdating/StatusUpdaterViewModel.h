#pragma once

#include "api/events/XmppManager.h"
#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "common/PageKinds.h"
#include "platform/core/EventSubscription.h"
#include "viewmodel/IStatusUpdater.h"
#include "viewmodel/PageContentUpdater.h"
#include "viewmodel/statusupdating/DashboardStatusUpdater.h"
#include "viewmodel/statusupdating/EpisodeStatusUpdater.h"
#include "viewmodel/statusupdating/HandOverNodes.h"
#include "viewmodel/statusupdating/History.h"
#include "viewmodel/statusupdating/LocalStatusUpdater.h"
#include "viewmodel/statusupdating/PodcastStatusUpdating.h"
#include "viewmodel/statusupdating/RadioStatusUpdater.h"

#include <QCoroTask>
#include <QTimer>

#include <chrono>
#include <functional>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::ViewModel::Playback {
class PlaybackStates;
class ViewUnit;
} // namespace Corvane::ViewModel::Playback

namespace Corvane::ViewModel::StatusUpdating {

// Carries what the controllers and the server report into the view models: controller statuses
// into the history of running controllers and from there into the playback units, the lists of
// the page on screen and the menu's activity marks; new files and reload requests into the
// recordings and radio pages; the server's now-playing data into the lists and units. A
// one-second timer counts the playing times on screen.
//
// Threading: the five handlers run on the raising thread and only queue work onto the UI thread
// (in raise order; the raiser never waits). A controller status is copied in the handler,
// which runs inside the controller's status lock, so the UI thread never reads or writes a
// controller's own status object. Everything else runs on the UI thread; the history and the
// units are UI-thread objects, which the operations assert instead of locking.
class StatusUpdaterViewModel final : public PageContentUpdater, public IStatusUpdater {
    Q_OBJECT

public:
    using Status = Types::LivingItems::ControllerStatus;
    using ReplaceEvents = Api::Events::XmppManager::ReplaceEvents;
    using RefreshEvents = Api::Events::XmppManager::RefreshEvents;
    // The playing item's length, none while the player does not know it.
    using DurationSource = std::function<std::optional<std::chrono::milliseconds>()>;

    // Subscribes to the status hub and the XMPP manager and starts the timer.
    explicit StatusUpdaterViewModel(CorvaneViewModel& corvaneViewModel, QObject* parent = nullptr);
    ~StatusUpdaterViewModel() override;

    // Drops the five subscriptions and stops the timer; what is already queued does nothing.
    void deactivate() override;

    // A status a module hands over on the UI thread; applied to a copy.
    void Update(std::shared_ptr<Status> newControllerStatus, Common::UpdateType updateType) override;
    void UpdatePageContentFromHistoryList(Common::ActivePageName activePage) override;
    QList<std::shared_ptr<Status>> HistoryStatuses() const override { return historyStatuses; }
    // The first history entry of that controller, or none.
    std::shared_ptr<Status> GetControllerStatus(const QString& controllerId) const;

    // The server's now-playing data for the list on screen and the three units.
    void UpdateFromReplaceItem(Common::ActivePageName activePage, const ReplaceEvents& itemsForReplace);

    // The handlers of the five events; any thread.
    void StatusUpdater_OnControllerStatusWasChanged(const std::shared_ptr<Status>& controllerStatus,
                                                    Common::UpdateType updateType);
    void StatusUpdater_OnControllerRequiresAboutNewFile(Common::ControllerType controllerType, bool updateOngoing);
    void StatusUpdater_OnControllerRequiresAboutRefreshNeeded(Common::ControllerType controllerType);
    void XmppManager_OnMessageReplaceReceived(const ReplaceEvents& replaceItems);
    void XmppManager_OnMessageRefreshReceived(const RefreshEvents& itemsForRefresh);

    void dispatcherTimer_Tick();
    const QTimer& DispatcherTimer() const { return dispatcherTimer; }
    // Where the tick reads the player's duration for the footer's estimated time.
    void SetDurationSource(DurationSource source) { durationSource = std::move(source); }

private:
    using Reaction = std::function<void(StatusUpdaterViewModel&)>;
    using Node = HandOverNodes::Node;
    // Shared with the raising threads and the queued reactions: the hand-overs wait here (pushed
    // without a lock, so a raiser never waits for another one), and one posted drain runs, in
    // raise order, all that came until it ran. The target is read and cleared on the UI thread
    // only, so a reaction after the updater went does nothing.
    struct Guard {
        ~Guard();
        StatusUpdaterViewModel* target = nullptr;
        // Newest first.
        std::atomic<Node*> pending{nullptr};
    };

    void AddEventHandlers();
    // The hand-overs touch nothing but the guard and a node of the raising thread's own.
    static void Queue(const std::shared_ptr<Guard>& guard, Reaction reaction);
    static void Queue(const std::shared_ptr<Guard>& guard, Node* node);
    static void Drain(const std::shared_ptr<Guard>& guard);
    static void HandOverStatus(const std::shared_ptr<Guard>& guard, const std::shared_ptr<Status>& controllerStatus,
                               Common::UpdateType updateType);
    static void HandOverNewFile(const std::shared_ptr<Guard>& guard, Common::ControllerType controllerType,
                                bool updateOngoing);
    static void HandOverRefreshNeeded(const std::shared_ptr<Guard>& guard, Common::ControllerType controllerType);
    static void HandOverReplace(const std::shared_ptr<Guard>& guard, const ReplaceEvents& replaceItems);
    static void HandOverRefresh(const std::shared_ptr<Guard>& guard, const RefreshEvents& itemsForRefresh);
    void AssertUiThread() const;
    Playback::PlaybackStates* States() const;

    // incoming is the screen's own copy. A run of queued statuses refreshes the page once, after
    // the last of them (or at once before an entry goes, so its stopped state reaches the list).
    void UpdateHistoryList(const std::shared_ptr<Status>& incoming, Common::UpdateType updateType,
                           bool deferPageRefresh = false);
    // The page and the tabs, when a deferred status left them behind.
    void FlushPageRefresh();
    void UpdateHeaderAndFooterUnits(const Status& incoming);
    void SetCentralIcons();
    QCoro::Task<> NewFileReaction(Common::ControllerType controllerType, bool updateOngoing);
    QCoro::Task<> RefreshNeededReaction(Common::ControllerType controllerType);

    void CheckListViewForItemReplacing(const std::shared_ptr<Types::Base::BroadcastListView>& listView,
                                       const ReplaceEvents& itemsForReplace);
    // The first matching event decides; returns whether one matched.
    bool CheckUnitForItemReplacing(Playback::ViewUnit& unit, const ReplaceEvents& itemsForReplace);
    void CheckPlaybackControllerForItemReplacing(const ReplaceEvents& itemsForReplace);

    Common::ActivePageName ActivePage() const;
    std::shared_ptr<Types::Base::BroadcastListView> DashboardList() const;
    std::shared_ptr<Types::Base::BroadcastListView> RadioList() const;
    std::shared_ptr<Types::Base::BroadcastListView> PodcastList() const;
    std::shared_ptr<Types::Base::BroadcastListView> OngoingList() const;

    CorvaneViewModel& corvaneViewModel;
    History historyStatuses;
    int indexForDeleting = -1;
    bool pageRefreshPending = false;
    bool tabCheckPending = false;
    QTimer dispatcherTimer;
    DashboardStatusUpdater dashboardUpdater;
    RadioStatusUpdater radioUpdater;
    PodcastStatusUpdating podcastUpdater;
    EpisodeStatusUpdater episodeUpdater;
    LocalStatusUpdater localUpdater;
    DurationSource durationSource;
    const std::shared_ptr<Guard> guard;
    std::vector<Platform::EventSubscription> subscriptions;
};

} // namespace Corvane::ViewModel::StatusUpdating
