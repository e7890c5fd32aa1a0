#pragma once

#include "viewmodel/commands/ItemNavigationCommand.h"

namespace Corvane::ViewModel {

// The tap on an item of the radio page: opens "SingleRadioPage" when the radio view model's answer for the
// resource "radio" holds a station page. UI thread only.
class NavigationRadioListItemCommand final : public ItemNavigationCommand {
    Q_OBJECT

public:
    NavigationRadioListItemCommand(FrameNavigatorViewModel* frameNavigator, ListPageNavigation* radioNavigation,
                                   QObject* parent = nullptr);
};

} // namespace Corvane::ViewModel
