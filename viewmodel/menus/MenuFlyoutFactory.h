#pragma once

#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

#include <optional>

namespace Corvane::ViewModel {

class CorvaneViewModel;

// Picks the menu builder of the page on screen by its name ("dashboardPage", "radioPage",
// "podcastPage", "episodePage", "recordPage") and returns its result unchanged; any other
// page has no menu. Stateless; UI thread only.
class MenuFlyoutFactory {
public:
    std::optional<QList<Ports::MenuEntry>> CreateMenu(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                                      const QString& pageName, const MenuSources& sources) const;

    // What the builders read, as it is now: the status updater's history list, the running
    // controllers' statuses and the launcher tiles of the navigation module.
    static MenuSources SourcesOf(const CorvaneViewModel& corvaneViewModel);
};

} // namespace Corvane::ViewModel
