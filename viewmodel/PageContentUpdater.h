#pragma once

#include "common/PageKinds.h"
#include "types/LivingItems/ControllerStatus.h"
#include "viewmodel/ReplaceableViewModel.h"

#include <QList>

#include <memory>

namespace Corvane::ViewModel {

// The status updater as the shared navigation uses it: after a page was rebuilt, the live
// statuses it keeps are applied to the page's new items; the episode page reads them to find
// the episode that plays.
class PageContentUpdater : public ReplaceableViewModel {
    Q_OBJECT

public:
    using ReplaceableViewModel::ReplaceableViewModel;

    virtual void UpdatePageContentFromHistoryList(Common::ActivePageName activePage) = 0;
    // The statuses of the running controllers, one per controller, in the updater's order.
    virtual QList<std::shared_ptr<Types::LivingItems::ControllerStatus>> HistoryStatuses() const = 0;
};

} // namespace Corvane::ViewModel
