#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/ReplaceableViewModel.h"

#include <QCoroTask>

#include <optional>

namespace Corvane::ViewModel {

class PageStateModel;

// The view model of the recordings page as the shared navigation and the list-item command
// use it.
class RecordPageNavigation : public ReplaceableViewModel {
    Q_OBJECT

public:
    using ReplaceableViewModel::ReplaceableViewModel;

    // The single local file page for a saved item, or none; synchronous.
    virtual std::optional<NavigationTuple>
    LocalItemFastPlayNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem> item) = 0;
    // Reloads the list of stations being recorded.
    virtual QCoro::Task<> UpdateOngoing() = 0;
    // Reload the recorded files or the downloaded episodes after a controller wrote a new file.
    virtual QCoro::Task<> UpdateRecordedStreams() = 0;
    virtual QCoro::Task<> UpdateDownloadedEpisodes() = 0;
    // The page state of the ongoing block, whose list the status updater's tick counts.
    virtual PageStateModel* OngoingPageState() const = 0;
    // Deletes a saved file after asking (a downloaded episode from the downloads block, any other
    // from the recordings block), then looks whether any block still has an entry.
    virtual QCoro::Task<> DeleteSavedFile(std::shared_ptr<Types::Local::BroadcastLocalListItem> item) = 0;
};

} // namespace Corvane::ViewModel
