/*
 * Takes controller status changes and XMPP events from the threads that raise them and turns them
 * into screen updates on the UI thread. A raise puts a node on the guard's list, and Drain applies
 * the list in the order raised: statuses go into historyStatuses and the playback units, other
 * events run as reactions. The page updaters then copy the history onto the active page, where
 * possible once per batch. A one-second timer separately advances the times shown. The guard can
 * outlive the view model; deactivate clears its target, so late raises end without effect.
 */
#include "viewmodel/statusupdating/StatusUpdaterViewModel.h"

#include "controller/ControllerStatusUpdater.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnUi.h"
#include "types/Radio/BroadcastRadioStream.h"
#include "viewmodel/BrowsePageNavigation.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodePageNavigation.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/RecordPageNavigation.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/statusupdating/StatusCopy.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace Corvane::ViewModel::StatusUpdating {

using Common::ActivePageName;
using Common::ControllerState;
using Common::ControllerType;
using Common::UpdateType;

namespace {

// Null for a page without a state; the updaters accept a null list and do nothing.
std::shared_ptr<Types::Base::BroadcastListView> listOf(const PageStateModel* state)
{
    return state ? state->InternalListViewData() : nullptr;
}

// Looks at the first item of the event alone. A non-null result has a stream, so callers may read
// stream->streamUID without another check.
std::shared_ptr<Types::Radio::BroadcastRadioListItem> firstItemOf(const Types::Xmpp::XmppReplaceItemEvent& event)
{
    if (!event.data || event.data->isEmpty())
        return nullptr;
    auto item = event.data->first();
    return item && item->stream ? item : nullptr;
}

} // namespace

StatusUpdaterViewModel::StatusUpdaterViewModel(CorvaneViewModel& corvaneViewModel, QObject* parent)
    : PageContentUpdater(parent), corvaneViewModel(corvaneViewModel), guard(std::make_shared<Guard>())
{
    // Set before the handlers are added, because a raise may arrive as soon as they are and Drain
    // drops whatever it finds without a target.
    guard->target = this;
    dispatcherTimer.setInterval(std::chrono::seconds(1));
    connect(&dispatcherTimer, &QTimer::timeout, this, &StatusUpdaterViewModel::dispatcherTimer_Tick);
    dispatcherTimer.stop();
    dispatcherTimer.start();
    AddEventHandlers();
}

StatusUpdaterViewModel::~StatusUpdaterViewModel() { deactivate(); }

// Subscriptions go first so that no new raises come in, then the timer, then the target. Drains
// already posted still hold the guard, find no target and just return their nodes. Drain reads the
// target on the UI thread, so it must be cleared there. A second call, as from the destructor,
// changes nothing.
void StatusUpdaterViewModel::deactivate()
{
    AssertUiThread();
    subscriptions.clear();
    dispatcherTimer.stop();
    guard->target = nullptr;
}

void StatusUpdaterViewModel::AddEventHandlers()
{
    auto& xmpp = Api::Events::XmppManager::Instance();
    auto& hub = Controller::ControllerStatusUpdater::Instance();
    // The handlers capture the guard and not this: a raise on another thread may still be running
    // while the view model is destroyed, and then touches nothing but the guard.
    const auto shared = guard;
    subscriptions.push_back(
        xmpp.OnMessageReplaceReceived.subscribe([shared](const ReplaceEvents& items) { HandOverReplace(shared, items); }));
    subscriptions.push_back(
        xmpp.OnMessageRefreshReceived.subscribe([shared](const RefreshEvents& items) { HandOverRefresh(shared, items); }));
    subscriptions.push_back(hub.OnControllerStatusWasChanged.subscribe(
        [shared](std::shared_ptr<Status> status, UpdateType type) { HandOverStatus(shared, status, type); }));
    subscriptions.push_back(hub.OnControllerRequiresAboutNewFile.subscribe(
        [shared](ControllerType type, bool updateOngoing) { HandOverNewFile(shared, type, updateOngoing); }));
    subscriptions.push_back(hub.OnControllerRequiresAboutRefreshNeeded.subscribe(
        [shared](ControllerType type) { HandOverRefreshNeeded(shared, type); }));
}

StatusUpdaterViewModel::Guard::~Guard()
{
    // Returns nodes that no drain took before the last holder of the guard let go. The next
    // pointer is read before Give, which reuses it to link the node into its thread's spares.
    for (Node* node = pending.exchange(nullptr); node;) {
        Node* next = node->next;
        HandOverNodes::Give(node);
        node = next;
    }
}

void StatusUpdaterViewModel::Queue(const std::shared_ptr<Guard>& guard, Reaction reaction)
{
    Node* node = HandOverNodes::Take();
    node->reaction = std::move(reaction);
    Queue(guard, node);
}

void StatusUpdaterViewModel::Queue(const std::shared_ptr<Guard>& guard, Node* node)
{
    // Pushes the node at the head without a lock. A failed exchange writes the current head into
    // node->next, so the loop simply tries again. The release order pairs with the acquire in
    // Drain and makes the node's contents visible to the UI thread.
    node->next = guard->pending.load(std::memory_order_relaxed);
    while (!guard->pending.compare_exchange_weak(node->next, node, std::memory_order_release,
                                                 std::memory_order_relaxed)) {
    }
    // The first one after a drain took the list posts the next drain.
    if (!node->next)
        Platform::runOnUi([guard] { Drain(guard); });
}

void StatusUpdaterViewModel::Drain(const std::shared_ptr<Guard>& guard)
{
    // The deleter hands each node back when the batch goes, also for nodes skipped or when a
    // reaction throws.
    const auto give = [](Node* node) { HandOverNodes::Give(node); };
    std::vector<std::unique_ptr<Node, decltype(give)>> batch;
    // Takes the whole list in one step; raises from here on start a new list and a new drain.
    for (Node* node = guard->pending.exchange(nullptr, std::memory_order_acquire); node;) {
        Node* next = node->next;
        batch.emplace_back(node, give);
        node = next;
    }
    // The list is newest first, so it is walked backwards. Raises A, B, C are linked as C, B, A
    // and applied as A, B, C; in the other order an older state would overwrite a newer one.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        Node& node = **it;
        // Checked again for each node, since a reaction may itself deactivate the view model.
        if (!guard->target)
            continue;
        // A node without a reaction carries a status. Its page refresh is put off (the true
        // argument), so ten player changes in one batch update the history ten times but walk the
        // page's list once.
        if (node.reaction)
            node.reaction(*guard->target);
        else
            guard->target->UpdateHistoryList(StatusCopy::Make(node.status), node.updateType, true);
    }
    if (guard->target)
        guard->target->FlushPageRefresh();
}

void StatusUpdaterViewModel::HandOverStatus(const std::shared_ptr<Guard>& guard,
                                            const std::shared_ptr<Status>& controllerStatus, UpdateType updateType)
{
    if (!controllerStatus)
        return;
    // The hub raises inside the controller's status lock: this is the one consistent moment.
    // The fields go into a node of this thread's own, so the raise allocates nothing.
    Node* node = HandOverNodes::Take();
    StatusCopy::Take(*controllerStatus, node->status);
    node->updateType = updateType;
    Queue(guard, node);
}

void StatusUpdaterViewModel::HandOverNewFile(const std::shared_ptr<Guard>& guard, ControllerType controllerType,
                                             bool updateOngoing)
{
    // Runs later on the UI thread, so the arguments are captured by value. The flush first brings
    // the page up to the statuses raised before this event; the reaction then starts from a
    // current page.
    Queue(guard, [controllerType, updateOngoing](StatusUpdaterViewModel& self) {
        self.FlushPageRefresh();
        Platform::fireAndForget(self.NewFileReaction(controllerType, updateOngoing), QStringLiteral("new file"));
    });
}

void StatusUpdaterViewModel::HandOverRefreshNeeded(const std::shared_ptr<Guard>& guard, ControllerType controllerType)
{
    Queue(guard, [controllerType](StatusUpdaterViewModel& self) {
        self.FlushPageRefresh();
        Platform::fireAndForget(self.RefreshNeededReaction(controllerType), QStringLiteral("refresh needed"));
    });
}

void StatusUpdaterViewModel::HandOverReplace(const std::shared_ptr<Guard>& guard, const ReplaceEvents& replaceItems)
{
    // The items are copied into the reaction, because the event's own list need not live until the
    // drain. The active page is read when the reaction runs, not when the event was raised.
    Queue(guard, [replaceItems](StatusUpdaterViewModel& self) {
        self.FlushPageRefresh();
        self.UpdateFromReplaceItem(self.ActivePage(), replaceItems);
    });
}

void StatusUpdaterViewModel::HandOverRefresh(const std::shared_ptr<Guard>& guard, const RefreshEvents& itemsForRefresh)
{
    Queue(guard, [itemsForRefresh](StatusUpdaterViewModel& self) {
        self.FlushPageRefresh();
        // The page navigation is looked up when the reaction runs and may be null; the event is
        // then dropped.
        if (auto* pages = self.corvaneViewModel.NavigationController()->PageNavigation())
            Platform::fireAndForget(pages->RefreshFromXmppEvent(itemsForRefresh), QStringLiteral("xmpp refresh"));
    });
}

// This and the four methods below take the same queue as the subscribed handlers, so a direct call
// keeps its place among the raised events and takes effect at the next drain, not on return.
void StatusUpdaterViewModel::StatusUpdater_OnControllerStatusWasChanged(const std::shared_ptr<Status>& controllerStatus,
                                                                        UpdateType updateType)
{
    HandOverStatus(guard, controllerStatus, updateType);
}

void StatusUpdaterViewModel::StatusUpdater_OnControllerRequiresAboutNewFile(ControllerType controllerType,
                                                                            bool updateOngoing)
{
    HandOverNewFile(guard, controllerType, updateOngoing);
}

void StatusUpdaterViewModel::StatusUpdater_OnControllerRequiresAboutRefreshNeeded(ControllerType controllerType)
{
    HandOverRefreshNeeded(guard, controllerType);
}

void StatusUpdaterViewModel::XmppManager_OnMessageReplaceReceived(const ReplaceEvents& replaceItems)
{
    HandOverReplace(guard, replaceItems);
}

void StatusUpdaterViewModel::XmppManager_OnMessageRefreshReceived(const RefreshEvents& itemsForRefresh)
{
    HandOverRefresh(guard, itemsForRefresh);
}

void StatusUpdaterViewModel::AssertUiThread() const
{
    // Passes when there is no application object. The check is gone in builds where Qt's asserts
    // are disabled.
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "StatusUpdaterViewModel", "used off the UI thread");
}

// Null while there is no playback controller; callers have to check.
Playback::PlaybackStates* StatusUpdaterViewModel::States() const
{
    auto* playback = corvaneViewModel.PlaybackController();
    return playback ? playback->States() : nullptr;
}

ActivePageName StatusUpdaterViewModel::ActivePage() const { return corvaneViewModel.ActivePage()->ActivePage(); }

std::shared_ptr<Types::Base::BroadcastListView> StatusUpdaterViewModel::DashboardList() const
{
    auto* page = corvaneViewModel.NavigationController()->DashboardNavigation();
    return page ? listOf(page->BroadcastPageState()) : nullptr;
}

std::shared_ptr<Types::Base::BroadcastListView> StatusUpdaterViewModel::RadioList() const
{
    auto* page = corvaneViewModel.NavigationController()->RadioNavigation();
    return page ? listOf(page->BroadcastPageState()) : nullptr;
}

std::shared_ptr<Types::Base::BroadcastListView> StatusUpdaterViewModel::PodcastList() const
{
    auto* page = corvaneViewModel.NavigationController()->PodcastNavigation();
    return page ? listOf(page->BroadcastPageState()) : nullptr;
}

std::shared_ptr<Types::Base::BroadcastListView> StatusUpdaterViewModel::OngoingList() const
{
    auto* page = corvaneViewModel.NavigationController()->RecordNavigation();
    return page ? listOf(page->OngoingPageState()) : nullptr;
}

// Works at once, without the queue. UpdateHistoryList may keep the object it is given as a history
// entry, so it gets a copy and the caller's status stays out of the history.
void StatusUpdaterViewModel::Update(std::shared_ptr<Status> newControllerStatus, UpdateType updateType)
{
    AssertUiThread();
    if (newControllerStatus)
        UpdateHistoryList(StatusCopy::Of(*newControllerStatus), updateType);
}

// Returns the history's own entry, not a copy, so a change to it shows up on the next page update.
// Null when the controller is not in the history.
std::shared_ptr<StatusUpdaterViewModel::Status> StatusUpdaterViewModel::GetControllerStatus(const QString& controllerId) const
{
    for (const auto& entry : historyStatuses) {
        if (entry->ControllerId() == controllerId)
            return entry;
    }
    return nullptr;
}

void StatusUpdaterViewModel::UpdateHistoryList(const std::shared_ptr<Status>& incoming, UpdateType updateType,
                                               bool deferPageRefresh)
{
    AssertUiThread();
    indexForDeleting = -1;
    // An unknown controller is added whole. Entry and incoming are then the same object, so the
    // copying below finds no difference and the first update carries all fields whatever its type.
    // Adding only when the id is missing keeps ids unique, so the loop may stop at the first
    // match.
    if (!GetControllerStatus(incoming->ControllerId()))
        historyStatuses.append(incoming);
    for (qsizetype i = 0; i < historyStatuses.size(); ++i) {
        Status& entry = *historyStatuses[i];
        if (entry.ControllerId() != incoming->ControllerId())
            continue;
        if (incoming->ControllerStateIndex() == ControllerState::STOPPED ||
            incoming->ControllerStateIndex() == ControllerState::ERROR) {
            // A stop or a failure passes the full stopped state before the entry goes.
            incoming->setControllerStateIndex(ControllerState::STOPPED);
            // Only remembered here, since the page still has to read the entry. The type is
            // widened to ALL so that, for example, a failure raised as a PLAYER change still
            // carries its controller state into the entry and the units.
            indexForDeleting = int(i);
            updateType = UpdateType::ALL;
        }
        switch (updateType) {
        case UpdateType::ALL:
            StatusCopy::CopyIndexes(*incoming, entry);
            SetCentralIcons();
            UpdateHeaderAndFooterUnits(*incoming);
            break;
        // Changes the history entry alone; the units and the central icons are not touched in this
        // case.
        case UpdateType::CONTROLLER:
            StatusCopy::CopyControllerIndex(*incoming, entry);
            break;
        case UpdateType::PLAYER:
            StatusCopy::CopyPlayerIndex(*incoming, entry);
            UpdateHeaderAndFooterUnits(*incoming);
            break;
        case UpdateType::RECORDER:
            StatusCopy::CopyRecorderIndex(*incoming, entry);
            UpdateHeaderAndFooterUnits(*incoming);
            break;
        case UpdateType::DOWNLOADER:
            StatusCopy::CopyDownloaderIndex(*incoming, entry);
            UpdateHeaderAndFooterUnits(*incoming);
            break;
        }
        break;
    }
    // Page updaters leave items without a history entry as they are. If the entry went first, its
    // item would go on showing the last running state. That is why this update is not put off,
    // even inside a batch.
    if (indexForDeleting != -1) {
        // The stopped state reaches the list before the entry goes.
        UpdatePageContentFromHistoryList(ActivePage());
        historyStatuses.removeAt(indexForDeleting);
        indexForDeleting = -1;
        // The update just made read the whole history, so it also covered changes put off earlier
        // in the batch.
        pageRefreshPending = false;
    } else {
        pageRefreshPending = true;
    }
    // Any change, a removal included, can start or end a tab's activity, so the tabs are checked
    // at the next flush in both cases.
    tabCheckPending = true;
    if (!deferPageRefresh)
        FlushPageRefresh();
}

// Does the work put off by UpdateHistoryList and clears both flags, so a call with nothing pending
// costs nothing. Drain calls it after each batch, and reactions call it before their own work.
void StatusUpdaterViewModel::FlushPageRefresh()
{
    if (pageRefreshPending)
        UpdatePageContentFromHistoryList(ActivePage());
    if (tabCheckPending) {
        auto* shell = corvaneViewModel.PaneShell();
        radioUpdater.CheckForTabActivities(historyStatuses, shell->RadioItem());
        episodeUpdater.CheckForTabActivities(historyStatuses, shell->PodcastItem());
    }
    pageRefreshPending = false;
    tabCheckPending = false;
}

void StatusUpdaterViewModel::SetCentralIcons()
{
    if (auto* playback = corvaneViewModel.PlaybackController())
        playback->SetCentrallPlayPauseStopIcons();
}

// Writes to those of the three units that show this controller. They take all four indexes
// whatever the update type was, unlike the history entry, which takes the one that changed. The
// icons follow last, after the units have their new states.
void StatusUpdaterViewModel::UpdateHeaderAndFooterUnits(const Status& incoming)
{
    auto* states = States();
    if (!states)
        return;
    for (auto* unit : {states->HeaderUnit(), states->FooterUnit(), states->PlayingUnit()}) {
        Status& status = *unit->UnitStatus();
        if (status.ControllerId() != incoming.ControllerId())
            continue;
        status.setControllerStateIndex(incoming.ControllerStateIndex());
        status.setPlayerStateIndex(incoming.PlayerStateIndex());
        status.setRecorderStateIndex(incoming.RecorderStateIndex());
        status.setDownloaderStateIndex(incoming.DownloaderStateIndex());
    }
    SetCentralIcons();
}

// Copies the history onto the given page. Single pages have no status of their own here: they use
// the header unit's, and are skipped when there is no playback controller. Other pages get no
// status update, but the media player elements are brought in line for each page.
void StatusUpdaterViewModel::UpdatePageContentFromHistoryList(ActivePageName activePage)
{
    AssertUiThread();
    auto* states = States();
    Playback::ViewUnit* header = states ? states->HeaderUnit() : nullptr;
    switch (activePage) {
    case ActivePageName::DASHBOARD:
        dashboardUpdater.UpdateDashboardItemsViewPart(historyStatuses, DashboardList());
        break;
    case ActivePageName::RADIO:
        radioUpdater.UpdateRadioListView(historyStatuses, RadioList());
        break;
    case ActivePageName::PODCAST:
        podcastUpdater.UpdatePodcastListView(historyStatuses, PodcastList());
        break;
    case ActivePageName::SINGLE_RADIO:
        if (header)
            radioUpdater.UpdateRadioSingleView(historyStatuses, *header->UnitStatus());
        break;
    case ActivePageName::EPISODE: {
        auto* episodes = corvaneViewModel.NavigationController()->EpisodeNavigation();
        const auto list = episodes && episodes->EpisodePageState() ? episodes->EpisodePageState()->InternalListViewData()
                                                                   : nullptr;
        // Both parts are needed: without the list the header's status is not updated either.
        if (header && list) {
            episodeUpdater.UpdateEpisodeSingleView(historyStatuses, *header->UnitStatus());
            episodeUpdater.UpdateEpisodeListView(historyStatuses, list);
        }
        break;
    }
    case ActivePageName::RECORD:
        radioUpdater.UpdateRadioListView(historyStatuses, OngoingList());
        break;
    case ActivePageName::SINGLE_LOCAL:
        if (header)
            localUpdater.UpdateLocalSingleView(historyStatuses, *header->UnitStatus());
        break;
    default:
        break;
    }
    if (auto* playback = corvaneViewModel.PlaybackController())
        playback->ManageMediaPlayerElements();
}

QCoro::Task<> StatusUpdaterViewModel::NewFileReaction(ControllerType controllerType, bool updateOngoing)
{
    if (ActivePage() != ActivePageName::RECORD)
        co_return;
    // Either object may be destroyed while an await below is suspended, so both are watched and
    // checked before they are used again.
    QPointer<StatusUpdaterViewModel> self(this);
    auto* record = corvaneViewModel.NavigationController()->RecordNavigation();
    if (!record)
        co_return;
    QPointer<RecordPageNavigation> page(record);
    // The ongoing list is reloaded before the finished files, and only when the event asks for it.
    if (updateOngoing)
        co_await record->UpdateOngoing();
    if (!self || !page)
        co_return;
    if (controllerType == ControllerType::RADIO)
        co_await record->UpdateRecordedStreams();
    else if (controllerType == ControllerType::EPISODE)
        co_await record->UpdateDownloadedEpisodes();
    // The view model may still exist but be deactivated, hence the second test. The active page is
    // read again, because the user may have moved on during the awaits.
    if (self && guard->target)
        UpdatePageContentFromHistoryList(ActivePage());
}

// Acts only for a radio event while the radio page is open. Nothing of this object is used after
// the await, so no pointer has to be watched.
QCoro::Task<> StatusUpdaterViewModel::RefreshNeededReaction(ControllerType controllerType)
{
    if (controllerType != ControllerType::RADIO || ActivePage() != ActivePageName::RADIO)
        co_return;
    if (auto* radio = corvaneViewModel.NavigationController()->RadioNavigation())
        co_await radio->RefreshPage();
}

// Runs once a second. It advances the track ages or the header on the active page, then the
// footer, which counts on whatever page is open.
void StatusUpdaterViewModel::dispatcherTimer_Tick()
{
    AssertUiThread();
    auto* states = States();
    switch (ActivePage()) {
    case ActivePageName::DASHBOARD:
        dashboardUpdater.CountTimeForDashboardListView(DashboardList());
        break;
    case ActivePageName::RADIO:
        radioUpdater.CountTimeForRadioListView(RadioList());
        break;
    case ActivePageName::RECORD:
        radioUpdater.CountTimeForRadioListView(OngoingList());
        break;
    case ActivePageName::SINGLE_RADIO:
        // For a station the remaining time holds the age of the track, so it counts up, and a
        // replace event sets it anew from the track's age.
        if (states && !states->HeaderUnit()->IsClear())
            states->HeaderUnit()->SetRemainingTime(states->HeaderUnit()->RemainingTime() + 1);
        break;
    default:
        break;
    }
    if (!states || states->FooterUnit()->IsClear())
        return;
    auto& footer = *states->FooterUnit();
    // A station's track goes on whether or not it is being listened to, so radio counts even while
    // paused; episodes and local files count only while playing.
    if (footer.UnitType() == Common::UnitType::RADIO || footer.UnitStatus()->IsPlayingInProgress())
        footer.SetRemainingTime(footer.RemainingTime() + 1);
    const bool timed = footer.UnitType() == Common::UnitType::EPISODE || footer.UnitType() == Common::UnitType::LOCAL;
    // An estimated time of -1 means that the length is not known yet. While the source gives no
    // duration the value stays -1 and the next tick asks again. The cast drops fractions, so 125.9
    // seconds become 125.
    if (footer.EstimatedTime() == -1 && timed && durationSource) {
        if (const auto duration = durationSource())
            footer.SetEstimatedTime(qint32(std::chrono::duration_cast<std::chrono::seconds>(*duration).count()));
    }
}

void StatusUpdaterViewModel::UpdateFromReplaceItem(ActivePageName activePage, const ReplaceEvents& itemsForReplace)
{
    AssertUiThread();
    switch (activePage) {
    case ActivePageName::DASHBOARD:
        CheckListViewForItemReplacing(DashboardList(), itemsForReplace);
        break;
    case ActivePageName::RADIO:
        CheckListViewForItemReplacing(RadioList(), itemsForReplace);
        break;
    case ActivePageName::RECORD:
        CheckListViewForItemReplacing(OngoingList(), itemsForReplace);
        break;
    default:
        break;
    }
    auto* states = States();
    if (!states)
        return;
    // The header is matched on the single station page only, while the footer and the playing unit
    // are matched on any page.
    if (activePage == ActivePageName::SINGLE_RADIO)
        CheckUnitForItemReplacing(*states->HeaderUnit(), itemsForReplace);
    CheckUnitForItemReplacing(*states->FooterUnit(), itemsForReplace);
    CheckPlaybackControllerForItemReplacing(itemsForReplace);
}

void StatusUpdaterViewModel::CheckListViewForItemReplacing(
    const std::shared_ptr<Types::Base::BroadcastListView>& listView, const ReplaceEvents& itemsForReplace)
{
    if (!listView || !listView->Data())
        return;
    for (const auto& item : *listView->Data()) {
        auto* radio = dynamic_cast<Types::Radio::BroadcastRadioListItem*>(item.get());
        if (!radio || !radio->stream)
            continue;
        // No break after a match: when several events name the same stream, the last one decides.
        for (const auto& event : itemsForReplace) {
            const auto replacement = event ? firstItemOf(*event) : nullptr;
            if (!replacement || replacement->stream->streamUID != radio->stream->streamUID)
                continue;
            // The track is replaced only when both sides have one. An event without a track leaves
            // the old one in place but still sets the favourite and pinned marks below.
            if (radio->currentlyPlaying && replacement->currentlyPlaying) {
                const auto& from = *replacement->currentlyPlaying;
                auto& to = *radio->currentlyPlaying;
                to.setTitle(from.Title());
                to.setArtist(from.Artist());
                to.setCoverURL(from.CoverURL());
                to.setAge(from.Age());
            }
            radio->setIsFavorite(replacement->isFavorite);
            radio->setIsPinned(replacement->isPinned);
        }
    }
}

// Gives the unit the values of the first event for its stream and tells whether there was one. A
// unit without an item uid is empty and matches nothing.
bool StatusUpdaterViewModel::CheckUnitForItemReplacing(Playback::ViewUnit& unit, const ReplaceEvents& itemsForReplace)
{
    if (unit.ItemUid().isEmpty())
        return false;
    for (const auto& event : itemsForReplace) {
        const auto replacement = event ? firstItemOf(*event) : nullptr;
        if (!replacement || replacement->stream->streamUID != unit.ItemUid())
            continue;
        if (const auto& playing = replacement->currentlyPlaying) {
            unit.SetImages(playing->CoverURL(), replacement->stream->logo);
            // The track's age goes in as the unit's time. With an age of 42, the next tick makes
            // it 43 if the unit is being counted.
            unit.SetRemainingTime(playing->Age());
            unit.SetUnitDetail3(playing->Artist() + QStringLiteral(" - ") + playing->Title());
        }
        unit.SetIsFavorite(replacement->isFavorite);
        unit.SetIsPinned(replacement->isPinned);
        return true;
    }
    return false;
}

void StatusUpdaterViewModel::CheckPlaybackControllerForItemReplacing(const ReplaceEvents& itemsForReplace)
{
    auto* playback = corvaneViewModel.PlaybackController();
    auto* states = States();
    if (!playback || !states)
        return;
    auto& unit = *states->PlayingUnit();
    // Without a match the backdrop stays too. The loop below uses the same test in the same order,
    // so it arrives at the very event the unit was updated from.
    if (!CheckUnitForItemReplacing(unit, itemsForReplace))
        return;
    // The backdrop follows the playing station's cover only when the event carried a track.
    for (const auto& event : itemsForReplace) {
        const auto replacement = event ? firstItemOf(*event) : nullptr;
        if (!replacement || replacement->stream->streamUID != unit.ItemUid())
            continue;
        if (replacement->currentlyPlaying && playback->Vellumbar())
            playback->Vellumbar()->SetCovers(replacement->currentlyPlaying->CoverURL(), replacement->stream->logo);
        break;
    }
}

} // namespace Corvane::ViewModel::StatusUpdating
