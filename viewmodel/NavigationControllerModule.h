#pragma once

#include "viewmodel/BrowsePageNavigation.h"
#include "viewmodel/EpisodePageNavigation.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/PageContentUpdater.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/RecordPageNavigation.h"

#include <QObject>

#include <memory>

namespace Corvane::ViewModel {

class CorvaneViewModel;
class NavigationViewModelFactory;
class PlaybackUnitPresenter;

// The view models of the list pages, the page navigation, the status updater and the tiles,
// a new set for each activation; pages reach them through the properties. The page view
// models other than the page navigation come from the factory the app installs; without one
// they stay none. The playback units are the playback module's, installed the same way.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class NavigationControllerModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::BrowsePageNavigation* dashboardNavigation READ DashboardNavigation NOTIFY
                   dashboardNavigationChanged)
    Q_PROPERTY(
        Corvane::ViewModel::ListPageNavigation* radioNavigation READ RadioNavigation NOTIFY radioNavigationChanged)
    Q_PROPERTY(Corvane::ViewModel::ListPageNavigation* podcastNavigation READ PodcastNavigation NOTIFY
                   podcastNavigationChanged)
    Q_PROPERTY(Corvane::ViewModel::EpisodePageNavigation* episodeNavigation READ EpisodeNavigation NOTIFY
                   episodeNavigationChanged)
    Q_PROPERTY(
        Corvane::ViewModel::RecordPageNavigation* recordNavigation READ RecordNavigation NOTIFY recordNavigationChanged)
    Q_PROPERTY(
        Corvane::ViewModel::PageNavigationViewModel* pageNavigation READ PageNavigation NOTIFY pageNavigationChanged)
    Q_PROPERTY(Corvane::ViewModel::PageContentUpdater* statusUpdater READ StatusUpdater NOTIFY statusUpdaterChanged)
    // Replaced without a notice.
    Q_PROPERTY(Corvane::ViewModel::ReplaceableViewModel* tilesViewModel READ TilesViewModel)

public:
    explicit NavigationControllerModule(QObject* parent = nullptr);
    ~NavigationControllerModule() override;

    void SetViewModelFactory(std::shared_ptr<NavigationViewModelFactory> factory);
    // Not owned; must outlive the module's use.
    void SetPlaybackUnits(PlaybackUnitPresenter* units) { playbackUnits = units; }
    PlaybackUnitPresenter* PlaybackUnits() const { return playbackUnits; }

    // Makes a new set in this order: dashboard, radio, podcast, episode, record, page
    // navigation, status updater, tiles. Each object it replaces is deactivated first, then
    // the new one is offered (with its notice, except the tiles) and the old one is dropped.
    // A failing constructor ends the activation: the properties set before keep their new
    // objects, the later ones their old ones.
    void ActivateModule(CorvaneViewModel& corvaneViewModel);

    BrowsePageNavigation* DashboardNavigation() const { return dashboardNavigationViewModel.get(); }
    ListPageNavigation* RadioNavigation() const { return radioNavigationViewModel.get(); }
    ListPageNavigation* PodcastNavigation() const { return podcastNavigationViewModel.get(); }
    EpisodePageNavigation* EpisodeNavigation() const { return episodeNavigationViewModel.get(); }
    RecordPageNavigation* RecordNavigation() const { return recordNavigationViewModel.get(); }
    PageNavigationViewModel* PageNavigation() const { return pageNavigationViewModel.get(); }
    PageContentUpdater* StatusUpdater() const { return statusUpdaterViewModel.get(); }
    ReplaceableViewModel* TilesViewModel() const { return tilesViewModel.get(); }

    // Each stores the object (deactivating and dropping the one it replaces) and notifies,
    // also when both are none.
    void SetDashboardNavigation(std::unique_ptr<BrowsePageNavigation> value);
    void SetRadioNavigation(std::unique_ptr<ListPageNavigation> value);
    void SetPodcastNavigation(std::unique_ptr<ListPageNavigation> value);
    void SetEpisodeNavigation(std::unique_ptr<EpisodePageNavigation> value);
    void SetRecordNavigation(std::unique_ptr<RecordPageNavigation> value);
    void SetPageNavigation(std::unique_ptr<PageNavigationViewModel> value);
    void SetStatusUpdater(std::unique_ptr<PageContentUpdater> value);
    // Without a notice.
    void SetTilesViewModel(std::unique_ptr<ReplaceableViewModel> value);

Q_SIGNALS:
    void dashboardNavigationChanged();
    void radioNavigationChanged();
    void podcastNavigationChanged();
    void episodeNavigationChanged();
    void recordNavigationChanged();
    void pageNavigationChanged();
    void statusUpdaterChanged();

private:
    std::shared_ptr<NavigationViewModelFactory> viewModelFactory;
    PlaybackUnitPresenter* playbackUnits = nullptr;
    std::unique_ptr<BrowsePageNavigation> dashboardNavigationViewModel;
    std::unique_ptr<ListPageNavigation> radioNavigationViewModel;
    std::unique_ptr<ListPageNavigation> podcastNavigationViewModel;
    std::unique_ptr<EpisodePageNavigation> episodeNavigationViewModel;
    std::unique_ptr<PageNavigationViewModel> pageNavigationViewModel;
    std::unique_ptr<PageContentUpdater> statusUpdaterViewModel;
    std::unique_ptr<RecordPageNavigation> recordNavigationViewModel;
    std::unique_ptr<ReplaceableViewModel> tilesViewModel;
};

} // namespace Corvane::ViewModel
