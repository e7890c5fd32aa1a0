/*
 * Shows the terms page within registration: it keeps the form it was opened with, hides the back
 * button while shown, and carries the answer back to the register page in that same form.
 */
#include "views/pages/TOSPage.h"

#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/SplitViewShell.h"

namespace Corvane::Views {

TOSPage::TOSPage(QQuickItem* parent) : AccountPageFrame(parent) {}

TOSPage::~TOSPage() = default;

ViewModel::CorvaneViewModel* TOSPage::ViewModelOf(const QVariant& parameter)
{
    // Resolved once and then kept, so later calls ignore their parameter.
    if (!inputModel)
        inputModel = registerFormOf(parameter);
    return inputModel ? inputModel->CoreViewModel : AccountPageFrame::ViewModelOf(parameter);
}

void TOSPage::Arrived()
{
    ActivateEntry(Common::ActivePageName::TOSPAGE, viewModel()->PaneShell()->SigninItem());
    SetBackButtonVisible(false);
}

void TOSPage::Leaving() { SetBackButtonVisible(true); }

void TOSPage::Answer(bool accepted)
{
    if (!inputModel)
        return;
    inputModel->TOSAccepted = accepted;
    NavigateFrame(QStringLiteral("RegisterPage"), QVariant::fromValue(inputModel));
}

} // namespace Corvane::Views
