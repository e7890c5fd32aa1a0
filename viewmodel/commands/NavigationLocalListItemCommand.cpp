/*
 * Opens the page of a tapped saved file within the call itself. Execute asks the recording tab's
 * view model for the item's target and navigates once the answer proves to be a local file view.
 * The frame navigator is needed as well, though CanExecute does not report on it.
 */
#include "viewmodel/commands/NavigationLocalListItemCommand.h"

#include "common/log/ImprovedLogger.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/RecordPageNavigation.h"

#include <exception>

namespace Corvane::ViewModel {

NavigationLocalListItemCommand::NavigationLocalListItemCommand(FrameNavigatorViewModel* frameNavigator,
                                                               RecordPageNavigation* recordNavigation, QObject* parent)
    : ListItemCommand(parent), frameNavigator(frameNavigator), recordNavigation(recordNavigation)
{
}

bool NavigationLocalListItemCommand::CanExecute(const QVariant&) const { return recordNavigation != nullptr; }

// Clearing this one pointer is enough to stop the command, since Execute checks it through
// CanExecute.
void NavigationLocalListItemCommand::deactivate() { recordNavigation = nullptr; }

void NavigationLocalListItemCommand::Execute(const QVariant& parameter)
{
    auto item = ItemOf<Types::Base::BroadcastBaseItem>(parameter);
    if (!item || !CanExecute(parameter) || !frameNavigator)
        return;
    // Called straight from the user interface: a failure is logged, never thrown into it.
    try {
        // The result is returned directly and not as a task, so nothing can run between the checks
        // above and this call, and the try block covers the navigation too.
        const auto result = recordNavigation->LocalItemFastPlayNavigation(std::move(item));
        // Both the result and its answer may be absent, so each is tested before the next is read.
        // An answer with another kind of view opens nothing.
        if (result && result->answer
            && result->answer->IsSingleViewPresent<Types::Local::BroadcastLocalSingleFileEntity>())
            frameNavigator->NavigateTo(QStringLiteral("SingleLocalPage"), QVariant::fromValue(*result));
    } catch (const std::exception& error) {
        Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(
            QStringLiteral("Saved file navigation failed: ") + QString::fromUtf8(error.what()), QString()));
    }
}

} // namespace Corvane::ViewModel
