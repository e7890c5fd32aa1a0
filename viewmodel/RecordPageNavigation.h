#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/ReplaceableViewModel.h"

#include <QCoroTask>

#include <optional>

namespace Corvane::ViewModel {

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
};

} // namespace Corvane::ViewModel
