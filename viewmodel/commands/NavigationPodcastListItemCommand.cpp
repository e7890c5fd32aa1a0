/*
 * Configures ItemNavigationCommand for podcasts by giving it the resource word, the page name and
 * the test for the answer. The checks, the waiting and the navigation all happen in the base.
 */
#include "viewmodel/commands/NavigationPodcastListItemCommand.h"

#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"

namespace Corvane::ViewModel {

NavigationPodcastListItemCommand::NavigationPodcastListItemCommand(FrameNavigatorViewModel* frameNavigator,
                                                                   ListPageNavigation* podcastNavigation,
                                                                   QObject* parent)
    : ItemNavigationCommand(
        frameNavigator, podcastNavigation, QStringLiteral("podcast"), QStringLiteral("EpisodePage"),
        [](const Types::Base::BroadcastAnswer& answer) {
            // The lambda captures nothing, which lets it convert to the plain function pointer
            // HoldsSingleView.
            return answer.IsSingleViewPresent<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>();
        },
        parent)
{
}

} // namespace Corvane::ViewModel
