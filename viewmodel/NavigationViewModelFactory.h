#pragma once

#include <memory>

namespace Corvane::ViewModel {

class BrowsePageNavigation;
class CorvaneViewModel;
class EpisodePageNavigation;
class ListPageNavigation;
class PageContentUpdater;
class RecordPageNavigation;
class ReplaceableViewModel;

// Makes the page view models that the navigation module offers, one new set per activation;
// each reads what it needs from the central view model when it is made. A null result leaves
// that property none. UI thread only.
class NavigationViewModelFactory {
public:
    virtual ~NavigationViewModelFactory() = default;

    virtual std::unique_ptr<BrowsePageNavigation> CreateDashboardNavigation(CorvaneViewModel& viewModel) = 0;
    virtual std::unique_ptr<ListPageNavigation> CreateRadioNavigation(CorvaneViewModel& viewModel) = 0;
    virtual std::unique_ptr<ListPageNavigation> CreatePodcastNavigation(CorvaneViewModel& viewModel) = 0;
    virtual std::unique_ptr<EpisodePageNavigation> CreateEpisodeNavigation(CorvaneViewModel& viewModel) = 0;
    virtual std::unique_ptr<RecordPageNavigation> CreateRecordNavigation(CorvaneViewModel& viewModel) = 0;
    virtual std::unique_ptr<PageContentUpdater> CreateStatusUpdater(CorvaneViewModel& viewModel) = 0;
    virtual std::unique_ptr<ReplaceableViewModel> CreateTilesViewModel() = 0;
};

} // namespace Corvane::ViewModel
