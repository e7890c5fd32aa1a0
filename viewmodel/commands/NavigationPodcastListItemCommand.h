#pragma once

#include "viewmodel/commands/ItemNavigationCommand.h"

namespace Corvane::ViewModel {

// The tap on an item of the podcast page: opens "EpisodePage" when the podcast view model's answer for the
// resource "podcast" holds a podcast page. UI thread only.
class NavigationPodcastListItemCommand final : public ItemNavigationCommand {
    Q_OBJECT

public:
    NavigationPodcastListItemCommand(FrameNavigatorViewModel* frameNavigator, ListPageNavigation* podcastNavigation,
                                     QObject* parent = nullptr);
};

} // namespace Corvane::ViewModel
