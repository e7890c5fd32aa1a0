#pragma once

#include "types/Base/BroadcastAnswer.h"
#include "types/Dashboard/BroadcastDashboardListView.h"
#include "viewmodel/BrowsePageNavigation.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/RequestSequence.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Corvane::ViewModel {

class ActivePageModel;
class CorvaneViewModel;
class NavigationControllerModule;

namespace Modules::Request {
class RequestControllerModule;
}
namespace Modules::Size {
class SizeControllerModule;
}

// The dashboard, the start page: the server's groups of tiles, as the server groups them,
// and the local group of the recordings tile and, online, the sign-in tile; and where a tap
// on a tile leads. Always grouped, whatever the layout style.
//
// Loads are numbered: an answer that comes after a newer load went out is dropped, and after
// deactivate() pending answers are dropped too. Requests are not caught: a failure faults the
// task before anything is replaced. UI thread only; the operations resume there.
class DashboardNavigationViewModel : public BrowsePageNavigation {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::PageStateModel* broadcastPageState READ BroadcastPageState CONSTANT)

public:
    using Groups = PageStateModel::Groups;
    using Navigation = std::optional<NavigationTuple>;
    using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;
    // The text form ("#AARRGGBB") of a colour of the running application's resources by key.
    using ResourceColours = std::function<QString(const QString& key)>;

    // Takes the central view model's active page, request, size and navigation modules once;
    // sends nothing.
    explicit DashboardNavigationViewModel(CorvaneViewModel& corvaneViewModel);
    ~DashboardNavigationViewModel() override;

    void deactivate() override;
    PageStateModel* BroadcastPageState() const override { return broadcastPageState.get(); }
    // The user interface's colours for the sign-in tile; without them its colour is empty.
    void SetResourceColours(ResourceColours colours) { resourceColours = std::move(colours); }

    // The server's groups (kept as they were when the answer is no dashboard), then the local
    // group, then both navigation buttons off.
    QCoro::Task<> LoadDashboardPage();
    // The load, then the live statuses on the page.
    QCoro::Task<> RefreshDashboardPage();
    QCoro::Task<> RefreshPage() override { return RefreshDashboardPage(); }
    // The local group "local_1": recordings, and online the sign-in tile (the user's name
    // when signed in).
    Groups GenerateLocalItems() const;

    // Where a tapped server tile leads: a station or a favourite list through the radio
    // page's navigation, the labels "Radio" and "Podcast" to those pages without an answer,
    // other labels by the tree their link names (radio first), an episode to the podcast
    // page, a podcast through the podcast page's navigation with "podcast"; none otherwise.
    QCoro::Task<Navigation> DashboardServerItemNavigation(Item selectedItem);
    // None for any item.
    QCoro::Task<Navigation> DashboardLocalItemNavigation(Item selectedItem);
    // Both grouped sources none; the page state stays the same object.
    void NullableSource();

private:
    // The server's groups in its order, each with the items that name it, in data order;
    // items naming no group are left out.
    Groups ConstructDashboardPage(const std::shared_ptr<Types::Dashboard::BroadcastDashboardListView>& listView);
    QCoro::Task<Navigation> RadioNavigation(Item item);
    QCoro::Task<Navigation> PodcastNavigation(Item item);
    Navigation PageWithoutAnswer(const QString& pageKind) const;

    CorvaneViewModel& corvaneViewModel;
    ActivePageModel& activePage;
    const Modules::Request::RequestControllerModule& requestController;
    const Modules::Size::SizeControllerModule& sizeController;
    NavigationControllerModule& navigationController;
    const std::unique_ptr<PageStateModel> broadcastPageState;
    ResourceColours resourceColours;
    RequestSequence requests;
};

} // namespace Corvane::ViewModel
