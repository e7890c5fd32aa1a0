/*
 * Decides which concrete view model stands behind each page type the navigation module asks for,
 * so its header needs just the base types. Each Create call for a page makes a new object that the
 * caller owns and hands it the central view model by reference. The one thing kept here is the
 * optional second factory, which is consulted for the tiles alone.
 */
#include "viewmodel/BrowseNavigationViewModelFactory.h"

#include "viewmodel/DashboardNavigationViewModel.h"
#include "viewmodel/EpisodeNavigationViewModel.h"
#include "viewmodel/PageContentUpdater.h"
#include "viewmodel/PodcastNavigationViewModel.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/RecordPageNavigation.h"
#include "viewmodel/TilesViewModel.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "viewmodel/statusupdating/StatusUpdaterViewModel.h"

namespace Corvane::ViewModel {

BrowseNavigationViewModelFactory::BrowseNavigationViewModelFactory(std::shared_ptr<NavigationViewModelFactory> others)
    : others(std::move(others))
{
}

std::unique_ptr<BrowsePageNavigation>
BrowseNavigationViewModelFactory::CreateDashboardNavigation(CorvaneViewModel& viewModel)
{
    return std::make_unique<DashboardNavigationViewModel>(viewModel);
}

std::unique_ptr<ListPageNavigation> BrowseNavigationViewModelFactory::CreateRadioNavigation(CorvaneViewModel& viewModel)
{
    // The radio and podcast view models share BrowseListNavigation, which takes the modules from
    // viewModel while it is constructed. So viewModel must have all its modules by then and must
    // outlive the returned object.
    return std::make_unique<RadioNavigationViewModel>(viewModel);
}

std::unique_ptr<ListPageNavigation>
BrowseNavigationViewModelFactory::CreatePodcastNavigation(CorvaneViewModel& viewModel)
{
    return std::make_unique<PodcastNavigationViewModel>(viewModel);
}

std::unique_ptr<EpisodePageNavigation>
BrowseNavigationViewModelFactory::CreateEpisodeNavigation(CorvaneViewModel& viewModel)
{
    return std::make_unique<EpisodeNavigationViewModel>(viewModel);
}

std::unique_ptr<RecordPageNavigation>
BrowseNavigationViewModelFactory::CreateRecordNavigation(CorvaneViewModel& viewModel)
{
    return std::make_unique<RecordingTab::RecordNavigationViewModel>(viewModel);
}

std::unique_ptr<PageContentUpdater> BrowseNavigationViewModelFactory::CreateStatusUpdater(CorvaneViewModel& viewModel)
{
    // The return type shows the updater as a PageContentUpdater; CorvaneViewModel::ActivateModules
    // asks the same object for IStatusUpdater with a dynamic_cast.
    return std::make_unique<StatusUpdating::StatusUpdaterViewModel>(viewModel);
}

std::unique_ptr<ReplaceableViewModel> BrowseNavigationViewModelFactory::CreateTilesViewModel()
{
    // A missing second factory and one that returns null are treated alike, so the caller gets a
    // tiles view model either way.
    if (auto tiles = others ? others->CreateTilesViewModel() : nullptr)
        return tiles;
    return std::make_unique<TilesViewModel>();
}

} // namespace Corvane::ViewModel
