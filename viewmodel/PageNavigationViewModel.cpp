/*
 * Sends the shared navigation requests and spreads each answer over the app. An operation fills a
 * parameter object, awaits the request controller, then checks which kind of view came back: lists
 * go through ShowRadioList or ShowPodcastList into the page state, single views set the buttons
 * and may feed the playback units or the episode page. The returned tuple tells the caller which
 * page kind to open, and an empty result means there is nothing to open. Favour and pin set a flag
 * that RefreshFromXmppEvent later consumes. Operations that use members after a wait first check
 * that the instance is still there and active.
 */
#include "viewmodel/PageNavigationViewModel.h"

#include "common/device/RequestHelper.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/DiagnosticLog.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/BrowseListFilter.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/PlaybackUnitPresenter.h"
#include "viewmodel/StationFlagAddress.h"
#include "viewmodel/ports/FrameHost.h"

#include <QPointer>

namespace Corvane::ViewModel {

using Common::BroadcastType;
using Common::RequestType;
using Types::Podcast::Podcast::BroadcastPodcastListView;
using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView;
using Types::Radio::BroadcastRadioListView;
using Types::Radio::BroadcastRadioSingleStationEntity;

namespace {

using Parameters = std::shared_ptr<Types::Requests::CommonParameters>;

Parameters commonParameters(RequestType requestType, BroadcastType broadcastType, const QString& resource)
{
    auto parameters = std::make_shared<Types::Requests::CommonParameters>();
    parameters->RequestType = requestType;
    parameters->BroadcastType = broadcastType;
    parameters->Resource = resource;
    return parameters;
}

// A station page needs its data record; an answer without one is skipped.
std::shared_ptr<BroadcastRadioSingleStationEntity> stationOf(const Types::Base::BroadcastAnswer& answer)
{
    // The cast is unchecked, so callers must first have confirmed with IsSingleViewPresent that
    // the single view is a station. The result shares the answer's object, which means changes
    // made to it also reach the page that gets the answer.
    auto station = std::static_pointer_cast<BroadcastRadioSingleStationEntity>(answer.BroadcastSingleViewAnswer);
    if (!station->IsDataPresent()) {
        Platform::diagnosticLog(QStringLiteral("Station view without its data skipped"));
        return nullptr;
    }
    // Gives a station without playing information an empty record, so that later readers find an
    // object there instead of null.
    if (!station->data->CurrentlyPlaying())
        station->data->setCurrentlyPlaying(std::make_shared<Types::Base::BroadcastCurrentPlaying>());
    return station;
}

// The QPointer turns null when the object is destroyed, so the null test must come before the
// call. Use this after each wait and before touching any member.
bool gone(const QPointer<PageNavigationViewModel>& self) { return !self || self->IsDeactivated(); }

// On a phone the home button of a list stays on; elsewhere it follows the back button.
bool homeButtonForList(bool isBackEnabled)
{
    // With back off, a phone gives true and a desktop gives false; with back on, both give true.
    return Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE || isBackEnabled;
}

} // namespace

// The five modules are dereferenced here, so the central view model must have them before this
// object is made, and they must outlive it. Page view models are not kept: they are fetched from
// the navigation module at each use and may be null.
PageNavigationViewModel::PageNavigationViewModel(CorvaneViewModel& viewModel)
    : corvaneViewModel(viewModel), activePage(*viewModel.ActivePage()),
      sessionController(*viewModel.SessionController()), requestController(*viewModel.RequestController()),
      sizeController(*viewModel.SizeController()), navigationController(*viewModel.NavigationController())
{
}

// Sets the flag without cancelling requests already sent; their operations see it through gone()
// when they resume.
void PageNavigationViewModel::deactivate() { deactivated = true; }

void PageNavigationViewModel::SetIsBackButtonEnabled(bool value)
{
    // Stored before the signal, so a handler that reads the property gets the new value.
    isBackButtonEnabled = value;
    Q_EMIT isBackButtonEnabledChanged();
}

void PageNavigationViewModel::SetIsHomeButtonEnabled(bool value)
{
    isHomeButtonEnabled = value;
    Q_EMIT isHomeButtonEnabledChanged();
}

QCoro::Task<PageNavigationViewModel::Answer> PageNavigationViewModel::SendCommon(Parameters parameters) const
{
    // Not a coroutine itself: it hands on the controller's task. Session values are read at the
    // call, so a later request picks up a changed server list or session.
    return requestController.SendCommonRequest(sessionController.DiscoveredServers(), sessionController.SessionData(),
                                               sessionController.GeoData(), std::move(parameters));
}

std::shared_ptr<Types::Base::BroadcastBreadcrumb> PageNavigationViewModel::GetLatestBreadcrumb(
    const std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>>& breadcrumbs,
    const QString& fallbackText)
{
    // A null last entry also leads to the fallback. For the entries A, B the result is B itself,
    // not a copy.
    if (breadcrumbs && !breadcrumbs->isEmpty() && breadcrumbs->last())
        return breadcrumbs->last();
    auto fallback = std::make_shared<Types::Base::BroadcastBreadcrumb>();
    fallback->text = fallbackText;
    return fallback;
}

QCoro::Task<PageNavigationViewModel::Navigation> PageNavigationViewModel::RadioHomeButtonExecute(QString)
{
    const QPointer<PageNavigationViewModel> self(this);
    const int divider = sizeController.GetActualColumnNumber();
    const Answer answer = co_await requestController.SendItemRequest(
        QStringLiteral("/broadcast/radio/browse/HomeView/"), QStringLiteral("radio"), QStringLiteral("radio"),
        QStringLiteral("radio"), divider);
    if (gone(self))
        co_return std::nullopt;
    // Set before the answer is judged, so an empty or unexpected answer also turns the button off.
    // A request that throws never gets this far.
    SetIsHomeButtonEnabled(false);
    if (!answer || !answer->IsListViewPresent<BroadcastRadioListView>())
        co_return std::nullopt;
    // False keeps the list from setting the buttons; on a phone it would otherwise switch the home
    // button straight back on.
    ShowRadioList(*answer, false);
    co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Radio")};
}

QCoro::Task<PageNavigationViewModel::Navigation> PageNavigationViewModel::PodcastHomeButtonExecute(QString)
{
    const QPointer<PageNavigationViewModel> self(this);
    // Unlike the radio home view, this request passes a fixed -1 in place of the column count.
    const Answer answer = co_await requestController.SendItemRequest(
        QStringLiteral("/broadcast/podcast/browse/HomeView/"), QStringLiteral("podcast"), QStringLiteral("podcast"),
        QStringLiteral("podcast"), -1);
    if (gone(self))
        co_return std::nullopt;
    SetIsHomeButtonEnabled(false);
    if (!answer || !answer->IsListViewPresent<BroadcastPodcastListView>())
        co_return std::nullopt;
    ShowPodcastList(*answer, false);
    co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Podcast")};
}

QCoro::Task<PageNavigationViewModel::Navigation> PageNavigationViewModel::RadioBackButtonExecute(QString)
{
    const QPointer<PageNavigationViewModel> self(this);
    const Answer answer = co_await SendCommon(
        commonParameters(RequestType::BACK, BroadcastType::RADIO, QStringLiteral("radio")));
    if (gone(self) || !answer)
        co_return std::nullopt;
    if (answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>()) {
        const auto station = stationOf(*answer);
        if (!station)
            co_return std::nullopt;
        // Done before the station goes to the playback units, as they and the opened page share
        // this stream object and so both get the absolute address.
        if (const auto& stream = station->data->stream)
            stream->flag = StationFlagAddress::Absolute(stream->flag, sessionController.DiscoveredServers().get());
        SetNavigationButtonsState(answer);
        if (PlaybackUnitPresenter* units = navigationController.PlaybackUnits())
            units->SetUnitData(station, Common::UnitLocation::HEADER);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Play")};
    }
    if (answer->IsListViewPresent<BroadcastRadioListView>()) {
        ShowRadioList(*answer, true);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Radio")};
    }
    // Neither a station nor a radio list: the buttons and the page state stay as they were.
    co_return std::nullopt;
}

QCoro::Task<PageNavigationViewModel::Navigation> PageNavigationViewModel::PodcastBackButtonExecute(QString)
{
    const QPointer<PageNavigationViewModel> self(this);
    const Answer answer = co_await SendCommon(
        commonParameters(RequestType::BACK, BroadcastType::PODCAST, QStringLiteral("podcast")));
    if (gone(self) || !answer)
        co_return std::nullopt;
    if (answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>()) {
        ShowPodcastView(answer);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Episode")};
    }
    if (answer->IsListViewPresent<BroadcastPodcastListView>()) {
        ShowPodcastList(*answer, true);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Podcast")};
    }
    co_return std::nullopt;
}

QCoro::Task<> PageNavigationViewModel::FavorUnfavorExecute(BroadcastType broadcastType, QString resource,
                                                           int isFavorite, int itemId, bool)
{
    // Set before the request goes out, so an XMPP event that arrives during the wait already finds
    // the reload armed. It also happens when the state below turns out to be unknown and nothing
    // is sent.
    if (broadcastType != BroadcastType::RADIO)
        isRefreshNeeded = true;
    RequestType requestType;
    QString newState;
    if (isFavorite == 0) {
        requestType = RequestType::FAVOR;
        newState = QStringLiteral("");
    } else if (isFavorite == 1) {
        requestType = RequestType::UNFAVOR;
        newState = QStringLiteral("active");
    } else {
        // A fresh item (-1) has no known state to change.
        co_return;
    }
    auto parameters = commonParameters(requestType, broadcastType, resource);
    parameters->ItemId = QString::number(itemId);
    parameters->NewState = newState;
    // No check is needed after this wait, because no member is used any more.
    co_await SendCommon(std::move(parameters));
}

QCoro::Task<> PageNavigationViewModel::FavorUnfavorExecute(const Ports::FrameHost& frame, int isFavorite, int itemId,
                                                           bool makeRefresh)
{
    // The name is read at once and turned into values for the other overload, so the frame is not
    // used after this call returns.
    const QString pageName = frame.CurrentPageName();
    return FavorUnfavorExecute(Common::RequestHelper::GetBroadcastTypeByFrameName(pageName),
                               Common::RequestHelper::GetResourceByFrameName(pageName), isFavorite, itemId,
                               makeRefresh);
}

QCoro::Task<> PageNavigationViewModel::PinUnpinExecute(BroadcastType broadcastType, QString resource, int isPinned,
                                                       int itemId, bool)
{
    isRefreshNeeded = true;
    // With isPinned 0, item 42 sends PIN_TO_HOME and item -1 sends PIN_TO_HOME_ALL_PAGE; with
    // isPinned 1 the same items send the two UNPIN types. The id still travels in the request, as
    // "-1" for a whole page.
    const bool wholePage = itemId == -1;
    RequestType requestType;
    if (isPinned == 0)
        requestType = wholePage ? RequestType::PIN_TO_HOME_ALL_PAGE : RequestType::PIN_TO_HOME;
    else if (isPinned == 1)
        requestType = wholePage ? RequestType::UNPIN_FROM_HOME_ALL_PAGE : RequestType::UNPIN_FROM_HOME;
    else
        co_return;
    auto parameters = commonParameters(requestType, broadcastType, resource);
    parameters->ItemId = QString::number(itemId);
    co_await SendCommon(std::move(parameters));
}

QCoro::Task<> PageNavigationViewModel::PinUnpinExecute(const Ports::FrameHost& frame, int isPinned, int itemId,
                                                       bool makeRefresh)
{
    const QString pageName = frame.CurrentPageName();
    return PinUnpinExecute(Common::RequestHelper::GetBroadcastTypeByFrameName(pageName),
                           Common::RequestHelper::GetResourceByFrameName(pageName), isPinned, itemId, makeRefresh);
}

QCoro::Task<> PageNavigationViewModel::RefreshFromXmppEvent(RefreshEvents eventsForRefresh)
{
    using Common::ActivePageName;
    const QPointer<PageNavigationViewModel> self(this);
    if (deactivated)
        co_return;
    if (!eventsForRefresh.isEmpty() && isRefreshNeeded) {
        // The list is a by-value parameter and so lives in the coroutine frame, which keeps the
        // loop valid across the waits inside it.
        for (const auto& event : eventsForRefresh) {
            if (!event || event->resource.isEmpty())
                continue;
            // Read again for each event, since the user may have moved on during the previous
            // reload. With events "radio" and "podcast" on the radio page, the first reloads it
            // and the second does nothing.
            const ActivePageName page = activePage.ActivePage();
            if (event->resource == QLatin1String("radio")) {
                if (page == ActivePageName::RADIO || page == ActivePageName::SINGLE_RADIO) {
                    if (ListPageNavigation* radio = navigationController.RadioNavigation())
                        co_await radio->RefreshPage();
                } else if (page == ActivePageName::RECORD) {
                    if (RecordPageNavigation* record = navigationController.RecordNavigation())
                        co_await record->UpdateOngoing();
                    // Checked here as well as at the end of the loop, because the next lines
                    // already use members.
                    if (gone(self))
                        co_return;
                    if (PageContentUpdater* updater = navigationController.StatusUpdater())
                        updater->UpdatePageContentFromHistoryList(activePage.ActivePage());
                }
            } else if (event->resource == QLatin1String("podcast")) {
                if (page == ActivePageName::PODCAST || page == ActivePageName::EPISODE) {
                    if (ListPageNavigation* podcast = navigationController.PodcastNavigation())
                        co_await podcast->RefreshPage();
                }
            } else if (event->resource == QLatin1String("dashboard")) {
                if (page == ActivePageName::DASHBOARD) {
                    if (BrowsePageNavigation* dashboard = navigationController.DashboardNavigation())
                        co_await dashboard->RefreshPage();
                }
            }
            if (gone(self))
                co_return;
        }
    }
    // Reached too when the list was empty or no event matched the page. If a reload throws, this
    // line is skipped and the flag stays set for the next event.
    isRefreshNeeded = false;
}

QCoro::Task<PageNavigationViewModel::Answer> PageNavigationViewModel::RefreshExecute(BroadcastType broadcastType,
                                                                                     QString resource)
{
    const QPointer<PageNavigationViewModel> self(this);
    auto parameters = commonParameters(RequestType::REFRESH, broadcastType, resource);
    parameters->TileCountDivider = sizeController.GetActualColumnNumber();
    const Answer answer = co_await SendCommon(std::move(parameters));
    if (gone(self))
        co_return Answer{};
    // Guarded because the setter treats a null answer as back off and home on; a failed refresh
    // should leave the buttons alone.
    if (answer)
        SetNavigationButtonsState(answer);
    co_return answer;
}

QCoro::Task<PageNavigationViewModel::Navigation> PageNavigationViewModel::SpawnViewExecute(QString spawnFromResource,
                                                                                           QString spawnToResource)
{
    const QPointer<PageNavigationViewModel> self(this);
    auto parameters = commonParameters(RequestType::SPAWN_VIEW, BroadcastType::UNKNOWN, QString());
    parameters->SpawnFromResource = spawnFromResource;
    parameters->SpawnToResource = spawnToResource;
    const Answer answer = co_await SendCommon(std::move(parameters));
    if (gone(self) || !answer)
        co_return std::nullopt;
    if (answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>()) {
        // Called for its effects: it rejects a station without data and fills in missing playing
        // information. The returned pointer is not needed, as the answer holds the same object.
        if (!stationOf(*answer))
            co_return std::nullopt;
        // The buttons belong to the radio page, so a station spawned into another resource, such
        // as "footer", leaves them alone.
        if (spawnToResource == QLatin1String("radio"))
            SetNavigationButtonsState(answer);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Play")};
    }
    // A single episode travels in the tuple alone; the episode page state and the buttons are not
    // touched. The podcast view below updates both.
    if (answer->IsSingleViewPresent<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>())
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Episode")};
    if (answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>()) {
        ShowPodcastView(answer);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Episode")};
    }
    if (answer->IsListViewPresent<BroadcastRadioListView>()) {
        ShowRadioList(*answer, true);
        co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Radio")};
    }
    co_return std::nullopt;
}

QCoro::Task<PageNavigationViewModel::Navigation> PageNavigationViewModel::SpawnViewEpisodeExecute(QString podcastUid)
{
    const QPointer<PageNavigationViewModel> self(this);
    auto parameters = commonParameters(RequestType::GET_PODCAST_VIEW, BroadcastType::EPISODE, QString());
    parameters->ItemUid = podcastUid;
    const Answer answer = co_await SendCommon(std::move(parameters));
    if (gone(self) || !answer || !answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>())
        co_return std::nullopt;
    // Fixed values instead of those in the answer: back is off even if the podcast view allows it.
    SetIsBackButtonEnabled(false);
    SetIsHomeButtonEnabled(true);
    co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Episode")};
}

void PageNavigationViewModel::ShowRadioList(const Types::Base::BroadcastAnswer& answer, bool withButtons)
{
    const auto listView = std::static_pointer_cast<BroadcastRadioListView>(answer.BroadcastListViewAnswer);
    // Filters the list that the answer shares, before the page is built from it, so the tuple's
    // receiver sees the shortened list too.
    BrowseListFilter::KeepLinkedItems(*listView);
    ListPageNavigation* radio = navigationController.RadioNavigation();
    if (radio) {
        // Path and breadcrumb go into the page state ahead of ConstructPageDueLayout, so they
        // already match the new list while the page is built.
        radio->BroadcastPageState()->SetBaseRadioPath(listView->basePath);
        radio->BroadcastPageState()->SetLatestBroadcastBreadcrumb(
            GetLatestBreadcrumb(listView->breadcrumbs, QStringLiteral("Radio")));
    }
    if (withButtons)
        SetNavigationButtonsState(listView->isBackEnabled, homeButtonForList(listView->isBackEnabled));
    if (radio)
        radio->ConstructPageDueLayout(listView);
    // Must stay last: the statuses are applied to the page's items, which the construction above
    // has just replaced.
    if (PageContentUpdater* updater = navigationController.StatusUpdater())
        updater->UpdatePageContentFromHistoryList(activePage.ActivePage());
}

void PageNavigationViewModel::ShowPodcastList(const Types::Base::BroadcastAnswer& answer, bool withButtons)
{
    const auto listView = std::static_pointer_cast<BroadcastPodcastListView>(answer.BroadcastListViewAnswer);
    ListPageNavigation* podcast = navigationController.PodcastNavigation();
    if (podcast) {
        podcast->BroadcastPageState()->SetBasePodcastPath(listView->basePath);
        podcast->BroadcastPageState()->SetLatestBroadcastBreadcrumb(
            GetLatestBreadcrumb(listView->breadcrumbs, QStringLiteral("Podcast")));
    }
    if (withButtons)
        SetNavigationButtonsState(listView->isBackEnabled, homeButtonForList(listView->isBackEnabled));
    // Without a podcast view model the buttons are still set, but no page is built.
    if (podcast)
        podcast->ConstructPageDueLayout(listView);
}

void PageNavigationViewModel::ShowPodcastView(const Answer& answer)
{
    // The cast is unchecked; callers test for a single podcast view first.
    if (EpisodePageNavigation* episode = navigationController.EpisodeNavigation()) {
        episode->EpisodePageState()->SetSinglePodcastData(
            std::static_pointer_cast<BroadcastPodcastSinglePodcastView>(answer->BroadcastSingleViewAnswer));
    }
    SetNavigationButtonsState(answer);
}

void PageNavigationViewModel::SetNavigationButtonsState(const Answer& answer)
{
    // The single view is tested first and wins if an answer carries both kinds.
    if (answer && answer->BroadcastSingleViewAnswer) {
        SetIsBackButtonEnabled(answer->BroadcastSingleViewAnswer->isBackEnabled);
        SetIsHomeButtonEnabled(true);
    } else if (answer && answer->BroadcastListViewAnswer) {
        const bool back = answer->BroadcastListViewAnswer->isBackEnabled;
        // For a list without back, a desktop gets both buttons off, while a phone gets back off
        // and home on.
        SetNavigationButtonsState(back, homeButtonForList(back));
    } else {
        SetIsBackButtonEnabled(false);
        SetIsHomeButtonEnabled(true);
    }
}

void PageNavigationViewModel::SetNavigationButtonsState(bool isBackEnabled, bool isHomeEnabled)
{
    SetIsBackButtonEnabled(isBackEnabled);
    SetIsHomeButtonEnabled(isHomeEnabled);
}

} // namespace Corvane::ViewModel
