/*
 * Routes a menu request to the builder of the named page and gathers the data those builders read.
 * SourcesOf is called first and its MenuSources goes into CreateMenu, so the builders see the
 * status lists as they were when the sources were taken.
 */
#include "viewmodel/menus/MenuFlyoutFactory.h"

#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/PageContentUpdater.h"
#include "viewmodel/TilesViewModel.h"
#include "viewmodel/menus/MenuFlyoutDashboardPageFactory.h"
#include "viewmodel/menus/MenuFlyoutEpisodePageFactory.h"
#include "viewmodel/menus/MenuFlyoutPodcastPageFactory.h"
#include "viewmodel/menus/MenuFlyoutRadioPageFactory.h"
#include "viewmodel/menus/MenuFlyoutRecordPageFactory.h"

#include <QPointer>

namespace Corvane::ViewModel {

std::optional<QList<Ports::MenuEntry>>
MenuFlyoutFactory::CreateMenu(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item, const QString& pageName,
                              const MenuSources& sources) const
{
    // Page names compare exactly, including case; a name that matches none of the five falls
    // through to std::nullopt.
    if (pageName == u"dashboardPage")
        return MenuFlyoutDashboardPageFactory().CreateMenuForDashboardPage(item, sources);
    if (pageName == u"radioPage")
        return MenuFlyoutRadioPageFactory().CreateMenuForRadioPage(item, sources);
    if (pageName == u"podcastPage")
        return MenuFlyoutPodcastPageFactory().CreateMenuForPodcastPage(item, sources);
    if (pageName == u"episodePage")
        return MenuFlyoutEpisodePageFactory().CreateMenuForPodcastPage(item, sources);
    if (pageName == u"recordPage")
        return MenuFlyoutRecordPageFactory().CreateMenuForRecordPage(item, sources);
    return std::nullopt;
}

MenuSources MenuFlyoutFactory::SourcesOf(const CorvaneViewModel& corvaneViewModel)
{
    MenuSources sources;
    const NavigationControllerModule& navigation = *corvaneViewModel.NavigationController();
    // Without a status updater the history stays empty, and likewise the running list without a
    // controllers module.
    if (const PageContentUpdater* updater = navigation.StatusUpdater())
        sources.history = updater->HistoryStatuses();
    if (const auto* controllers = corvaneViewModel.ControllersController())
        sources.running = controllers->GetAllControllersStates();
    QPointer<TilesViewModel> tiles = qobject_cast<TilesViewModel*>(navigation.TilesViewModel());
    // The tile question is answered when it is asked. The QPointer turns null once the tiles view
    // model is destroyed, and the answer is then false.
    sources.isTilePinned = [tiles](const QString& tileId) { return tiles && tiles->IsTilePinned(tileId); };
    return sources;
}

} // namespace Corvane::ViewModel
