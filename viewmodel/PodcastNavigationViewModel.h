#pragma once

#include "viewmodel/BrowseListNavigation.h"

namespace Corvane::ViewModel {

// The podcast page: the browse tree of podcasts from its home view down, and the podcast
// search, built from the server's podcast list views into the page state. The twin of the
// radio page with these differences: lists keep their items (only the refresh drops those
// without a target), every list shown is titled "Podcasts", links holding the tree's core
// path are requested as they are, a podcast opens the episode page, and neither the home
// load nor the search applies the live statuses. Requests are not caught; an answer to a
// request that is no longer the newest is dropped (none). UI thread only.
class PodcastNavigationViewModel : public BrowseListNavigation {
    Q_OBJECT
    Q_PROPERTY(bool isLoaded READ IsLoaded)

public:
    using BrowseListNavigation::BrowseListNavigation;

    // False until a home load has finished, and again while one runs.
    bool IsLoaded() const { return isLoaded; }

    // The home view with the column count as divider.
    QCoro::Task<> LoadPodcastPage();
    // The query already encoded; the divider the search divider. The podcast page, or none.
    QCoro::Task<Navigation> SearchOnPodcastPage(QString query);
    // After a load, the last item navigation's path (the home view without a leading "/"
    // before any) again with the given divider; the buttons stay.
    QCoro::Task<> PodcastSizeReloading(int tileCountDivider);
    // A podcast by its id, as the server answers; none without an id, and nothing is sent.
    QCoro::Task<Answer> GetPodcastItemFromUid(QString itemUid, QString resourceType);
    // The page shown, again: a podcast reloads the episode page and puts its episode into the
    // header unit (a view without its data is skipped and logged); a podcast list rebuilds
    // the page with only the items with a target.
    QCoro::Task<> RefreshPodcastPage();
    // A tapped item. A podcast gives the episode page (the podcast put into its state, the
    // buttons always set); a podcast list is built in place as it came and gives the podcast
    // page (the buttons only for "podcast"). None otherwise.
    QCoro::Task<Navigation> PodcastItemNavigation(Item item, QString resourceType);

    // The list's title becomes "Podcasts" first.
    void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView) override;

    QCoro::Task<> RefreshPage() override { return RefreshPodcastPage(); }
    QCoro::Task<Navigation> ItemNavigation(Item item, QString resource) override
    {
        return PodcastItemNavigation(std::move(item), std::move(resource));
    }

private:
    // Base path and latest breadcrumb (fallback "Podcast") from a podcast list.
    void TakeListHeader(const Types::Base::BroadcastListView& listView);

    bool isLoaded = false;
};

} // namespace Corvane::ViewModel
