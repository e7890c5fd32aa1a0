/*
 * Fills the dashboard's page state with two grouped sources, one built from the server's answer
 * and one made locally, and turns a tapped server tile into a navigation result. A load takes a
 * number from `requests`, waits for the answer and writes only if the object still exists and the
 * number is still current. A refresh runs that load, then lets the status updater go over the
 * active page. Taps are sorted by the item's dynamic type, and most content is passed on to the
 * radio or podcast page's own navigation, which may be null.
 */
#include "viewmodel/DashboardNavigationViewModel.h"

#include "common/HouseKeeper.h"
#include "common/device/Localization.h"
#include "common/settings/LocalSettings.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/CorvaneViewModel.h"

#include <QPointer>

namespace Corvane::ViewModel {

using Types::Base::BroadcastLabelItem;
using Types::Dashboard::BroadcastDashboardListView;

namespace {

// A null item gives false, since dynamic_cast of a null pointer is null. Derived types match too,
// so the order in which callers test types matters.
template <typename Kind> bool is(const DashboardNavigationViewModel::Item& item)
{
    return dynamic_cast<const Kind*>(item.get()) != nullptr;
}

std::shared_ptr<BroadcastLabelItem> localTile(const QString& text, const QString& color, const QString& logo,
                                              const QString& navigationUrl, const QString& customStyle)
{
    auto tile = std::make_shared<BroadcastLabelItem>();
    tile->text = text;
    tile->color = color;
    tile->logo = logo;
    tile->navigationURL = navigationUrl;
    tile->customStyle = customStyle;
    return tile;
}

} // namespace

// The module pointers are dereferenced here, so the central view model must have its modules
// ready, and they must outlive the references kept.
DashboardNavigationViewModel::DashboardNavigationViewModel(CorvaneViewModel& viewModel)
    : corvaneViewModel(viewModel), activePage(*viewModel.ActivePage()),
      requestController(*viewModel.RequestController()), sizeController(*viewModel.SizeController()),
      navigationController(*viewModel.NavigationController()), broadcastPageState(std::make_unique<PageStateModel>())
{
}

DashboardNavigationViewModel::~DashboardNavigationViewModel() = default;

void DashboardNavigationViewModel::deactivate() { requests.Stop(); }

QCoro::Task<> DashboardNavigationViewModel::LoadDashboardPage()
{
    // The coroutine can resume after this object is gone. The QPointer lives in the coroutine and
    // turns null on destruction, so it can still be asked then.
    const QPointer<DashboardNavigationViewModel> self(this);
    // The number is drawn before the wait. If load A starts, then load B, and A's answer comes
    // last, A finds its number outdated and leaves B's groups in place.
    const int request = requests.Next();
    const int divider = sizeController.GetActualColumnNumber();
    const auto answer = co_await requestController.SendItemRequest(
        QStringLiteral(""), QStringLiteral("dashboard"), QStringLiteral("home"), QStringLiteral("home"), divider);
    // `self` must be tested first: `requests` is a member and must not be read once the object is
    // destroyed.
    if (!self || !requests.IsCurrent(request))
        co_return;
    // The cast below does no check of its own and relies on this test. Without a dashboard answer
    // the local tiles are still rebuilt and the buttons still set.
    if (answer && answer->IsListViewPresent<BroadcastDashboardListView>()) {
        broadcastPageState->ServerItemsCollectionViewSource()->SetSource(ConstructDashboardPage(
            std::static_pointer_cast<BroadcastDashboardListView>(answer->BroadcastListViewAnswer)));
    }
    broadcastPageState->LocalItemsCollectionViewSource()->SetSource(GenerateLocalItems());
    if (PageNavigationViewModel* pageNavigation = navigationController.PageNavigation())
        pageNavigation->SetNavigationButtonsState(false, false);
}

QCoro::Task<> DashboardNavigationViewModel::RefreshDashboardPage()
{
    const QPointer<DashboardNavigationViewModel> self(this);
    co_await LoadDashboardPage();
    // The load returns nothing, so an early end inside it can't be seen here and the state is
    // tested again. If the load throws, the exception leaves through the co_await and the status
    // update is skipped.
    if (!self || requests.IsStopped())
        co_return;
    if (PageContentUpdater* updater = navigationController.StatusUpdater())
        updater->UpdatePageContentFromHistoryList(activePage.ActivePage());
}

DashboardNavigationViewModel::Groups
DashboardNavigationViewModel::ConstructDashboardPage(const std::shared_ptr<BroadcastDashboardListView>& listView)
{
    broadcastPageState->SetInternalListViewData(listView);
    Groups groups;
    if (!listView->groups)
        return groups;
    for (const auto& serverGroup : *listView->groups) {
        if (!serverGroup)
            continue;
        auto group = std::make_shared<BroadcastHomeGroupStructure>();
        group->Title = serverGroup->name;
        // The data is scanned once per group. With groups A and B and items a1, b1, a2 and x,
        // where x names group C, A gets a1 and a2, B gets b1, and x appears nowhere. A group that
        // no item names is still added, empty.
        if (listView->Data()) {
            for (const auto& item : *listView->Data()) {
                if (item && item->groupID == serverGroup->itemID)
                    group->Items << item;
            }
        }
        groups << group;
    }
    return groups;
}

DashboardNavigationViewModel::Groups DashboardNavigationViewModel::GenerateLocalItems() const
{
    // Calling an empty std::function throws, so a missing colour lookup gives an empty text
    // instead.
    const auto colour = [this](const QString& key) { return resourceColours ? resourceColours(key) : QString(); };
    auto group = std::make_shared<BroadcastHomeGroupStructure>();
    group->Title = QStringLiteral("local_1");
    group->Items << localTile(Common::Localization::GetString(QStringLiteral("navigationArea_recordingButton/Content")),
                              QStringLiteral("#FF396E00"), QStringLiteral("ms-appx:///Images/recorded_music.png"),
                              QStringLiteral("local_recordings"), QStringLiteral("recordinghome"));
    if (Common::HouseKeeper::ApplicationWorkingMode == Common::AppWorkingMode::ONLINE) {
        // Read once, so that the tile's text and colour key rest on the same sign-in state.
        const bool signedIn = Common::LocalSettings::IsSignedin();
        const QString text = signedIn
            ? Common::LocalSettings::UserName()
            : Common::Localization::GetString(QStringLiteral("navigationArea_signinButton/Content"));
        const QString colourKey = signedIn ? QStringLiteral("Color_NavigationMenu_generic_item_Background")
                                           : QStringLiteral("Color_NavigationMenu_login_Background");
        group->Items << localTile(text, colour(colourKey), QStringLiteral("ms-appx:///Images/sign_in.png"),
                                  QStringLiteral("local_sign_in"), QStringLiteral("signinhome"));
    }
    return {group};
}

QCoro::Task<DashboardNavigationViewModel::Navigation> DashboardNavigationViewModel::RadioNavigation(Item item)
{
    ListPageNavigation* radio = navigationController.RadioNavigation();
    if (!radio)
        co_return std::nullopt;
    co_return co_await radio->ItemNavigation(std::move(item), QStringLiteral("radio"));
}

QCoro::Task<DashboardNavigationViewModel::Navigation> DashboardNavigationViewModel::PodcastNavigation(Item item)
{
    ListPageNavigation* podcast = navigationController.PodcastNavigation();
    if (!podcast)
        co_return std::nullopt;
    co_return co_await podcast->ItemNavigation(std::move(item), QStringLiteral("podcast"));
}

DashboardNavigationViewModel::Navigation DashboardNavigationViewModel::PageWithoutAnswer(const QString& pageKind) const
{
    return NavigationTuple{&corvaneViewModel, nullptr, pageKind};
}

QCoro::Task<DashboardNavigationViewModel::Navigation>
DashboardNavigationViewModel::DashboardServerItemNavigation(Item selectedItem)
{
    if (!selectedItem)
        co_return std::nullopt;
    // A favourite list is a label, so it is looked at first.
    if (is<Types::Radio::BroadcastRadioListItem>(selectedItem) || is<Types::Base::BroadcastFavListItem>(selectedItem))
        co_return co_await RadioNavigation(std::move(selectedItem));
    if (is<BroadcastLabelItem>(selectedItem)) {
        // The fixed labels come before the links, so a tile named "Radio" opens the radio page
        // whatever its link says. The comparison is case-sensitive: "radio" would go on to the
        // link tests.
        if (selectedItem->text == QLatin1String("Radio"))
            co_return PageWithoutAnswer(QStringLiteral("Radio"));
        if (selectedItem->text == QLatin1String("Podcast"))
            co_return PageWithoutAnswer(QStringLiteral("Podcast"));
        if (selectedItem->navigationURL.contains(QLatin1String("broadcast/radio")))
            co_return co_await RadioNavigation(std::move(selectedItem));
        if (selectedItem->navigationURL.contains(QLatin1String("broadcast/podcast")))
            co_return co_await PodcastNavigation(std::move(selectedItem));
        co_return std::nullopt;
    }
    if (is<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(selectedItem))
        co_return PageWithoutAnswer(QStringLiteral("Podcast"));
    if (is<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(selectedItem))
        co_return co_await PodcastNavigation(std::move(selectedItem));
    co_return std::nullopt;
}

QCoro::Task<DashboardNavigationViewModel::Navigation> DashboardNavigationViewModel::DashboardLocalItemNavigation(Item)
{
    co_return std::nullopt;
}

// None differs from the empty list that a dashboard without groups produces. `requests` is not
// touched, so a load still under way can fill both sources again.
void DashboardNavigationViewModel::NullableSource()
{
    broadcastPageState->ServerItemsCollectionViewSource()->SetSource(std::nullopt);
    broadcastPageState->LocalItemsCollectionViewSource()->SetSource(std::nullopt);
}

} // namespace Corvane::ViewModel
