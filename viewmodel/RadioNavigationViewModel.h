#pragma once

#include "viewmodel/BrowseListNavigation.h"

namespace Corvane::ViewModel {

// The radio page: the browse tree of stations from its home view down, and the station
// search, built from the server's radio list views into the page state for the layout style.
// Requests are not caught: a failure faults the task and leaves the page state as it was;
// an answer to a request that is no longer the newest is dropped (none). UI thread only; the
// operations resume there.
class RadioNavigationViewModel : public BrowseListNavigation {
    Q_OBJECT

public:
    using BrowseListNavigation::BrowseListNavigation;

    // The home view with the column count as divider; the list is kept whole. The page is
    // built, then the live statuses are applied.
    QCoro::Task<> LoadRadioPage();
    // The query is the text already encoded (SearchQueryEncoder), the divider the search
    // divider. Only the items with a target stay; the page is built, then the live statuses
    // are applied. The radio page to show, or none for another answer.
    QCoro::Task<Navigation> SearchOnRadioPage(QString query);
    // The page shown, again: a station goes into the header unit (one without its data is
    // skipped and logged), a radio list rebuilds the page with only the items with a target.
    QCoro::Task<> RefreshRadioPage();
    // A tapped item: its link resolved below the base path of the list it came from, plus its
    // search query. A station gives the single station page (the tapped item kept in the
    // answer; the buttons set only for "radio"; one without its data is skipped and logged);
    // a radio or favourites list is built in place with only the items with a target and
    // gives the radio page. None otherwise, also for an item without a link.
    QCoro::Task<Navigation> RadioItemNavigation(Item item, QString resourceType);
    // What a tap does with the server's answer to it, once it has come.
    Navigation TakeItemAnswer(const Answer& answer, Item item, const QString& resourceType);
    // A station by its id, as the server answers; the page state is not touched. None without
    // an id, and nothing is sent.
    QCoro::Task<Answer> GetRadioItemFromUid(QString itemUid, QString resourceType);

    void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView) override;
    // The dashboard's list margin: 86 at the bottom while the footer shows, none otherwise.
    void SetCoexistenceWithFooter(bool coexistence);

    QCoro::Task<> RefreshPage() override { return RefreshRadioPage(); }
    QCoro::Task<Navigation> ItemNavigation(Item item, QString resource) override
    {
        return RadioItemNavigation(std::move(item), std::move(resource));
    }

private:
    // Base path and latest breadcrumb (fallback "Radio") from a list of that exact type.
    template <typename Page> void TakeListHeader(const Types::Base::BroadcastListView& listView);
};

} // namespace Corvane::ViewModel
