/*
 * Resolves a tapped item through the page's view model and opens a page with the answer. Execute
 * checks the parameter and starts Navigate, which waits for the view model and then applies the
 * derived command's test before it navigates. An absent or unsuitable answer leaves the current
 * page as it is.
 */
#include "viewmodel/commands/ItemNavigationCommand.h"

#include "platform/async/FireAndForget.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/ListPageNavigation.h"

namespace Corvane::ViewModel {

ItemNavigationCommand::ItemNavigationCommand(FrameNavigatorViewModel* frameNavigator, ListPageNavigation* navigation,
                                             QString resource, QString pageName, HoldsSingleView holdsSingleView,
                                             QObject* parent)
    : ListItemCommand(parent), frameNavigator(frameNavigator), navigation(navigation), resource(std::move(resource)),
      pageName(std::move(pageName)), holdsSingleView(holdsSingleView)
{
}

bool ItemNavigationCommand::CanExecute(const QVariant&) const { return navigation != nullptr; }

void ItemNavigationCommand::deactivate() { navigation = nullptr; }

void ItemNavigationCommand::Execute(const QVariant& parameter)
{
    auto item = ItemOf<Types::Base::BroadcastBaseItem>(parameter);
    if (!item || !CanExecute(parameter))
        return;
    Platform::fireAndForget(Navigate(std::move(item)), QStringLiteral("Item navigation to ") + pageName);
}

QCoro::Task<> ItemNavigationCommand::Navigate(std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    // The command can be deleted while the answer is awaited. This local lives in the coroutine's
    // frame and turns null in that case.
    const QPointer<ItemNavigationCommand> self(this);
    const auto result = co_await navigation->ItemNavigation(std::move(item), resource);
    // self has to be tested first, because holdsSingleView, frameNavigator and pageName are all
    // members of the command.
    if (!self || !result || !result->answer || !holdsSingleView(*result->answer) || !frameNavigator)
        co_return;
    frameNavigator->NavigateTo(pageName, QVariant::fromValue(*result));
}

} // namespace Corvane::ViewModel
