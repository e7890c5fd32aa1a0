#pragma once

#include "viewmodel/NavigationViewModelFactory.h"

#include <memory>

namespace Corvane::ViewModel {

// The factory the app installs in the navigation module: it makes the dashboard, radio,
// podcast, episode and recordings view models and the status updater; the tiles come from the
// factory it is given when that one makes them, otherwise it makes them itself. UI thread only.
class BrowseNavigationViewModelFactory final : public NavigationViewModelFactory {
public:
    explicit BrowseNavigationViewModelFactory(std::shared_ptr<NavigationViewModelFactory> others = nullptr);

    std::unique_ptr<BrowsePageNavigation> CreateDashboardNavigation(CorvaneViewModel& viewModel) override;
    std::unique_ptr<ListPageNavigation> CreateRadioNavigation(CorvaneViewModel& viewModel) override;
    std::unique_ptr<ListPageNavigation> CreatePodcastNavigation(CorvaneViewModel& viewModel) override;
    std::unique_ptr<EpisodePageNavigation> CreateEpisodeNavigation(CorvaneViewModel& viewModel) override;
    std::unique_ptr<RecordPageNavigation> CreateRecordNavigation(CorvaneViewModel& viewModel) override;
    std::unique_ptr<PageContentUpdater> CreateStatusUpdater(CorvaneViewModel& viewModel) override;
    std::unique_ptr<ReplaceableViewModel> CreateTilesViewModel() override;

private:
    const std::shared_ptr<NavigationViewModelFactory> others;
};

} // namespace Corvane::ViewModel
