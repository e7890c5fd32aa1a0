/*
 * Runs the radio side of browsing: home load, search, refresh and item taps each request an answer
 * and ignore it once a newer request exists. A list answer becomes page state; a station goes to
 * the header unit on a refresh and to the play page on a tap. A tap hands its answer to
 * TakeItemAnswer, which awaits nothing and so needs no liveness check of its own. The base path
 * stored from one list is what the next tapped link is resolved against.
 */
#include "viewmodel/RadioNavigationViewModel.h"

#include "platform/core/DiagnosticLog.h"
#include "types/Base/BroadcastFavoritesListView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/BrowseGroupLayout.h"
#include "viewmodel/BrowseLinkResolver.h"
#include "viewmodel/BrowseListFilter.h"
#include "viewmodel/BrowsePageLayout.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/PlaybackUnitPresenter.h"

#include <QPointer>

namespace Corvane::ViewModel {

using Types::Base::BroadcastFavoritesListView;
using Types::Radio::BroadcastRadioListView;
using Types::Radio::BroadcastRadioSingleStationEntity;

namespace {

bool isStation(const Types::Base::BroadcastBaseItem& item)
{
    return dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(&item) != nullptr;
}

BrowsePageLayout::Groups stationGroups(const Types::Base::BroadcastListView& listView)
{
    return BrowseGroupLayout::Construct(listView, isStation);
}

// A station page needs its data record: the header unit and the page read it.
bool isCompleteStation(const Types::Base::BroadcastAnswer& answer)
{
    // The reference is formed without a type check, so callers must first have seen
    // IsSingleViewPresent return true for a station.
    const auto& station = static_cast<const BroadcastRadioSingleStationEntity&>(*answer.BroadcastSingleViewAnswer);
    if (station.IsDataPresent())
        return true;
    Platform::diagnosticLog(QStringLiteral("Station view without its data skipped"));
    return false;
}

} // namespace

// Page is the concrete list type the breadcrumb is read from: a tap can bring a favorites list as
// well as a radio list, and both replace the same radio base path.
template <typename Page> void RadioNavigationViewModel::TakeListHeader(const Types::Base::BroadcastListView& listView)
{
    broadcastPageState->SetBaseRadioPath(listView.basePath);
    broadcastPageState->SetLatestBroadcastBreadcrumb(LatestBreadcrumbOf<Page>(listView, QStringLiteral("Radio")));
}

QCoro::Task<> RadioNavigationViewModel::LoadRadioPage()
{
    const QPointer<RadioNavigationViewModel> self(this);
    const int request = NextRequest();
    const int divider = sizeController.GetActualColumnNumber();
    latestPath = QStringLiteral("");
    const Answer answer = co_await requestController.SendItemRequest(PageStateModel::RADIO_CORE_PATH_SLASH,
                                                                     QStringLiteral("radio"), QStringLiteral("radio"),
                                                                     QStringLiteral("radio"), divider);
    // Leaving here keeps the page, its base path and its breadcrumb as they were, so a late answer
    // can't overwrite what a newer request has shown.
    if (!self || !IsCurrent(request) || !answer || !answer->IsListViewPresent<BroadcastRadioListView>())
        co_return;
    // The home list is not filtered: it keeps items without a target, which search, refresh and
    // item taps remove.
    const auto& listView = answer->BroadcastListViewAnswer;
    TakeListHeader<BroadcastRadioListView>(*listView);
    SetButtons(answer);
    ConstructPageDueLayout(listView);
    UpdateStatuses();
}

QCoro::Task<RadioNavigationViewModel::Navigation> RadioNavigationViewModel::SearchOnRadioPage(QString query)
{
    const QPointer<RadioNavigationViewModel> self(this);
    const int request = NextRequest();
    // The search sends SearchTileCountDivider as its divider, not the column count that the home
    // load and the taps send.
    const Answer answer = co_await requestController.SendItemRequest(
        query, QStringLiteral("search"), QStringLiteral("radio"), QStringLiteral("radio"), SearchTileCountDivider());
    if (!self || !IsCurrent(request) || !answer || !answer->IsListViewPresent<BroadcastRadioListView>())
        co_return std::nullopt;
    const auto& listView = answer->BroadcastListViewAnswer;
    BrowseListFilter::KeepLinkedItems(*listView);
    TakeListHeader<BroadcastRadioListView>(*listView);
    SetButtons(answer);
    // The page first, then the statuses: they are applied to the items on the page.
    ConstructPageDueLayout(listView);
    UpdateStatuses();
    co_return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Radio")};
}

QCoro::Task<> RadioNavigationViewModel::RefreshRadioPage()
{
    const QPointer<RadioNavigationViewModel> self(this);
    PageNavigationViewModel* pageNavigation = navigationController.PageNavigation();
    if (!pageNavigation)
        co_return;
    // Taking a number makes an earlier unfinished load outdated, so the newest request decides the
    // page in whatever order the answers arrive.
    const int request = NextRequest();
    const Answer answer = co_await pageNavigation->RefreshExecute(Common::BroadcastType::RADIO,
                                                                  QStringLiteral("radio"));
    if (!self || !IsCurrent(request) || !answer)
        co_return;
    if (answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>()) {
        if (!isCompleteStation(*answer))
            co_return;
        // Without playback units the station is not put into the header, but the statuses are
        // still updated.
        if (PlaybackUnitPresenter* units = navigationController.PlaybackUnits()) {
            units->SetUnitData(
                std::static_pointer_cast<BroadcastRadioSingleStationEntity>(answer->BroadcastSingleViewAnswer),
                Common::UnitLocation::HEADER);
        }
        UpdateStatuses();
    } else if (answer->IsListViewPresent<BroadcastRadioListView>()) {
        const auto& listView = answer->BroadcastListViewAnswer;
        BrowseListFilter::KeepLinkedItems(*listView);
        TakeListHeader<BroadcastRadioListView>(*listView);
        ConstructPageDueLayout(listView);
        UpdateStatuses();
    }
}

QCoro::Task<RadioNavigationViewModel::Navigation> RadioNavigationViewModel::RadioItemNavigation(Item item,
                                                                                                QString resourceType)
{
    const QPointer<RadioNavigationViewModel> self(this);
    if (!item || item->navigationURL.isEmpty())
        co_return std::nullopt;
    const QString link = item->navigationURL;
    // Links go through the resolver with the base path of the list last taken, links into the
    // radio tree included. The item's own link is not changed.
    latestPath = BrowseLinkResolver::ResolvedPath(link, broadcastPageState->BaseRadioPath())
        + BrowseLinkResolver::QueryPart(link);
    const int request = NextRequest();
    const int divider = sizeController.GetActualColumnNumber();
    const Answer answer = co_await requestController.SendItemRequest(latestPath, QStringLiteral("radio"),
                                                                     QStringLiteral("radio"), resourceType, divider);
    if (!self || !IsCurrent(request))
        co_return std::nullopt;
    // The answer may still be null here, since the test above covers only liveness and request
    // order; TakeItemAnswer turns null into no navigation.
    co_return TakeItemAnswer(answer, std::move(item), resourceType);
}

RadioNavigationViewModel::Navigation RadioNavigationViewModel::TakeItemAnswer(const Answer& answer, Item item,
                                                                              const QString& resourceType)
{
    if (!answer)
        return std::nullopt;
    // With "radio" the buttons follow the answer; with another resource they are left alone while
    // the page is still built.
    const bool fromPage = resourceType == QLatin1String("radio");
    if (answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>()) {
        // Tested before anything is changed, so a station without its data leaves the buttons and
        // the answer untouched.
        if (!isCompleteStation(*answer))
            return std::nullopt;
        if (fromPage)
            SetButtons(answer);
        // The tapped item travels with the answer to the page that is opened. It is moved, so item
        // must not be read after this line.
        answer->BroadcastItem = std::move(item);
        return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Play")};
    }
    // Both list types are laid out the same way and lead to the "Radio" page; the flag is kept to
    // choose the type for the header below.
    const bool radioList = answer->IsListViewPresent<BroadcastRadioListView>();
    if (!radioList && !answer->IsListViewPresent<BroadcastFavoritesListView>())
        return std::nullopt;
    const auto& listView = answer->BroadcastListViewAnswer;
    BrowseListFilter::KeepLinkedItems(*listView);
    if (radioList)
        TakeListHeader<BroadcastRadioListView>(*listView);
    else
        TakeListHeader<BroadcastFavoritesListView>(*listView);
    if (fromPage)
        SetButtons(answer);
    ConstructPageDueLayout(listView);
    UpdateStatuses();
    return NavigationTuple{&corvaneViewModel, answer, QStringLiteral("Radio")};
}

QCoro::Task<RadioNavigationViewModel::Answer> RadioNavigationViewModel::GetRadioItemFromUid(QString itemUid,
                                                                                            QString resourceType)
{
    if (itemUid.isEmpty())
        co_return Answer{};
    // No request number is taken, so this lookup runs beside page loads without making them
    // outdated. An empty id has already returned an empty answer with nothing sent.
    auto parameters = std::make_shared<Types::Requests::CommonParameters>();
    parameters->RequestType = Common::RequestType::GET_RADIO_VIEW;
    parameters->BroadcastType = Common::BroadcastType::RADIO;
    parameters->Resource = resourceType;
    parameters->ItemUid = itemUid;
    co_return co_await requestController.SendCommonRequest(sessionController.DiscoveredServers(),
                                                           sessionController.SessionData(), sessionController.GeoData(),
                                                           std::move(parameters));
}

void RadioNavigationViewModel::ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView)
{
    BrowsePageLayout::Construct(*broadcastPageState, listView, stationGroups);
}

void RadioNavigationViewModel::SetCoexistenceWithFooter(bool coexistence)
{
    // The margin belongs to the dashboard's page state, not to this view model's own, so without a
    // dashboard there is nothing to set.
    BrowsePageNavigation* dashboard = navigationController.DashboardNavigation();
    if (!dashboard)
        return;
    // QMarginsF takes left, top, right and bottom: true leaves 86 units free below the list, false
    // sets all four margins to 0.
    dashboard->BroadcastPageState()->SetListMargin(coexistence ? QMarginsF(0, 0, 0, 86) : QMarginsF());
}

} // namespace Corvane::ViewModel
