#pragma once

#include "types/Base/BroadcastAnswer.h"
#include "types/Requests/CommonParameters.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/PageNavigationViewModel.h"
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

// What the radio and the podcast page view models share: the modules they take from the
// central view model, their page state, the path of the last item navigation and the
// numbering of the requests that rebuild the page.
//
// Every request that rebuilds the page is numbered when it goes out; an answer that comes
// back after a newer one went out is dropped, so the page shows the answer to what was asked
// last. After deactivate() the answers still on their way are dropped too.
// UI thread only.
class BrowseListNavigation : public ListPageNavigation {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::PageStateModel* broadcastPageState READ BroadcastPageState CONSTANT)

public:
    using Answer = std::shared_ptr<Types::Base::BroadcastAnswer>;
    using Navigation = std::optional<NavigationTuple>;
    using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

    // Takes the central view model's active page, session, request, size and navigation
    // modules once; sends nothing.
    explicit BrowseListNavigation(CorvaneViewModel& corvaneViewModel);
    ~BrowseListNavigation() override;

    void deactivate() override;
    PageStateModel* BroadcastPageState() const override { return broadcastPageState.get(); }
    // The path the last item navigation requested; empty at first and from each home load.
    QString LatestPath() const { return latestPath; }

    void ReactivateTemplateSelectors();
    void NullableSource();
    // The divider a search sends: the column count plus one, so 0 in the "List" layout.
    int SearchTileCountDivider() const;
    // The search box's text in the form the searches take.
    Q_INVOKABLE static QString encodeSearchQuery(const QString& text);

protected:
    bool IsCurrent(int request) const { return requests.IsCurrent(request); }
    int NextRequest() { return requests.Next(); }
    void UpdateStatuses() const;
    void SetButtons(const Answer& answer) const;
    QCoro::Task<Answer> SendCommon(std::shared_ptr<Types::Requests::CommonParameters> parameters) const;
    // The last breadcrumb of a list view of that exact page type, or a new one with the
    // fallback text.
    template <typename Page>
    static std::shared_ptr<Types::Base::BroadcastBreadcrumb>
    LatestBreadcrumbOf(const Types::Base::BroadcastListView& listView, const QString& fallbackText)
    {
        return PageNavigationViewModel::GetLatestBreadcrumb(static_cast<const Page&>(listView).breadcrumbs,
                                                            fallbackText);
    }

    CorvaneViewModel& corvaneViewModel;
    ActivePageModel& activePage;
    const Modules::Session::SessionControllerModule& sessionController;
    const Modules::Request::RequestControllerModule& requestController;
    const Modules::Size::SizeControllerModule& sizeController;
    NavigationControllerModule& navigationController;
    const std::unique_ptr<PageStateModel> broadcastPageState;
    QString latestPath = QStringLiteral("");

private:
    RequestSequence requests;
};

} // namespace Corvane::ViewModel
