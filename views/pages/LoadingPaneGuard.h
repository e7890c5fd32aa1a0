#pragma once

#include <QPointer>

namespace Corvane::ViewModel {
class MessageShowingViewModel;
}

namespace Corvane::Views {

// Shows the blocking "Loading…" pane for its lifetime, so a load that fails or returns early
// never leaves the window blocked behind it.
class LoadingPaneGuard {
public:
    explicit LoadingPaneGuard(ViewModel::MessageShowingViewModel* messages);
    ~LoadingPaneGuard();
    LoadingPaneGuard(const LoadingPaneGuard&) = delete;
    LoadingPaneGuard& operator=(const LoadingPaneGuard&) = delete;

private:
    QPointer<ViewModel::MessageShowingViewModel> messages;
};

} // namespace Corvane::Views
