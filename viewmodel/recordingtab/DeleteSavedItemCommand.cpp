#include "viewmodel/recordingtab/DeleteSavedItemCommand.h"

#include "platform/async/FireAndForget.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"

#include <QPointer>

namespace Corvane::ViewModel::RecordingTab {

DeleteSavedItemCommand::DeleteSavedItemCommand(RecordNavigationViewModel* recordNavigation, QObject* parent)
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
    const auto localItem = std::dynamic_pointer_cast<Types::Local::BroadcastLocalListItem>(item);
    if (!recordNavigation || !localItem || !localItem->file)
        co_return;
    QPointer<RecordNavigationViewModel> navigation(recordNavigation);
    if (localItem->file->fileType == 3)
        co_await navigation->DownloadedViewer()->DeleteItem(localItem);
    else
        co_await navigation->RecordedViewer()->DeleteItem(localItem);
    if (navigation)
        navigation->CheckForItemsExisting();
}

void DeleteSavedItemCommand::deactivate() { recordNavigation = nullptr; }

} // namespace Corvane::ViewModel::RecordingTab
