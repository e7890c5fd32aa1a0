/*
 * Builds the page view models and swaps them in one at a time. Activation creates each object and
 * hands it to its setter, which passes it with its signal to one shared template for the swap.
 * Each is in place before the next is created, so a later creation can already find the earlier
 * ones here.
 */
#include "viewmodel/NavigationControllerModule.h"

#include "viewmodel/NavigationViewModelFactory.h"
#include "viewmodel/PageNavigationViewModel.h"

#include <utility>

namespace Corvane::ViewModel {

namespace {

// The old object is told first, then the new one is offered, then the old one goes: a page
// that rebinds on the notice never reads a destroyed object.
template <typename T, typename Notify>
void replaceViewModel(std::unique_ptr<T>& held, std::unique_ptr<T> value, Notify notify)
{
    if (held)
        held->deactivate();
    // A plain assignment to held would destroy the old object before the notice. Here it lives
    // until this function returns; a slot on a queued connection runs after that and must not
    // touch the old pointer.
    const std::unique_ptr<T> old = std::exchange(held, std::move(value));
    notify();
}

} // namespace

NavigationControllerModule::NavigationControllerModule(QObject* parent) : QObject(parent) {}

// Drops the held objects without calling deactivate on them, which only a replacement does.
// Members go in reverse order of declaration, the tiles first and the module's share of the
// factory last.
NavigationControllerModule::~NavigationControllerModule() = default;

void NavigationControllerModule::SetViewModelFactory(std::shared_ptr<NavigationViewModelFactory> factory)
{
    // Takes effect with the next ActivateModule; the view models already held stay.
    viewModelFactory = std::move(factory);
}

void NavigationControllerModule::ActivateModule(CorvaneViewModel& corvaneViewModel)
{
    // This raw pointer does not keep the factory alive, so SetViewModelFactory must not be called
    // from a slot while the activation runs.
    NavigationViewModelFactory* const factory = viewModelFactory.get();
    // The argument is built before the setter runs, so the new object is constructed while the old
    // one is still held and active. Without a factory, null replaces the old object.
    SetDashboardNavigation(factory ? factory->CreateDashboardNavigation(corvaneViewModel) : nullptr);
    SetRadioNavigation(factory ? factory->CreateRadioNavigation(corvaneViewModel) : nullptr);
    SetPodcastNavigation(factory ? factory->CreatePodcastNavigation(corvaneViewModel) : nullptr);
    SetEpisodeNavigation(factory ? factory->CreateEpisodeNavigation(corvaneViewModel) : nullptr);
    SetRecordNavigation(factory ? factory->CreateRecordNavigation(corvaneViewModel) : nullptr);
    // Built here and not by the factory, so this view model exists after an activation even when
    // no factory is installed.
    SetPageNavigation(std::make_unique<PageNavigationViewModel>(corvaneViewModel));
    SetStatusUpdater(factory ? factory->CreateStatusUpdater(corvaneViewModel) : nullptr);
    SetTilesViewModel(factory ? factory->CreateTilesViewModel() : nullptr);
}

void NavigationControllerModule::SetDashboardNavigation(std::unique_ptr<BrowsePageNavigation> value)
{
    replaceViewModel(dashboardNavigationViewModel, std::move(value), [this] { Q_EMIT dashboardNavigationChanged(); });
}

void NavigationControllerModule::SetRadioNavigation(std::unique_ptr<ListPageNavigation> value)
{
    replaceViewModel(radioNavigationViewModel, std::move(value), [this] { Q_EMIT radioNavigationChanged(); });
}

void NavigationControllerModule::SetPodcastNavigation(std::unique_ptr<ListPageNavigation> value)
{
    replaceViewModel(podcastNavigationViewModel, std::move(value), [this] { Q_EMIT podcastNavigationChanged(); });
}

void NavigationControllerModule::SetEpisodeNavigation(std::unique_ptr<EpisodePageNavigation> value)
{
    replaceViewModel(episodeNavigationViewModel, std::move(value), [this] { Q_EMIT episodeNavigationChanged(); });
}

void NavigationControllerModule::SetRecordNavigation(std::unique_ptr<RecordPageNavigation> value)
{
    replaceViewModel(recordNavigationViewModel, std::move(value), [this] { Q_EMIT recordNavigationChanged(); });
}

void NavigationControllerModule::SetPageNavigation(std::unique_ptr<PageNavigationViewModel> value)
{
    replaceViewModel(pageNavigationViewModel, std::move(value), [this] { Q_EMIT pageNavigationChanged(); });
}

void NavigationControllerModule::SetStatusUpdater(std::unique_ptr<PageContentUpdater> value)
{
    replaceViewModel(statusUpdaterViewModel, std::move(value), [this] { Q_EMIT statusUpdaterChanged(); });
}

void NavigationControllerModule::SetTilesViewModel(std::unique_ptr<ReplaceableViewModel> value)
{
    // The empty callable stands in for a signal. The old object is gone when this returns, so
    // whoever uses the tiles must read the pointer again after a replacement.
    replaceViewModel(tilesViewModel, std::move(value), [] {});
}

} // namespace Corvane::ViewModel
