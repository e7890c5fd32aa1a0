/*
 * Fetches podcast lists and single podcasts and turns them into page state or a navigation target.
 * An operation that changes the page takes a number from NextRequest, awaits its answer, and drops
 * it if this object is gone or a newer number was taken; for a list, the header is then stored
 * before the page is laid out. latestPath links the operations: a home load clears it, an item
 * navigation sets it, and a size reload requests it again with another divider.
 */
#include "viewmodel/PodcastNavigationViewModel.h"

#include "platform/core/DiagnosticLog.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/BrowseGroupLayout.h"
#include "viewmodel/BrowseLinkResolver.h"
#include "viewmodel/BrowseListFilter.h"
#include "viewmodel/BrowsePageLayout.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/PlaybackUnitPresenter.h"

#include <QPointer>

namespace Corvane::ViewModel {

using Types::Podcast::Podcast::BroadcastPodcastListView;
using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView;

namespace {

bool isPodcast(const Types::Base::BroadcastBaseItem& item)
{
    return dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(&item) != nullptr;
}

BrowsePageLayout::Groups podcastGroups(const Types::Base::BroadcastListView& listView)
{
    return BrowseGroupLayout::Construct(listView, isPodcast);
}

// The episode page reads the podcast's id from the view's data.
std::shared_ptr<BroadcastPodcastSinglePodcastView> completePodcast(const Types::Base::BroadcastAnswer& answer)
{
    // The cast is unchecked: callers must have seen IsSingleViewPresent return true for this type,
    // or the pointer would be of the wrong type.
    auto podcast = std::static_pointer_cast<BroadcastPodcastSinglePodcastView>(answer.BroadcastSingleViewAnswer);
    if (podcast->IsDataPresent())
        return podcast;
    Platform::diagnosticLog(QStringLiteral("Podcast view without its data skipped"));
    return nullptr;
}

} // namespace

void PodcastNavigationViewModel::TakeListHeader(const Types::Base::BroadcastListView& listView)
{
    // PodcastItemNavigation resolves the next tapped link against this path, so a list put on the
    // page without this step would have its links resolved against the previous list's base.
    broadcastPageState->SetBasePodcastPath(listView.basePath);
    broadcastPageState->SetLatestBroadcastBreadcrumb(
        LatestBreadcrumbOf<BroadcastPodcastListView>(listView, QStringLiteral("Podcast")));
}

QCoro::Task<> PodcastNavigationViewModel::LoadPodcastPage()
{
    // The guard becomes null if this object is destroyed while the request is awaited; no member
    // may be touched after the await before it has been checked.
    const QPointer<PodcastNavigationViewModel> self(this);
    // Blocks PodcastSizeReloading until this load ends, so a resize in between can't take a newer
    // request number and get the home answer dropped.
    isLoaded = false;
    const int request = NextRequest();
    const int divider = sizeController.GetActualColumnNumber();
    // Empty means no item was opened since the home load; PodcastSizeReloading then falls back to
    // the home path.
    latestPath = QStringLiteral("");
    const Answer answer = co_await requestController.SendItemRequest(
        PageStateModel::PODCAST_CORE_PATH_SLASH, QStringLiteral("podcast"), QStringLiteral("podcast"),
        QStringLiteral("podcast"), divider);
    // Checked apart from the other conditions, because isLoaded below is set for an outdated or
    // unusable answer too, yet must not be written on a destroyed object.
    if (!self)
        co_return;
    if (IsCurrent(request) && answer && answer->IsListViewPresent<BroadcastPodcastListView>()) {
        const auto& listView = answer->BroadcastListViewAnswer;
        TakeListHeader(*listView);
        SetButtons(answer);
        ConstructPageDueLayout(listView);
    }
    isLoaded = true;
}

QCoro::Task<PodcastNavigationViewModel::Navigation> PodcastNavigationViewModel::SearchOnPodcastPage(QString query)
{
    const QPointer<PodcastNavigationViewModel> self(this);
    const int request = NextRequest();
    const Answer answer = co_await requestController.SendItemRequest(
        query, QStringLiteral("search"), QStringLiteral("podcast"), QStringLiteral("podcast"),
        SearchTileCountDivider());
    // The order matters: IsCurrent is a member call and may run only once self is known to be
    // alive, and the list test needs an answer that isn't null.
    if (!self || !IsCurrent(request) || !answer || !answer->IsListViewPresent<BroadcastPodcastListView>())
        co_return std::nullopt;
    const auto& listView = answer->BroadcastListViewAnswer;
    TakeListHeader(*listView);
    SetButtons(answer);
    ConstructPageDueLayout(listView);
    co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Podcast")};
}

QCoro::Task<> PodcastNavigationViewModel::PodcastSizeReloading(int tileCountDivider)
{
    const QPointer<PodcastNavigationViewModel> self(this);
    if (!isLoaded)
        co_return;
    if (latestPath.isEmpty())
        latestPath = PageStateModel::PODCAST_CORE_PATH;
    const int request = NextRequest();
    const Answer answer = co_await requestController.SendItemRequest(
        latestPath, QStringLiteral("podcast"), QStringLiteral("podcast"), QStringLiteral("podcast"), tileCountDivider);
    if (!self || !IsCurrent(request) || !answer || !answer->IsListViewPresent<BroadcastPodcastListView>())
        co_return;
    const auto& listView = answer->BroadcastListViewAnswer;
    TakeListHeader(*listView);
    ConstructPageDueLayout(listView);
}

QCoro::Task<PodcastNavigationViewModel::Answer> PodcastNavigationViewModel::GetPodcastItemFromUid(QString itemUid,
                                                                                                  QString resourceType)
{
    if (itemUid.isEmpty())
        co_return Answer{};
    // No request number is taken here, so a lookup by id neither makes a running page load
    // outdated nor is dropped because of one.
    auto parameters = std::make_shared<Types::Requests::CommonParameters>();
    parameters->RequestType = Common::RequestType::GET_PODCAST_VIEW;
    parameters->BroadcastType = Common::BroadcastType::PODCAST;
    parameters->Resource = resourceType;
    parameters->ItemUid = itemUid;
    co_return co_await SendCommon(std::move(parameters));
}

QCoro::Task<> PodcastNavigationViewModel::RefreshPodcastPage()
{
    const QPointer<PodcastNavigationViewModel> self(this);
    PageNavigationViewModel* pageNavigation = navigationController.PageNavigation();
    if (!pageNavigation)
        co_return;
    // Taken after the null check, so a refresh that can't be sent leaves a running request
    // current.
    const int request = NextRequest();
    const Answer answer = co_await pageNavigation->RefreshExecute(Common::BroadcastType::PODCAST,
                                                                  QStringLiteral("podcast"));
    if (!self || !IsCurrent(request) || !answer)
        co_return;
    if (answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>()) {
        const auto podcast = completePodcast(*answer);
        EpisodePageNavigation* episodes = navigationController.EpisodeNavigation();
        if (!podcast || !episodes)
            co_return;
        co_await episodes->LoadEpisodePage(podcast, QString());
        // The episode load was a second await, so this object and the request number have to be
        // tested again.
        if (!self || !IsCurrent(request))
            co_return;
        // The episode view model may have been replaced during the load.
        episodes = navigationController.EpisodeNavigation();
        if (!episodes)
            co_return;
        const auto& episode = episodes->EpisodePageState()->SingleEpisodeData();
        if (!episode || !episode->IsDataPresent()) {
            Platform::diagnosticLog(QStringLiteral("Episode view without its data skipped"));
            co_return;
        }
        if (PlaybackUnitPresenter* units = navigationController.PlaybackUnits())
            units->SetUnitData(episode, Common::UnitLocation::HEADER);
        UpdateStatuses();
    } else if (answer->IsListViewPresent<BroadcastPodcastListView>()) {
        const auto& listView = answer->BroadcastListViewAnswer;
        BrowseListFilter::KeepLinkedItems(*listView);
        TakeListHeader(*listView);
        ConstructPageDueLayout(listView);
        UpdateStatuses();
    }
}

QCoro::Task<PodcastNavigationViewModel::Navigation>
PodcastNavigationViewModel::PodcastItemNavigation(Item item, QString resourceType)
{
    const QPointer<PodcastNavigationViewModel> self(this);
    if (!item || item->navigationURL.isEmpty())
        co_return std::nullopt;
    // PODCAST_CORE_PATH has no leading slash, so links with and without one both match. For
    // example, broadcast/podcast/browse/HomeView/a?b=1 becomes
    // /broadcast/podcast/browse/HomeView/a?b=1, while a link that already starts with a slash
    // stays as it is. The slash is added to the item itself, so a second tap finds it there and
    // adds none.
    if (item->navigationURL.contains(PageStateModel::PODCAST_CORE_PATH)) {
        // A link into the tree is requested as it is, its own query included.
        if (!item->navigationURL.startsWith(u'/'))
            item->navigationURL.prepend(u'/');
        latestPath = item->navigationURL;
    } else {
        latestPath = BrowseLinkResolver::ResolvedPath(item->navigationURL, broadcastPageState->BasePodcastPath())
            + BrowseLinkResolver::QueryPart(item->navigationURL);
    }
    const int request = NextRequest();
    const int divider = sizeController.GetActualColumnNumber();
    const Answer answer = co_await requestController.SendItemRequest(latestPath, QStringLiteral("podcast"),
                                                                     QStringLiteral("podcast"), resourceType, divider);
    if (!self || !IsCurrent(request) || !answer)
        co_return std::nullopt;
    if (answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>()) {
        const auto podcast = completePodcast(*answer);
        if (!podcast)
            co_return std::nullopt;
        // The podcast goes into the episode page's state before the tuple is returned, so it is
        // there by the time the caller navigates. Without an episode view model the navigation
        // still goes on.
        if (EpisodePageNavigation* episodes = navigationController.EpisodeNavigation())
            episodes->EpisodePageState()->SetSinglePodcastData(podcast);
        SetButtons(answer);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Episode")};
    }
    if (!answer->IsListViewPresent<BroadcastPodcastListView>())
        co_return std::nullopt;
    const auto& listView = answer->BroadcastListViewAnswer;
    TakeListHeader(*listView);
    if (resourceType == QLatin1String("podcast"))
        SetButtons(answer);
    ConstructPageDueLayout(listView);
    co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Podcast")};
}

void PodcastNavigationViewModel::ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView)
{
    // The title is written into the shared list view, so the answer returned in a NavigationTuple
    // carries it too. A null list is passed on to the layout as it is.
    if (listView)
        listView->title = QStringLiteral("Podcasts");
    BrowsePageLayout::Construct(*broadcastPageState, listView, podcastGroups);
}

} // namespace Corvane::ViewModel
