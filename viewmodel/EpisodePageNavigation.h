#pragma once

#include "viewmodel/ReplaceableViewModel.h"

namespace Corvane::ViewModel {

class EpisodePageStateModel;

// The view model of the episode page as the shared navigation uses it: its page state.
class EpisodePageNavigation : public ReplaceableViewModel {
    Q_OBJECT

public:
    using ReplaceableViewModel::ReplaceableViewModel;

    virtual EpisodePageStateModel* EpisodePageState() const = 0;
};

} // namespace Corvane::ViewModel
