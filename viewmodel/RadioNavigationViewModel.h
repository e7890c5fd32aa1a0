#pragma once

#include "types/Base/BroadcastAnswer.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/RequestSequence.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::ViewModel {

class ActivePageModel;
class CorvaneViewModel;
class NavigationControllerModule;

namespace Modules::Request {
class RequestControllerModule;
}
namespace Modules::Session {
class SessionControllerModule;
}
namespace Modules::Size {
class SizeControllerModule;
}

// The radio page: the browse tree of stations from its home view down, and the station
// search, built from the server's radio list views into the page state for the layout style.
//
// Every load, search, refresh and item navigation is numbered when it goes out; an answer
// that comes back after a newer one went out is dropped (none), so typing shows the result
// of what was typed last. After deactivate() the answers still on their way are dropped too.
// Requests are not caught: a failure faults the task and leaves the page state as it was.
// UI thread only; the operations resume there.
class RadioNavigationViewModel : public ListPageNavigation {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::PageStateModel* broadcastPageState READ BroadcastPageState CONSTANT)

public:
    using Answer = std::shared_ptr<Types::Base::BroadcastAnswer>;
    using Navigation = std::optional<NavigationTuple>;
    using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

    // Takes the central view model's active page, session, request, size and navigation
    // modules once; sends nothing.
    explicit RadioNavigationViewModel(CorvaneViewModel& corvaneViewModel);
    ~RadioNavigationViewModel() override;

    void deactivate() override;
    PageStateModel* BroadcastPageState() const override { return broadcastPageState.get(); }
    // The path the last item navigation requested; empty at first and from each home load.
    QString LatestPath() const { return latestPath; }

    // The home view with the column count as divider; the list is kept whole. The page is
    // built, then the live statuses are applied.
    QCoro::Task<> LoadRadioPage();
    // The query is the text already encoded (SearchQueryEncoder); the divider is the column
    // count plus one. Only the items with a target stay; the live statuses are applied before
    // the page is built. The radio page to show, or none for another answer.
    QCoro::Task<Navigation> SearchOnRadioPage(QString query);
    // The page shown, again: a station goes into the header unit (one without its data is
    // skipped and logged), a radio list rebuilds the page with only the items with a target.
    QCoro::Task<> RefreshRadioPage();
    // A tapped item: its link resolved below the base path of the list it came from, plus its
    // search query. A station gives the single station page (the tapped item kept in the
    // answer; the buttons set only for "radio"); a radio or favourites list is built in place
    // with only the items with a target and gives the radio page. None otherwise, also for an
    // item without a link.
    QCoro::Task<Navigation> RadioItemNavigation(Item item, QString resourceType);
    // A station by its id, as the server answers; the page state is not touched. None without
    // an id, and nothing is sent.
    QCoro::Task<Answer> GetRadioItemFromUid(QString itemUid, QString resourceType);

    void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView) override;
    void ReactivateTemplateSelectors();
    void NullableSource();
    // The dashboard's list margin: 86 at the bottom while the footer shows, none otherwise.
    void SetCoexistenceWithFooter(bool coexistence);

    // The divider a search sends: the column count plus one, so 0 in the "List" layout.
    int SearchTileCountDivider() const;
    // The search box's text in the form SearchOnRadioPage takes.
    Q_INVOKABLE static QString encodeSearchQuery(const QString& text);

    QCoro::Task<> RefreshPage() override { return RefreshRadioPage(); }
    QCoro::Task<Navigation> ItemNavigation(Item item, QString resource) override
    {
        return RadioItemNavigation(std::move(item), std::move(resource));
    }

private:
    // Whether the answer to that request is still the one to show.
    bool IsCurrent(int request) const { return requests.IsCurrent(request); }
    // Base path and latest breadcrumb (fallback "Radio") from a radio list.
    void TakeListHeader(const Types::Base::BroadcastListView& listView,
                        const std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>>& breadcrumbs);
    void UpdateStatuses() const;
    void SetButtons(const Answer& answer) const;

    CorvaneViewModel& corvaneViewModel;
    ActivePageModel& activePage;
    const Modules::Session::SessionControllerModule& sessionController;
    const Modules::Request::RequestControllerModule& requestController;
    const Modules::Size::SizeControllerModule& sizeController;
    NavigationControllerModule& navigationController;
    const std::unique_ptr<PageStateModel> broadcastPageState;
    QString latestPath = QStringLiteral("");
    RequestSequence requests;
};

} // namespace Corvane::ViewModel
