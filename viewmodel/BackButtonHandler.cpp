/*
 * Turns a back request into a page change. The source and the view model may arrive in either
 * order, and listening starts once both are there. A request is claimed or declined at once, and
 * the navigation then runs as a coroutine nobody waits for. Its target depends on the active page
 * and, for radio and podcast pages, on the server's answer.
 */
#include "viewmodel/BackButtonHandler.h"

#include "platform/async/FireAndForget.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/ports/BackSource.h"
#include "viewmodel/ports/FrameHost.h"

namespace Corvane::ViewModel {

using Common::ActivePageName;

BackButtonHandler::BackButtonHandler(QObject* parent) : QObject(parent) {}

BackButtonHandler::~BackButtonHandler() = default;

void BackButtonHandler::SetBackSource(Ports::BackSource* source)
{
    // Dropping the old link first lets Subscribe() attach to the new source; with a null source
    // the handler stays unlinked.
    backSubscription.reset();
    backSource = source;
    // Before activation there is nothing to navigate with, so ActivateComponent subscribes later.
    if (navigationController)
        Subscribe();
}

void BackButtonHandler::Subscribe()
{
    if (backSource && !backSubscription.isLinked()) {
        backSubscription = backSource->SubscribeBackRequested(
            [this](bool& handled) { BackButtonHandler_BackRequested(handled); });
    }
}

void BackButtonHandler::ActivateComponent(CorvaneViewModel& viewModel)
{
    // These pointers are kept without ownership, so the view model and its parts must outlive
    // their use here.
    corvaneViewModel = &viewModel;
    activePage = viewModel.ActivePage();
    frameNavigator = viewModel.FrameNavigator();
    navigationController = viewModel.NavigationController();
    // One subscription for the life of the source: a second activation adds none.
    Subscribe();
}

void BackButtonHandler::BackButtonHandler_BackRequested(bool& handled)
{
    // The controller is tested first because activePage is also null until activation. A request
    // another listener has already handled is left alone.
    if (!navigationController || handled || activePage->ActivePage() == ActivePageName::DASHBOARD)
        return;
    // Set before GoBack starts, because the caller reads the flag on return, when GoBack may still
    // be waiting for the server. The request therefore counts as handled even if no page opens.
    handled = true;
    Platform::fireAndForget(GoBack(), QStringLiteral("Back navigation"));
}

// Members are used again after each co_await, so the handler and the frame navigator must still
// exist when the server answers.
QCoro::Task<> BackButtonHandler::GoBack()
{
    // Read once, before any wait: the choice follows the page on which back was asked for, even if
    // another page opens meanwhile.
    const ActivePageName page = activePage->ActivePage();
    PageNavigationViewModel* const pageNavigation = navigationController->PageNavigation();
    const auto emptyTuple = QVariant::fromValue(NavigationTuple{corvaneViewModel, nullptr, QStringLiteral("")});
    // A missing page navigation counts as a disabled button, which also guards the calls on it
    // further down.
    if (!pageNavigation || !pageNavigation->IsBackButtonEnabled()) {
        if (page == ActivePageName::DEBUG) {
            // The settings page is not one of the pages opened by name.
            if (Ports::FrameHost* frame = frameNavigator->Frame())
                frame->Navigate(QStringLiteral("SettingsPage"), emptyTuple);
        } else if (page == ActivePageName::REGISTER) {
            frameNavigator->NavigateTo(QStringLiteral("SigninPage"), emptyTuple);
        } else {
            GoToDashboard();
        }
        co_return;
    }

    using Types::Podcast::Podcast::BroadcastPodcastListView;
    using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView;
    using Types::Radio::BroadcastRadioListView;
    using Types::Radio::BroadcastRadioSingleStationEntity;
    // Opened only for an answer of the kind the page expects; any other answer was already
    // built into the page on screen.
    const auto openFor = [this](const PageNavigationViewModel::Navigation& navigation, bool fits,
                                const QString& pageName) {
        if (navigation && fits)
            frameNavigator->NavigateTo(pageName, QVariant::fromValue(*navigation));
    };
    switch (page) {
    // The list and single pages send the same back command and differ only in the answer they
    // accept. From the list, only a single-station answer opens a page.
    case ActivePageName::RADIO: {
        const auto navigation = co_await pageNavigation->RadioBackButtonExecute(QString());
        // The test of navigation is needed here as well as in openFor, because the argument is
        // evaluated before openFor runs.
        openFor(navigation, navigation && navigation->answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>(),
                QStringLiteral("SingleRadioPage"));
        break;
    }
    case ActivePageName::SINGLE_RADIO: {
        const auto navigation = co_await pageNavigation->RadioBackButtonExecute(QString());
        openFor(navigation, navigation && navigation->answer->IsListViewPresent<BroadcastRadioListView>(),
                QStringLiteral("RadioPage"));
        break;
    }
    case ActivePageName::PODCAST: {
        const auto navigation = co_await pageNavigation->PodcastBackButtonExecute(QString());
        openFor(navigation, navigation && navigation->answer->IsSingleViewPresent<BroadcastPodcastSinglePodcastView>(),
                QStringLiteral("EpisodePage"));
        break;
    }
    // The reverse of PODCAST: only a list answer leads to another page.
    case ActivePageName::EPISODE: {
        const auto navigation = co_await pageNavigation->PodcastBackButtonExecute(QString());
        openFor(navigation, navigation && navigation->answer->IsListViewPresent<BroadcastPodcastListView>(),
                QStringLiteral("PodcastPage"));
        break;
    }
    // A local file has no server view to go back to, so the page opens with the empty tuple.
    case ActivePageName::SINGLE_LOCAL: frameNavigator->NavigateTo(QStringLiteral("RecordPage"), emptyTuple); break;
    default: GoToDashboard(); break;
    }
}

// Empties the dashboard's server and local item sources before opening the page. Without a
// dashboard navigation there is nothing to clear, and the page still opens.
void BackButtonHandler::GoToDashboard()
{
    if (BrowsePageNavigation* dashboard = navigationController->DashboardNavigation()) {
        dashboard->BroadcastPageState()->ServerItemsCollectionViewSource()->SetSource(std::nullopt);
        dashboard->BroadcastPageState()->LocalItemsCollectionViewSource()->SetSource(std::nullopt);
    }
    frameNavigator->NavigateTo(QStringLiteral("DashboardPage"),
                               QVariant::fromValue(NavigationTuple{corvaneViewModel, nullptr, QStringLiteral("")}));
}

} // namespace Corvane::ViewModel
