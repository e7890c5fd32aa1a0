#pragma once

#include "viewmodel/ReplaceableViewModel.h"

#include <QCoroTask>

namespace Corvane::ViewModel {

class PageStateModel;

// The view model of a browse page (dashboard, radio, podcast) as the shared navigation, the
// size module and the back handler use it: its page state and the reload of its page.
class BrowsePageNavigation : public ReplaceableViewModel {
    Q_OBJECT

public:
    using ReplaceableViewModel::ReplaceableViewModel;

    virtual PageStateModel* BroadcastPageState() const = 0;
    // Asks the server for the page shown again and rebuilds it.
    virtual QCoro::Task<> RefreshPage() = 0;
};

} // namespace Corvane::ViewModel
