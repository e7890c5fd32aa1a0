/*
 * Shows the radio lists and opens or plays the stations in them, leaving the lists themselves to
 * the radio navigation view model. Arrival marks the pane entry, and Load then fetches the list
 * unless a broadcast answer is already at hand. Opening a station waits for the navigation's
 * answer and goes on only if the same visit to the page is still shown.
 */
#include "views/pages/RadioPage.h"

#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/size/SizeControllerModule.h"

#include <QPointer>

namespace Corvane::Views {

using Common::ActivePageName;

RadioPage::RadioPage(QQuickItem* parent) : BrowsePageFrame(parent) {}

RadioPage::~RadioPage() = default;

ViewModel::RadioNavigationViewModel* RadioPage::Radio() const
{
    auto* vm = viewModel();
    if (!vm || !vm->NavigationController())
        return nullptr;
    // Null also when the navigation object has another type, so each caller tests the result.
    return dynamic_cast<ViewModel::RadioNavigationViewModel*>(vm->NavigationController()->RadioNavigation());
}

ViewModel::ListPageNavigation* RadioPage::BrowseNavigation() const { return Radio(); }

QString RadioPage::BreadcrumbBasePath() const
{
    auto* radio = Radio();
    return radio ? radio->BroadcastPageState()->BaseRadioPath() : QString();
}

void RadioPage::Arrived()
{
    auto* vm = viewModel();
    if (!vm->PaneShell()->RadioItem()->IsItemActive()) {
        // Clears the other entries before marking this one; the reverse order would unmark the
        // radio entry.
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->RadioItem()->SetIsItemActive(true);
    }
    // With a broadcast answer the source is kept, as Load will only reactivate the template
    // selectors.
    if (!BroadcastAnswer()) {
        if (auto* radio = Radio())
            radio->NullableSource();
    }
}

QCoro::Task<> RadioPage::Load()
{
    QPointer<RadioPage> self(this);
    const unsigned arrival = Arrival();
    try {
        auto* vm = viewModel();
        if (!vm)
            co_return;
        // The active page, the footer and the size controller are set before the wait, so they are
        // right even when the list fails to load.
        vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        if (auto* playback = vm->PlaybackController())
            playback->ShowHideFooter();
        vm->SizeController()->SetPage(this);
        auto* radio = Radio();
        if (!radio)
            co_return;
        if (!BroadcastAnswer())
            co_await radio->LoadRadioPage();
        else
            radio->ReactivateTemplateSelectors();
        // The status update belongs to the page on show, so a load that ends after the user has
        // left skips it.
        if (!self || !StillShown(arrival))
            co_return;
        if (auto* status = vm->NavigationController()->StatusUpdater())
            status->UpdatePageContentFromHistoryList(ActivePageName::RADIO);
    } catch (...) {
        // LogCatch is a member, so a failure that arrives after the page was destroyed is dropped
        // without a log entry.
        if (self)
            LogCatch(QStringLiteral("radioPage_Loaded"), std::current_exception());
    }
}

void RadioPage::Leaving()
{
    // Takes back the registration made in Load.
    if (auto* vm = viewModel())
        vm->SizeController()->SetPage(nullptr);
}

QCoro::Task<> RadioPage::Search(QString query)
{
    if (auto* radio = Radio())
        co_await radio->SearchOnRadioPage(std::move(query));
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> RadioPage::HomeView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->RadioHomeButtonExecute(QString());
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> RadioPage::BackView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->RadioBackButtonExecute(QString());
}

QString RadioPage::SinglePageFor(const ViewModel::NavigationTuple& tuple) const
{
    // Only an answer with a single station names a page; a missing answer or a list gives an empty
    // string.
    return tuple.answer && tuple.answer->IsSingleViewPresent<Types::Radio::BroadcastRadioSingleStationEntity>()
        ? QStringLiteral("SingleRadioPage")
        : QString();
}

void RadioPage::ClearSearchQuery()
{
    if (auto* vm = viewModel())
        vm->SearchQuery()->ClearRadioSearchQuery();
}

QCoro::Task<> RadioPage::OpenItem(Item item)
{
    QPointer<RadioPage> self(this);
    // Taken before the wait, so a user who leaves and comes back in the meantime is not sent to
    // the station tapped earlier.
    const unsigned arrival = Arrival();
    auto* radio = Radio();
    if (!radio)
        co_return;
    const auto tuple = co_await radio->RadioItemNavigation(std::move(item), QStringLiteral("radio"));
    // A page left (or gone) while the server answered is not touched.
    if (!self || !StillShown(arrival))
        co_return;
    OpenNavigation(tuple);
}

void RadioPage::PlayItem(const Item& item)
{
    if (!std::dynamic_pointer_cast<Types::Radio::BroadcastRadioListItem>(item))
        return;
    auto* command = viewModel()->CommandsController()->PlaybackRadioItemCommand();
    const QVariant parameter = QVariant::fromValue(item);
    // The command is asked with the same parameter it would run with, and a refusal is silent.
    if (command && command->CanExecute(parameter))
        command->Execute(parameter);
}

} // namespace Corvane::Views
