#pragma once

#include "viewmodel/ports/MenuEntry.h"

#include <QList>
#include <QPointF>

#include <functional>

namespace Corvane::ViewModel::Ports {

// The one shared context menu of the list pages. UI thread only.
class MenuPresenter {
public:
    using Chosen = std::function<void(const MenuEntry& entry)>;

    virtual ~MenuPresenter() = default;

    // Replaces the menu's entries and opens it at position (relative to the app window);
    // chosen runs on the UI thread with the entry the user picks. An empty list only empties it.
    virtual void ShowMenu(const QList<MenuEntry>& entries, QPointF position, Chosen chosen) = 0;
    virtual void HideMenu() = 0;
};

} // namespace Corvane::ViewModel::Ports
