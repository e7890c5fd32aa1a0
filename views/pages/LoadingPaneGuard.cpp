/*
 * Ties the progress pane to a scope: construction shows it, destruction hides it.
 */
#include "views/pages/LoadingPaneGuard.h"

#include "common/device/Localization.h"
#include "viewmodel/MessageShowingViewModel.h"

namespace Corvane::Views {

LoadingPaneGuard::LoadingPaneGuard(ViewModel::MessageShowingViewModel* messages) : messages(messages)
{
    if (messages)
        messages->ShowMessageProgress(Common::Localization::GetString(QStringLiteral("uiBlock_loadingPage")), true);
}

LoadingPaneGuard::~LoadingPaneGuard()
{
    // The QPointer is null if the view model died first.
    if (messages)
        messages->HideMessageProgress();
}

} // namespace Corvane::Views
