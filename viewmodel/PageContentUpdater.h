#pragma once

#include "common/PageKinds.h"
#include "viewmodel/ReplaceableViewModel.h"

namespace Corvane::ViewModel {

// The status updater as the shared navigation uses it: after a page was rebuilt, the live
// statuses it keeps are applied to the page's new items.
class PageContentUpdater : public ReplaceableViewModel {
    Q_OBJECT

public:
    using ReplaceableViewModel::ReplaceableViewModel;

    virtual void UpdatePageContentFromHistoryList(Common::ActivePageName activePage) = 0;
};

} // namespace Corvane::ViewModel
