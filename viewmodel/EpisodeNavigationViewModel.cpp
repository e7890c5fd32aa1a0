/*
 * Loads a podcast's episode list and one episode's detail into the page state and works out the
 * playing episode's position in the list. A page load stores the podcast, awaits the list, sets
 * the position and then asks for the detail; the search reads the stored list, so the list must
 * come first. List and detail requests draw numbers from separate sequences, and loads by link
 * share the detail one with steps to the next or previous episode. Before an answer is written to
 * the page state, the coroutine checks that the object still exists and the number is current.
 */
#include "viewmodel/EpisodeNavigationViewModel.h"

#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "viewmodel/BrowseGroupLayout.h"
#include "viewmodel/BrowseLinkResolver.h"
#include "viewmodel/BrowsePageLayout.h"
#include "viewmodel/CorvaneViewModel.h"

#include <QPointer>

#include <algorithm>

namespace Corvane::ViewModel {

using Types::Podcast::Episode::BroadcastEpisodeListView;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem;
using Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView;

namespace {

// Gives null for a null item, an item of another type and an episode item without its episode, so
// callers may read `episode->episode` at once. The returned pointer does not own the item.
const BroadcastPodcastEpisodeDetailListItem* episodeItem(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item)
{
    const auto* episode = dynamic_cast<const BroadcastPodcastEpisodeDetailListItem*>(item.get());
    return episode && episode->episode ? episode : nullptr;
}

} // namespace

EpisodeNavigationViewModel::EpisodeNavigationViewModel(CorvaneViewModel& viewModel)
    : sessionController(*viewModel.SessionController()), requestController(*viewModel.RequestController()),
      navigationController(*viewModel.NavigationController()),
      episodePageStateModel(std::make_unique<EpisodePageStateModel>())
{
}

EpisodeNavigationViewModel::~EpisodeNavigationViewModel() = default;

void EpisodeNavigationViewModel::deactivate()
{
    listRequests.Stop();
    detailRequests.Stop();
}

QCoro::Task<> EpisodeNavigationViewModel::LoadEpisodePage(PodcastView singlePodcastView, QString)
{
    const QPointer<EpisodeNavigationViewModel> self(this);
    episodePageStateModel->SetSinglePodcastData(singlePodcastView);
    // If a link in this chain is null, the id stays empty, GetEpisodeListView answers false
    // without a request, and the load ends there.
    const bool withPodcast = singlePodcastView && singlePodcastView->data && singlePodcastView->data->podcast;
    const QString podcastUid = withPodcast ? singlePodcastView->data->podcast->podcastUID : QString();
    if (!co_await GetEpisodeListView(podcastUid) || !self)
        co_return;
    const QString uid = FindPlayingUid();
    episodePageStateModel->SetPlayingEpisodeIndex(FindPlayingIndexByUid(uid));
    co_await GetEpisodeSingleView(BASE_SINGLE_VIEW_PATH + uid);
}

QCoro::Task<bool> EpisodeNavigationViewModel::GetEpisodeListView(QString podcastUid)
{
    const QPointer<EpisodeNavigationViewModel> self(this);
    if (podcastUid.isEmpty())
        co_return false;
    // Drawn after the empty test, so a call without an id does not make a pending list request
    // outdated.
    const int request = listRequests.Next();
    const Answer answer = co_await requestController.SendItemRequest(
        podcastUid, QStringLiteral("episode_list_view"), QStringLiteral("podcast"), QStringLiteral("episode"), -1);
    if (!self || !listRequests.IsCurrent(request) || !answer || !answer->IsListViewPresent<BroadcastEpisodeListView>())
        co_return false;
    ConstructPageDueLayout(answer->BroadcastListViewAnswer);
    co_return true;
}

QCoro::Task<> EpisodeNavigationViewModel::GetEpisodeSingleView(QString episodeUrl)
{
    const QPointer<EpisodeNavigationViewModel> self(this);
    if (episodeUrl.isEmpty())
        co_return;
    const auto& list = episodePageStateModel->InternalListViewData();
    // Stored before the request goes out, so LatestPath() names the last link asked for even if
    // its answer is dropped. While no list is stored, the base path is empty.
    latestPath = BrowseLinkResolver::ResolvedPath(episodeUrl, list ? list->basePath : QString());
    const int request = detailRequests.Next();
    const Answer answer = co_await requestController.SendItemRequest(
        latestPath, QStringLiteral("episode_single_view"), QStringLiteral("podcast"), QStringLiteral("episode"), -1);
    if (!self || !detailRequests.IsCurrent(request) || !answer
        || !answer->IsSingleViewPresent<BroadcastPodcastSingleEpisodeView>())
        co_return;
    episodePageStateModel->SetSingleEpisodeData(
        std::static_pointer_cast<BroadcastPodcastSingleEpisodeView>(answer->BroadcastSingleViewAnswer));
}

// No member is used after the wait and the page state is not written, so this needs neither a
// QPointer nor a number, and it doesn't displace a pending detail.
QCoro::Task<EpisodeNavigationViewModel::Answer> EpisodeNavigationViewModel::GetEpisodeItemFromUid(QString itemUid,
                                                                                                  QString)
{
    if (itemUid.isEmpty())
        co_return Answer{};
    auto parameters = std::make_shared<Types::Requests::CommonParameters>();
    parameters->RequestType = Common::RequestType::GET_EPISODE_VIEW;
    parameters->BroadcastType = Common::BroadcastType::EPISODE;
    parameters->Resource = QStringLiteral("episode");
    parameters->ItemUid = itemUid;
    co_return co_await requestController.SendCommonRequest(sessionController.DiscoveredServers(),
                                                           sessionController.SessionData(), sessionController.GeoData(),
                                                           std::move(parameters));
}

QCoro::Task<> EpisodeNavigationViewModel::NavigateNextPreviouseEpisode(Common::RequestType navigationDirection, QString,
                                                                       bool, bool)
{
    const QPointer<EpisodeNavigationViewModel> self(this);
    auto parameters = std::make_shared<Types::Requests::CommonParameters>();
    parameters->RequestType = navigationDirection;
    parameters->BroadcastType = Common::BroadcastType::EPISODE;
    parameters->Resource = QStringLiteral("episode");
    const int request = detailRequests.Next();
    const Answer answer = co_await requestController.SendCommonRequest(
        sessionController.DiscoveredServers(), sessionController.SessionData(), sessionController.GeoData(),
        std::move(parameters));
    if (!self || !detailRequests.IsCurrent(request) || !answer
        || !answer->IsSingleViewPresent<BroadcastPodcastSingleEpisodeView>())
        co_return;
    const auto view = std::static_pointer_cast<BroadcastPodcastSingleEpisodeView>(answer->BroadcastSingleViewAnswer);
    episodePageStateModel->SetSingleEpisodeData(view);
    if (!view->data || !view->data->episode)
        co_return;
    // IndexOfEpisode is used rather than FindPlayingIndexByUid, which turns "not found" into 0 and
    // would move the position to the first episode.
    const int index = IndexOfEpisode(view->data->episode->episodeUID);
    if (index >= 0)
        episodePageStateModel->SetPlayingEpisodeIndex(index);
}

// Fills either the flat list or the grouped source and empties the other, so that data of the
// former layout does not linger after a style change. The internal list is set in both cases,
// because the searches by episode id read it whatever the layout.
void EpisodeNavigationViewModel::ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView)
{
    EpisodePageStateModel& state = *episodePageStateModel;
    state.SetInternalListViewData(listView);
    GroupsModel& source = *state.ServerItemsCollectionViewSource();
    if (BrowsePageLayout::IsListLayout()) {
        state.SetEpisodesListViewData(listView);
        if (source.HasSource())
            source.SetSource(std::nullopt);
        return;
    }
    source.SetSource(listView ? BrowseGroupLayout::SingleGroup(*listView) : BrowseGroupLayout::Groups{});
    if (state.EpisodesListViewData())
        state.SetEpisodesListViewData(nullptr);
}

// The internal list stays too, so episodes can still be looked up by id afterwards. Pending
// requests are not stopped and may fill the page again.
void EpisodeNavigationViewModel::NullableSource()
{
    episodePageStateModel->SetEpisodesListViewData(nullptr);
    episodePageStateModel->ServerItemsCollectionViewSource()->SetSource(std::nullopt);
}

QString EpisodeNavigationViewModel::FindPlayingUid() const
{
    const auto& list = episodePageStateModel->InternalListViewData();
    if (!list || !list->Data())
        return QStringLiteral("");
    if (const PageContentUpdater* updater = navigationController.StatusUpdater()) {
        // The order of the statuses decides, not that of the list: if e5 is reported before e2 and
        // both are in progress and listed, e5 is returned. A playing episode that is not in this
        // list is passed over.
        for (const auto& status : updater->HistoryStatuses()) {
            if (!status || status->ControllerType() != Common::ControllerType::EPISODE
                || !status->IsPlayingInProgress())
                continue;
            if (IndexOfEpisode(status->ControllerId()) >= 0)
                return status->ControllerId();
        }
    }
    if (!list->Data()->isEmpty()) {
        if (const auto* first = episodeItem(list->Data()->first()))
            return first->episode->episodeUID;
    }
    return QStringLiteral("");
}

int EpisodeNavigationViewModel::FindPlayingIndexByUid(const QString& episodeUid) const
{
    // With episodes e1, e2 and e3, the id of e3 gives max(2, 0) = 2 and an unknown id max(-1, 0) =
    // 0, so a 0 does not prove that the episode was found.
    return std::max(IndexOfEpisode(episodeUid), 0);
}

int EpisodeNavigationViewModel::IndexOfEpisode(const QString& episodeUid) const
{
    const auto& list = episodePageStateModel->InternalListViewData();
    if (!list || !list->Data())
        return -1;
    const auto& items = *list->Data();
    // Entries that are no episode are skipped but still counted: in a list of a label, e1 and e1
    // again, e1 gives 1, its position in the whole data.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto* episode = episodeItem(items[i]);
        if (episode && episode->episode->episodeUID == episodeUid)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace Corvane::ViewModel
