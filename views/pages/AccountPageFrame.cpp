/*
 * Gives account pages their common link to the view model and the shell. A page calls the helpers
 * for menu entry, back button and navigation, while Load runs the shared steps and then hands over
 * to PageLoaded.
 */
#include "views/pages/AccountPageFrame.h"

#include "api/requests/Core.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/TabItemModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/ports/FrameHost.h"
#include "views/shell/MainPage.h"

namespace Corvane::Views {

AccountPageFrame::AccountPageFrame(QQuickItem* parent) : BrowsePageFrame(parent) {}

AccountPageFrame::~AccountPageFrame() = default;

// Needs a view model. A null entry changes the active page alone and leaves the menu as it was.
void AccountPageFrame::ActivateEntry(Common::ActivePageName page, ViewModel::TabItemModel* entry)
{
    auto* vm = viewModel();
    vm->ActivePage()->SetActivePage(page);
    if (entry && !entry->IsItemActive()) {
        // Clearing comes first, since it would otherwise switch off the new entry too.
        vm->PaneShell()->DeactivateAll();
        entry->SetIsItemActive(true);
    }
}

void AccountPageFrame::SetBackButtonVisible(bool visible)
{
    // A client that is not a MainPage leaves the button unchanged.
    if (auto* shell = dynamic_cast<MainPage*>(Api::Core::CorvaneClient()))
        shell->BackSource()->SetBackButtonVisible(visible);
}

void AccountPageFrame::NavigateFrame(const QString& pageName, const QVariant& parameter)
{
    // Without a view model or a frame the request is dropped silently.
    if (auto* vm = viewModel(); vm && vm->FrameNavigator()->Frame())
        vm->FrameNavigator()->Frame()->Navigate(pageName, parameter);
}

QVariant AccountPageFrame::Tuple() const
{
    return QVariant::fromValue(ViewModel::NavigationTuple{viewModel(), nullptr, QStringLiteral("")});
}

QCoro::Task<> AccountPageFrame::Load()
{
    // Without a view model neither the footer nor the page's own step runs; a missing playback
    // controller skips only the footer.
    if (auto* vm = viewModel()) {
        if (auto* playback = vm->PlaybackController())
            playback->ShowHideFooter();
        PageLoaded();
    }
    co_return;
}

QCoro::Task<> AccountPageFrame::OpenItem(Item) { co_return; }

void AccountPageFrame::PlayItem(const Item&) {}

} // namespace Corvane::Views
