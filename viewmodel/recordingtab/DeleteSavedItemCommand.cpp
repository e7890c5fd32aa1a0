/*
 * Takes the list item out of a command parameter and hands a saved file on to the page's view
 * model, which does the deleting. Execute starts Delete and returns at once, while a caller that
 * needs to know the end awaits Delete itself.
 */
#include "viewmodel/recordingtab/DeleteSavedItemCommand.h"

#include "platform/async/FireAndForget.h"
#include "types/Local/BroadcastLocalListItem.h"

namespace Corvane::ViewModel::RecordingTab {

DeleteSavedItemCommand::DeleteSavedItemCommand(RecordPageNavigation* recordNavigation, QObject* parent)
    : QObject(parent), recordNavigation(recordNavigation)
{
}

bool DeleteSavedItemCommand::CanExecute(const QVariant&) const { return recordNavigation != nullptr; }

void DeleteSavedItemCommand::Execute(const QVariant& parameter)
{
    Platform::fireAndForget(Delete(parameter.value<std::shared_ptr<Types::Base::BroadcastBaseItem>>()),
                            QStringLiteral("DeleteSavedItemCommand.Execute"));
}

QCoro::Task<> DeleteSavedItemCommand::Delete(std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    // A parameter of another type arrives here as a null pointer, and the cast turns any other
    // kind of item into null too.
    const auto localItem = std::dynamic_pointer_cast<Types::Local::BroadcastLocalListItem>(item);
    if (recordNavigation && localItem && localItem->file)
        co_await recordNavigation->DeleteSavedFile(localItem);
}

void DeleteSavedItemCommand::deactivate() { recordNavigation = nullptr; }

} // namespace Corvane::ViewModel::RecordingTab
