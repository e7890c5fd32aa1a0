/*
 * Holds the plumbing below the list pages: it binds the central view model's modules once, leaves
 * the shape of the page state to BrowsePageLayout and sends requests with the session module's
 * current data. Derived classes number their requests with NextRequest, test the answer with
 * IsCurrent, and then pass it on through SetButtons and UpdateStatuses.
 */
#include "viewmodel/BrowseListNavigation.h"

#include "viewmodel/BrowsePageLayout.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/SearchQueryEncoder.h"

namespace Corvane::ViewModel {

// The pointers are dereferenced without a test and kept as references, so the modules must exist
// already and outlive this object. CorvaneViewModel makes them in its constructor and never
// replaces them.
BrowseListNavigation::BrowseListNavigation(CorvaneViewModel& viewModel)
    : corvaneViewModel(viewModel), activePage(*viewModel.ActivePage()),
      sessionController(*viewModel.SessionController()), requestController(*viewModel.RequestController()),
      sizeController(*viewModel.SizeController()), navigationController(*viewModel.NavigationController()),
      broadcastPageState(std::make_unique<PageStateModel>())
{
}

BrowseListNavigation::~BrowseListNavigation() = default;

void BrowseListNavigation::deactivate() { requests.Stop(); }

void BrowseListNavigation::ReactivateTemplateSelectors()
{
    BrowsePageLayout::ReactivateTemplateSelectors(*broadcastPageState);
}

void BrowseListNavigation::NullableSource() { BrowsePageLayout::NullableSource(*broadcastPageState); }

int BrowseListNavigation::SearchTileCountDivider() const { return sizeController.GetActualColumnNumber() + 1; }

QString BrowseListNavigation::encodeSearchQuery(const QString& text) { return SearchQueryEncoder::Encode(text); }

void BrowseListNavigation::UpdateStatuses() const
{
    // The updater is asked for on each call and not stored, because a later activation replaces
    // it. Without one, nothing happens.
    if (PageContentUpdater* updater = navigationController.StatusUpdater())
        updater->UpdatePageContentFromHistoryList(activePage.ActivePage());
}

void BrowseListNavigation::SetButtons(const Answer& answer) const
{
    if (PageNavigationViewModel* pageNavigation = navigationController.PageNavigation())
        pageNavigation->SetNavigationButtonsState(answer);
}

QCoro::Task<BrowseListNavigation::Answer>
BrowseListNavigation::SendCommon(std::shared_ptr<Types::Requests::CommonParameters> parameters) const
{
    // The request module's task is returned without being awaited here, so its result and its
    // failure go straight to the caller.
    return requestController.SendCommonRequest(sessionController.DiscoveredServers(), sessionController.SessionData(),
                                               sessionController.GeoData(), std::move(parameters));
}

} // namespace Corvane::ViewModel
