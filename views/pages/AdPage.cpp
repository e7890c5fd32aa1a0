/*
 * Shows an advertisement page whose address comes from the session's dialog data. Arrival sets the
 * menu and back button; the base's Load reaches LoadAdContent through PageLoaded.
 */
#include "views/pages/AdPage.h"

#include "types/ClientInfo/AppAdDialogInfo.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QUrl>

namespace Corvane::Views {

AdPage::AdPage(QQuickItem* parent) : AccountPageFrame(parent) {}

AdPage::~AdPage() = default;

void AdPage::Arrived()
{
    ActivateEntry(Common::ActivePageName::ADPAGE, viewModel()->PaneShell()->PlatformsItem());
    SetBackButtonVisible(true);
}

void AdPage::PageLoaded() { LoadAdContent(); }

void AdPage::LoadAdContent()
{
    auto* session = viewModel()->SessionController();
    // Each level may be absent, and any gap leaves the address as it was, with no signal.
    if (!session || !session->DialogInfo() || !session->DialogInfo()->AppAdInfo())
        return;
    const auto& description = session->DialogInfo()->AppAdInfo()->DialogDescription();
    if (!description || !description->General || description->General->content.isEmpty())
        return;
    const QUrl address(description->General->content, QUrl::StrictMode);
    // An address without a scheme, such as "example.com/ad", counts as relative and is not taken.
    if (!address.isValid() || address.isRelative())
        return;
    adAddress = address.toString(QUrl::FullyEncoded);
    Q_EMIT adAddressChanged();
}

} // namespace Corvane::Views
