/*
 * Shows one podcast with its episodes and drives the header player, the video area and downloads
 * for the selected episode. The navigation parameter supplies the podcast view, Load fetches the
 * episodes from it, and FillHeader copies the selected episode into the header unit that the
 * playback and download methods read. Layout runs separately: a size change is turned into states
 * by EpisodeLayout and applied to tiles, video and the episode flow. Work that outlives a
 * suspension holds a guarded pointer to the page, often with the arrival number, since the page
 * may be gone or showing another visit. Leaving undoes the registrations made by Load.
 */
#include "views/pages/EpisodePage.h"

#include "common/ActionLocker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/media/MediaPlayer.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodeNavigationViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/PodcastNavigationViewModel.h"
#include "viewmodel/message/MessageShower.h"
#include "viewmodel/modules/downloader/DownloaderControllerModule.h"
#include "viewmodel/modules/downloader/EpisodeDownloader.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/modules/size/SizeControllerModule.h"
#include "viewmodel/playback/EpisodePageUIElementsModel.h"
#include "viewmodel/playback/EpisodePlayback.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/ports/FrameHost.h"
#include "views/pages/LoadingPaneGuard.h"
#include "views/pages/VideoGridContainer.h"
#include "views/shell/ListSelectionAdapter.h"
#include "views/skin/Skin.h"

#include <QPointer>

namespace Corvane::Views {

using Common::ActivePageName;
using Common::ShadowDownloaderState;
using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;
using Types::Podcast::Podcast::BroadcastPodcastListView;
using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView;

namespace {

// Read from the settings on each call, because the debug page can switch the family while the
// program runs.
bool phone() { return Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE; }

} // namespace

EpisodePage::EpisodePage(QQuickItem* parent) : BrowsePageFrame(parent) {}

EpisodePage::~EpisodePage() = default;

// Decides what a press on the download button means. A finished, canceled or failed download can
// be started again, a paused one is canceled and not resumed, and during tagging the button does
// nothing.
EpisodePage::DownloadAction EpisodePage::DownloadActionFor(ShadowDownloaderState state)
{
    switch (state) {
    case ShadowDownloaderState::INACTIVE:
    case ShadowDownloaderState::CANCELED:
    case ShadowDownloaderState::FINISHED:
    case ShadowDownloaderState::ERROR: return DownloadAction::Start;
    case ShadowDownloaderState::DOWNLOADING:
    case ShadowDownloaderState::PAUSED: return DownloadAction::Cancel;
    case ShadowDownloaderState::TAGGING: break;
    }
    return DownloadAction::Nothing;
}

ViewModel::EpisodeNavigationViewModel* EpisodePage::EpisodeNavigation() const
{
    auto* vm = viewModel();
    if (!vm || !vm->NavigationController())
        return nullptr;
    // Null when the view model, the controller or the expected type is missing, so callers need a
    // single test.
    return dynamic_cast<ViewModel::EpisodeNavigationViewModel*>(vm->NavigationController()->EpisodeNavigation());
}

Platform::MediaPlayer* EpisodePage::CurrentPlayer() const
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    // Points at a player owned elsewhere. Callers fetch it for each gesture and do not keep it, so
    // they act on whichever player is current at that moment.
    return playback && playback->Player() ? &playback->Player()->CurrentPlayer() : nullptr;
}

ViewModel::Playback::EpisodePlayback* EpisodePage::EpisodeFlow() const
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    return playback ? playback->Episode() : nullptr;
}

QObject* EpisodePage::UiElements() const
{
    auto* flow = EpisodeFlow();
    return flow ? flow->EpisodePageUIElements() : nullptr;
}

void EpisodePage::setEpisodeViews(QObject* grid, QObject* list)
{
    // Stored for later: Load casts both to ListSelectionAdapter and passes them to the episode
    // flow. Setting them after that step has no effect until the next Load.
    gridSelection = grid;
    listSelection = list;
}

QCoro::Task<> EpisodePage::SetDualEpisodesStates()
{
    using FlowStates = ViewModel::Playback::EpisodePlayback::ContentStates;
    // Converts between two separate enums through their number, so both must keep the same
    // numbering. A change to one enum's values has to be made in the other as well.
    if (auto* flow = EpisodeFlow())
        co_await flow->SetDualEpisodesStates(static_cast<FlowStates>(static_cast<int>(contentState)));
}

// Starts the linking and returns at once. Failures are logged under the page's name if the page
// still exists.
void EpisodePage::LinkThePlayingEpisode()
{
    auto* flow = EpisodeFlow();
    if (!flow)
        return;
    QPointer<EpisodePage> self(this);
    // The page and the flow are passed as parameters, not captured. The closure is a temporary
    // that dies at the end of this statement, while parameters are copied into the coroutine's
    // frame and survive its suspensions.
    Platform::fireAndForget(
        [](QPointer<EpisodePage> page, ViewModel::Playback::EpisodePlayback* episodes) -> QCoro::Task<> {
            try {
                co_await episodes->LinkSelectedItem();
            } catch (...) {
                if (page)
                    page->LogCatch(QStringLiteral("LinkSelectedItem"), std::current_exception());
            }
        }(self, flow),
        QStringLiteral("EpisodePage : LinkSelectedItem"));
}

void EpisodePage::playedEpisodeArea_Tapped() { LinkThePlayingEpisode(); }

// Arrival

ViewModel::CorvaneViewModel* EpisodePage::ViewModelOf(const QVariant& parameter)
{
    // Picks the podcast view out of the parameter as a side effect, before the base class resolves
    // the view model. A parameter without such a view leaves the podcast and the play request from
    // before untouched.
    if (parameter.canConvert<ViewModel::NavigationTuple>()) {
        const auto tuple = parameter.value<ViewModel::NavigationTuple>();
        // Only the podcast view itself: a kind derived from it is not this page's.
        if (tuple.answer && tuple.answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>()) {
            // The static cast relies on the type test just above it.
            singlePodcastView
                = std::static_pointer_cast<BroadcastPodcastSinglePodcastView>(tuple.answer->BroadcastSingleViewAnswer);
            // Compared anew for each podcast view, so arriving with another page kind clears an
            // earlier request to play.
            immediatelyStartToPlay = tuple.pageKind == IMMEDIATELY_START_TO_PLAY;
        }
    }
    return BrowsePageFrame::ViewModelOf(parameter);
}

void EpisodePage::Arrived()
{
    auto* vm = viewModel();
    vm->ActivePage()->SetActivePage(ActivePageName::EPISODE);
    if (!vm->PaneShell()->PodcastItem()->IsItemActive()) {
        // Clearing the tabs has to precede the activation, or it could switch off the tab just
        // chosen.
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->PodcastItem()->SetIsItemActive(true);
    }
    if (auto* episodes = EpisodeNavigation()) {
        episodes->NullableSource();
        // The exchange returns the old flag and sets it in one step, so repeated arrivals do not
        // add further connections and a change is announced once.
        if (!std::exchange(stateFollowed, true)) {
            auto* state = episodes->EpisodePageState();
            connect(state, &ViewModel::EpisodePageStateModel::singlePodcastDataChanged, this,
                    &EpisodePage::textsChanged);
            connect(state, &ViewModel::EpisodePageStateModel::singleEpisodeDataChanged, this,
                    &EpisodePage::textsChanged);
        }
    }
    vm->SearchQuery()->ClearPodcastSearchQuery();
    const Skin& skin = Skin::forObject(this);
    // One reading serves both tile measures, so width and height come from the same device family.
    const bool onPhone = phone();
    defaultEpisodeTileWidth = skin.size(onPhone ? QStringLiteral("Double_EpisodeTile_Phone_WidthPlusMargin")
                                                : QStringLiteral("Double_Tile_Episode_Desktop_WidthPlusMargin"));
    defaultEpisodeTileHeight = skin.size(onPhone ? QStringLiteral("Double_EpisodeTile_Phone_HeightPlusMargin")
                                                 : QStringLiteral("Double_Tile_Episode_Desktop_HeightPlusMargin"));
    const Thickness padding = skin.thickness(QStringLiteral("Thickness_TabView_MainPanel_Padding"));
    // Kept for the layout pass, which subtracts the left and right parts from the width of phone
    // tiles.
    pagePadding = QMarginsF(padding.left, padding.top, padding.right, padding.bottom);
    // Gives the tiles the skin's size right away; the layout pass replaces the width later with
    // one that fits the page.
    SetEpisodeTileSize(static_cast<int>(defaultEpisodeTileWidth), static_cast<int>(defaultEpisodeTileHeight));
}

// Load

QCoro::Task<> EpisodePage::Load()
{
    // Every suspension below is followed by a test of this pointer and of the arrival number.
    // Without it, an answer for an earlier visit would overwrite the header and the layout of the
    // current one.
    QPointer<EpisodePage> self(this);
    const unsigned arrival = Arrival();
    auto* vm = viewModel();
    if (!vm)
        co_return;
    // Down however the load ends: a failed request must not leave the window blocked.
    const LoadingPaneGuard pane(vm->MessageShowing());
    try {
        vm->ActivePage()->SetActivePage(ActivePageName::EPISODE);
        // From here until Leaving the size controller knows this page, and the video box gets the
        // page's container before playback can be started below.
        vm->SizeController()->SetPage(this);
        if (auto* playback = vm->PlaybackController(); playback && playback->VideoBox())
            playback->VideoBox()->SetEpisoderVideoGridContainer(VideoContainer());
        // Without a podcast view the fetch is skipped, but the header status, the flow and the
        // layout are still set up.
        if (auto* episodes = EpisodeNavigation(); episodes && singlePodcastView) {
            co_await episodes->LoadEpisodePage(singlePodcastView, QString());
            if (!self || !StillShown(arrival))
                co_return;
            // Has to wait for the load, since it reads the selected episode that the load puts
            // into the page state.
            FillHeader();
        }
        FollowHeaderStatus(true);
        if (auto* flow = EpisodeFlow()) {
            // The cast gives null for a view that was not set or is of another type. The elements
            // go to the flow before LinkSelectedItem and the state change are awaited.
            flow->EpisodePageUIElements()->SetUiElements(qobject_cast<ListSelectionAdapter*>(gridSelection.data()),
                                                         qobject_cast<ListSelectionAdapter*>(listSelection.data()));
            Q_EMIT uiElementsChanged();
            co_await flow->LinkSelectedItem();
            if (!self || !StillShown(arrival))
                co_return;
            // Follows the linking and passes on the content state known so far; the layout pass at
            // the end computes it afresh from the page's size.
            co_await SetDualEpisodesStates();
            if (!self || !StillShown(arrival))
                co_return;
        }
        // Consumed here: a later reload of the list must not press play again and stop it.
        if (std::exchange(immediatelyStartToPlay, false)) {
            // Placed before play is pressed, so that a video already has its surface when playback
            // begins. It depends on FillHeader having set the header's media type.
            PlaceVideoForTheHeader();
            if (auto* playback = vm->PlaybackController())
                co_await playback->HeaderPlayPauseButtonClick();
            if (!self || !StillShown(arrival))
                co_return;
            // Linked a second time because pressing play may have changed which episode is
            // playing.
            if (auto* flow = EpisodeFlow())
                co_await flow->LinkSelectedItem();
            if (!self || !StillShown(arrival))
                co_return;
        }
        // Done last, with the elements in place; geometry changes repeat it later.
        ActivateContentTriggersAfterSizeChanged();
    } catch (...) {
        // Nothing can be logged or laid out through a destroyed page, so the handler ends here.
        if (!self)
            co_return;
        LogCatch(QStringLiteral("episodePage_Loaded"), std::current_exception());
        // Releases the lock in case the failed step had taken it, so that later actions are not
        // refused.
        Common::ActionLocker::Instance().UnlockActions();
        // The failure skipped the regular layout pass, so it is made up for here and the page
        // still gets its states and sizes.
        ActivateContentTriggersAfterSizeChanged();
    }
}

// Reverses what Load set up: the status subscription, the size controller's page, the video
// container and the flow's selection adapters.
void EpisodePage::Leaving()
{
    FollowHeaderStatus(false);
    if (auto* vm = viewModel()) {
        vm->SizeController()->SetPage(nullptr);
        if (auto* playback = vm->PlaybackController(); playback && playback->VideoBox()) {
            // Full window mode ends while the video box still has this page's container; only then
            // is the container taken away.
            playback->VideoBox()->SwitchTheFullWindowForEpisode(false);
            playback->VideoBox()->SetEpisoderVideoGridContainer(nullptr);
        }
        // The flow may outlive this visit, so it must not keep pointers to the page's views.
        if (auto* flow = EpisodeFlow())
            flow->EpisodePageUIElements()->SetUiElements(nullptr, nullptr);
    }
    // The one video item is free for the footer's area.
    if (auto* container = VideoContainer())
        container->RemoveSurface();
}

VideoGridContainer* EpisodePage::VideoContainer() const
{
    // Searched by type and object name on each call; null when the page has no such item.
    return findChild<VideoGridContainer*>(QStringLiteral("videoContainer"));
}

void EpisodePage::PlaceVideoForTheHeader()
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    auto* container = VideoContainer();
    // Audio leaves the surface where it is. The media type is that of the header unit, so the
    // header has to be filled with the right episode before this is called.
    if (container && playback && playback->States()
        && playback->States()->HeaderUnit()->MediaContentType() == Common::MediaType::VIDEO)
        container->PlaceSurface();
}

// Publishes the selected episode to the header unit. Call it after the load or the single episode
// request has finished, because it reads their result from the page state.
void EpisodePage::FillHeader()
{
    auto* vm = viewModel();
    auto* episodes = EpisodeNavigation();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    if (!episodes || !playback)
        return;
    // The header data is set first, since the footer update and the download signal after it
    // concern the newly selected episode.
    playback->SetUnitData(episodes->EpisodePageState()->SingleEpisodeData(), Common::UnitLocation::HEADER);
    playback->ShowHideFooter();
    if (auto* status = vm->NavigationController()->StatusUpdater())
        status->UpdatePageContentFromHistoryList(ActivePageName::EPISODE);
    // The header now stands for another episode, so the download text and index have to be read
    // again.
    Q_EMIT downloadStateChanged();
}

void EpisodePage::FollowHeaderStatus(bool follow)
{
    // Dropping the old subscription first makes repeated calls harmless: following twice still
    // gives one notification for a change.
    headerStatusSubscription = {};
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    // Also the way to stop following: the subscription is already gone at this point.
    if (!follow || !playback || !playback->States())
        return;
    const auto& status = playback->States()->HeaderUnit()->UnitStatus();
    QPointer<EpisodePage> self(this);
    // The changed property's name is ignored, so any change of the status makes the page announce
    // its download state. The guarded pointer covers a notification that comes after the page is
    // destroyed.
    headerStatusSubscription = status->PropertyChanged.subscribe([self](const QString&) {
        if (self)
            Q_EMIT self->downloadStateChanged();
    });
    // Announces the present state once, as it may have changed while nobody was subscribed.
    Q_EMIT downloadStateChanged();
}

// Texts

std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastPodcast> EpisodePage::ShownPodcast() const
{
    auto* episodes = EpisodeNavigation();
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the method returns.
    const auto& view = episodes ? episodes->EpisodePageState()->SinglePodcastData() : nullptr;
    // A missing view and a view without data both give null, which the text getters turn into
    // empty values.
    return view && view->data ? view->data->podcast : nullptr;
}

std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisode> EpisodePage::SelectedEpisode() const
{
    auto* episodes = EpisodeNavigation();
    // Follows the same pattern as ShownPodcast, but for the single episode that was loaded or
    // picked last.
    const auto& view = episodes ? episodes->EpisodePageState()->SingleEpisodeData() : nullptr;
    return view && view->data ? view->data->episode : nullptr;
}

namespace {

// The field of a view's part, or its empty value without the part.
template <typename Part, typename Value> Value fieldOf(const std::shared_ptr<Part>& part, Value Part::*field)
{
    // Value() is an empty string for text and 0 for a number, so EpisodesCount gives 0 while no
    // podcast is present.
    return part ? part.get()->*field : Value();
}

} // namespace

QString EpisodePage::PodcastName() const
{
    // Read from the page state on each call without a copy in the page. Arrived forwards changes
    // of that state to textsChanged, so that readers know when to ask again.
    return fieldOf(ShownPodcast(), &Types::Podcast::Podcast::BroadcastPodcastPodcast::podcastName);
}

QString EpisodePage::PodcastAuthor() const
{
    return fieldOf(ShownPodcast(), &Types::Podcast::Podcast::BroadcastPodcastPodcast::author);
}

QString EpisodePage::PodcastDescription() const
{
    return fieldOf(ShownPodcast(), &Types::Podcast::Podcast::BroadcastPodcastPodcast::podcastDescription);
}

int EpisodePage::EpisodesCount() const
{
    // Takes the count stated in the podcast's own record, not the number of episodes in the list.
    return fieldOf(ShownPodcast(), &Types::Podcast::Podcast::BroadcastPodcastPodcast::episodeCount);
}

QString EpisodePage::SelectedEpisodeName() const
{
    // Describes the selected episode, which need not be the one that is playing.
    return fieldOf(SelectedEpisode(), &Types::Podcast::Episode::BroadcastPodcastEpisode::episodeName);
}

QString EpisodePage::SelectedEpisodePubDate() const
{
    return fieldOf(SelectedEpisode(), &Types::Podcast::Episode::BroadcastPodcastEpisode::displayPubDate);
}

QString EpisodePage::SelectedEpisodeDescription() const
{
    return fieldOf(SelectedEpisode(), &Types::Podcast::Episode::BroadcastPodcastEpisode::episodeDescription);
}

// Layout

void EpisodePage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    BrowsePageFrame::geometryChange(newGeometry, oldGeometry);
    // A mere move of the page changes no layout, and without a view model there is no flow to
    // inform, so both are skipped.
    if (newGeometry.size() != oldGeometry.size() && viewModel())
        ActivateContentTriggersAfterSizeChanged();
}

// Derives the states from the current size and applies them to everything that depends on them.
// For example, a desktop page of 1000 by 700 gets two columns and State75, hence a video of 548 by
// 192; a phone page of 400 by 700 gets one column, State75 and a video of 400 by 224.
void EpisodePage::ActivateContentTriggersAfterSizeChanged()
{
    const bool onPhone = phone();
    // A negative height gives no states, and the previous ones stay in force for the steps below.
    if (const auto states = EpisodeLayout::GetPageContentStates(width(), height(), onPhone)) {
        columnState = states->column;
        contentState = states->content;
    }
    GoToState(COLUMN_STATES_GROUP, EpisodeLayout::ColumnStateName(columnState));
    // State0 has no visual state, so its empty name must not be passed on.
    if (const QString name = EpisodeLayout::ContentStateName(contentState); !name.isEmpty())
        GoToState(CONTENT_STATES_GROUP, name);
    // Phones get a width computed from the page, desktops the skin's width; the height is the
    // skin's in both cases.
    SetEpisodeTileSize(
        EpisodeLayout::EpisodeTileWidth(width(), height(), pagePadding, onPhone, defaultEpisodeTileWidth),
        static_cast<int>(defaultEpisodeTileHeight));
    SetVideoElementSize(EpisodeLayout::VideoElementSize(width(), {columnState, contentState}));
    // A page that is not shown must not change the flow's states, since another page may be using
    // it by then. The task is started without waiting, so the layout itself stays synchronous.
    if (EpisodeFlow() && IsShown())
        Platform::fireAndForget(SetDualEpisodesStates(), QStringLiteral("EpisodePage : SetDualEpisodesStates"));
}

void EpisodePage::SetVideoElementSize(QSize size)
{
    // Both fields are written before either signal, so a handler of the first signal already sees
    // a matching pair.
    videoElementWidth = size.width();
    videoElementHeight = size.height();
    Q_EMIT VideoElementWidthChanged();
    Q_EMIT VideoElementHeightChanged();
}

void EpisodePage::SetEpisodeTileSize(int width, int height)
{
    // As with the video size, the pair is complete before the first signal goes out.
    episodeTileWidth = width;
    episodeTileHeight = height;
    Q_EMIT EpisodeTileWidthChanged();
    Q_EMIT EpisodeTileHeightChanged();
}

// Gestures

QCoro::Task<> EpisodePage::OpenItem(Item item)
{
    // Selecting an episode fetches its details and fills the header without starting playback.
    // Errors pass to the caller, as there is no handler here.
    QPointer<EpisodePage> self(this);
    const unsigned arrival = Arrival();
    auto* episodes = EpisodeNavigation();
    if (!episodes || !item)
        co_return;
    co_await episodes->GetEpisodeSingleView(item->navigationURL);
    if (!self || !StillShown(arrival))
        co_return;
    // The header is filled before the dual states are set, so the flow works with the episode just
    // selected.
    FillHeader();
    co_await SetDualEpisodesStates();
}

void EpisodePage::PlayItem(const Item& item)
{
    // Rejects null and items of other types, so PlayAfterDetail can use the item without testing
    // it.
    if (!std::dynamic_pointer_cast<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(item))
        return;
    // The arrival number is taken at the tap and handed over, which ties the whole task to the
    // visit in which the tap happened.
    Platform::fireAndForget(PlayAfterDetail(item, Arrival()), QStringLiteral("EpisodePage : itemsView_DoubleTapped"));
}

// Takes the item by value, so the coroutine's frame shares its ownership while the request is
// pending.
QCoro::Task<> EpisodePage::PlayAfterDetail(Item item, unsigned arrival)
{
    QPointer<EpisodePage> self(this);
    try {
        auto* vm = viewModel();
        auto* episodes = EpisodeNavigation();
        auto* command = vm ? vm->CommandsController()->PlaybackEpisodeItemCommand() : nullptr;
        const QVariant parameter = QVariant::fromValue(item);
        // Asked before the request, so an item that cannot be played costs no server call and
        // leaves the header as it is.
        if (!episodes || !command || !command->CanExecute(parameter))
            co_return;
        co_await episodes->GetEpisodeSingleView(item->navigationURL);
        if (!self || !StillShown(arrival))
            co_return;
        // The order matters: the header must hold the tapped episode before its media type decides
        // on the surface, and the surface should be in place before the command starts playback.
        FillHeader();
        PlaceVideoForTheHeader();
        command->Execute(parameter);
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("itemsView_DoubleTapped"), std::current_exception());
    }
}

// Toolbar

QCoro::Task<> EpisodePage::Search(QString query)
{
    // Searches through the podcast page's view model and moves to that page with the result. An
    // answer without a podcast list keeps the user here.
    QPointer<EpisodePage> self(this);
    const unsigned arrival = Arrival();
    auto* vm = viewModel();
    auto* podcast
        = dynamic_cast<ViewModel::PodcastNavigationViewModel*>(vm->NavigationController()->PodcastNavigation());
    if (!podcast)
        co_return;
    const auto tuple = co_await podcast->SearchOnPodcastPage(std::move(query));
    if (!self || !StillShown(arrival) || !tuple || !tuple->answer
        || !tuple->answer->IsListViewPresent<BroadcastPodcastListView>())
        co_return;
    // Only a hand-over marks the podcast page's first text change as already searched.
    vm->SearchQuery()->SetIsMoovingFromSingle(true);
    NavigateFrame(QStringLiteral("PodcastPage"), QVariant::fromValue(*tuple));
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> EpisodePage::HomeView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->PodcastHomeButtonExecute(QString());
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> EpisodePage::BackView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->PodcastBackButtonExecute(QString());
}

QString EpisodePage::SinglePageFor(const ViewModel::NavigationTuple& tuple) const
{
    // Names the podcast page for a podcast list; for any other answer the name is empty.
    return tuple.answer && tuple.answer->IsListViewPresent<BroadcastPodcastListView>() ? QStringLiteral("PodcastPage")
                                                                                        : QString();
}

void EpisodePage::AppBarToggleButton_Click(QObject* toggle)
{
    // Remembered because the base class may change the style in the next call. The episodes are
    // fetched again if the style really differs and there is a podcast to load.
    const QString before = Common::ApplicationSettings::LayoutStyle();
    BrowsePageFrame::AppBarToggleButton_Click(toggle);
    if (Common::ApplicationSettings::LayoutStyle() != before && singlePodcastView)
        Platform::fireAndForget(ReloadEpisodes(Arrival()), QStringLiteral("EpisodePage : AppBarToggleButton_Click"));
}

// Repeats the load and the header update but not the rest of Load, so it does not press play or
// link the views again.
QCoro::Task<> EpisodePage::ReloadEpisodes(unsigned arrival)
{
    QPointer<EpisodePage> self(this);
    try {
        if (auto* episodes = EpisodeNavigation())
            co_await episodes->LoadEpisodePage(singlePodcastView, QString());
        // Tested after the request, since the user may have left while it was running.
        if (self && StillShown(arrival))
            FillHeader();
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("AppBarToggleButton_Click"), std::current_exception());
    }
}

void EpisodePage::favButton_Click()
{
    auto* vm = viewModel();
    auto* episodes = EpisodeNavigation();
    // The coroutine below dereferences the frame, so a missing one has to be ruled out here.
    if (!vm || !episodes || !vm->FrameNavigator()->Frame())
        return;
    const auto& podcast = episodes->EpisodePageState()->SinglePodcastData();
    if (!podcast || !podcast->data)
        return;
    QPointer<EpisodePage> self(this);
    // The favorite flag and the item id are copied at the click, so the request keeps its target
    // even if the page state moves on to another podcast meanwhile.
    Platform::fireAndForget(
        [](QPointer<EpisodePage> page, ViewModel::PageNavigationViewModel* navigation,
           ViewModel::Ports::FrameHost* host, int isFavorite, int itemId) -> QCoro::Task<> {
            try {
                co_await navigation->FavorUnfavorExecute(*host, isFavorite, itemId, true);
            } catch (...) {
                if (page)
                    page->LogCatch(QStringLiteral("favButton_Click"), std::current_exception());
            }
        }(self, vm->NavigationController()->PageNavigation(), vm->FrameNavigator()->Frame(),
                                         podcast->data->IsFavorite(), podcast->data->itemID),
        QStringLiteral("EpisodePage : favButton_Click"));
}

// Player area

void EpisodePage::positionSlider_PressedChanged(bool pressed)
{
    // Compared with the state after the press so that the signal goes out on a real change, not on
    // every press event.
    const bool before = sliderDrag.IsManipulationStarted();
    sliderDrag.Pressed(CurrentPlayer(), pressed);
    if (before != sliderDrag.IsManipulationStarted())
        Q_EMIT isManipulationStartedChanged();
}

// The player is looked up for every movement and may be null, as for the other slider events.
void EpisodePage::positionSlider_Moved(double seconds) { sliderDrag.Moved(CurrentPlayer(), seconds); }

void EpisodePage::positionSlider_Tapped(double seconds) { sliderDrag.Tapped(CurrentPlayer(), seconds); }

void EpisodePage::playPauseButton_Click()
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    if (!playback)
        return;
    // Done before the toggle, so that a video which starts now already has its surface.
    PlaceVideoForTheHeader();
    QPointer<EpisodePage> self(this);
    Platform::fireAndForget(
        [](QPointer<EpisodePage> page, ViewModel::Modules::Playback::PlaybackControllerModule* module)
            -> QCoro::Task<> {
            try {
                co_await module->HeaderPlayPauseButtonClick();
                // The playing episode may be different after the press, so the selection is linked
                // again, provided the page still exists.
                if (page)
                    page->LinkThePlayingEpisode();
            } catch (...) {
                if (page)
                    page->LogCatch(QStringLiteral("playPauseButton_Click"), std::current_exception());
            }
        }(self, playback),
        QStringLiteral("EpisodePage : playPauseButton_Click"));
}

// Serves both directions. Once the module has moved to the neighboring episode, the list's
// selection is linked to what is playing now.
void EpisodePage::NextPrevious(bool next)
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    if (!playback)
        return;
    QPointer<EpisodePage> self(this);
    Platform::fireAndForget(
        [](QPointer<EpisodePage> page, ViewModel::Modules::Playback::PlaybackControllerModule* module,
           bool forward) -> QCoro::Task<> {
            try {
                co_await module->NavigateNextPreviouse(forward ? Common::RequestType::NAVIGATE_NEXT
                                                               : Common::RequestType::NAVIGATE_PREVIOUS,
                                                       QStringLiteral("episode"), false, true, true);
                if (page)
                    page->LinkThePlayingEpisode();
            } catch (...) {
                // The direction chooses the logged name, so the log tells the two buttons apart.
                if (page)
                    page->LogCatch(forward ? QStringLiteral("nextButton_Click") : QStringLiteral("previousButton_Click"),
                                   std::current_exception());
            }
        }(self, playback, next),
        QStringLiteral("EpisodePage : next or previous"));
}

void EpisodePage::fullWindow_Click()
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    // The video box does the switching; Leaving calls the same method with false, so the mode does
    // not outlast the page.
    if (playback && playback->VideoBox())
        playback->VideoBox()->SwitchTheFullWindowForEpisode(true);
}

void EpisodePage::fullWindowBack_Click()
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    if (playback && playback->VideoBox())
        playback->VideoBox()->SwitchTheFullWindowForEpisode(false);
}

void EpisodePage::fullWindowPlayPause_Click()
{
    auto* player = CurrentPlayer();
    if (!player)
        return;
    using State = Platform::MediaPlayer::State;
    // Works on the player directly and not through the header's play command. Paused resumes, None
    // is ignored because there is nothing to pause, and every other state is paused.
    if (player->state() == State::Paused)
        player->play();
    else if (player->state() != State::None)
        player->pause();
}

QString EpisodePage::DownloadStateTextFor(ShadowDownloaderState state)
{
    switch (state) {
    case ShadowDownloaderState::DOWNLOADING: return tr("Downloading");
    case ShadowDownloaderState::PAUSED: return tr("Download paused");
    case ShadowDownloaderState::CANCELED: return tr("Download canceled");
    case ShadowDownloaderState::FINISHED: return tr("Downloaded");
    case ShadowDownloaderState::ERROR: return tr("Download failed");
    case ShadowDownloaderState::TAGGING: return tr("Tagging");
    // An inactive download has no text, and a number that matches no enumerator gives an empty one
    // too.
    case ShadowDownloaderState::INACTIVE: break;
    }
    return {};
}

// The episode's controller hands its download state to the header unit as an index only (its
// state text stays the one it started with), so the text is the index's.
QString EpisodePage::DownloadStateText() const
{
    return DownloadStateTextFor(static_cast<ShadowDownloaderState>(DownloadStateIndex()));
}

int EpisodePage::DownloadStateIndex() const
{
    auto* vm = viewModel();
    auto* playback = vm ? vm->PlaybackController() : nullptr;
    // Without playback states the download counts as inactive, so the text is empty and the
    // button's action would be a start.
    if (!playback || !playback->States())
        return static_cast<int>(ShadowDownloaderState::INACTIVE);
    return static_cast<int>(playback->States()->HeaderUnit()->UnitStatus()->DownloaderStateIndex());
}

void EpisodePage::downloadButton_Click()
{
    auto* episodes = EpisodeNavigation();
    if (!episodes)
        return;
    // Without a selected episode there is nothing to download.
    const auto selected = SelectedEpisode();
    const QString uid = selected ? selected->episodeUID : QString();
    // An episode without an id is treated like no selection, because the downloader is addressed
    // by that id.
    if (uid.isEmpty())
        return;
    // The state at the moment of the click decides between start and cancel; a later change does
    // not alter the task already begun.
    const auto action = DownloadActionFor(static_cast<ShadowDownloaderState>(DownloadStateIndex()));
    if (action == DownloadAction::Nothing)
        return;
    Platform::fireAndForget(DownloadOrCancel(uid, action), QStringLiteral("EpisodePage : downloadButton_Click"));
}

// Performs the chosen action and reports a failure in a dialog. The arrival number is not checked,
// so the message also appears when the page was left but still exists.
QCoro::Task<> EpisodePage::DownloadOrCancel(QString episodeUid, DownloadAction action)
{
    QPointer<EpisodePage> self(this);
    auto* vm = viewModel();
    auto* downloader = vm && vm->DownloaderController() ? vm->DownloaderController()->EpisodeDownloader() : nullptr;
    if (!downloader)
        co_return;
    // Carried out of the handler because C++ does not allow co_await inside a catch block, and
    // showing the dialog has to be awaited.
    std::exception_ptr failure;
    try {
        if (action == DownloadAction::Start)
            co_await downloader->StartDownloadEpisode(episodeUid);
        else
            co_await downloader->CancelDownloadEpisode(episodeUid);
    } catch (...) {
        failure = std::current_exception();
    }
    // Ends here on success, and also when the page was destroyed meanwhile; in that case the
    // failure is neither logged nor shown.
    if (!failure || !self)
        co_return;
    ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(
        QStringLiteral("downloadButton_Click: EXCEPTION : ") + Platform::exceptionText(failure), QString()));
    // The dialog can fail as well, and that second failure is logged instead of leaving the task
    // as an exception.
    try {
        co_await ViewModel::Message::MessageShower::ShowMessageDialog(DOWNLOAD_ERROR_TITLE, DOWNLOAD_ERROR_TEXT,
                                                                      QStringLiteral("Ok"));
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("downloadButton_Click"), std::current_exception());
    }
}

} // namespace Corvane::Views
