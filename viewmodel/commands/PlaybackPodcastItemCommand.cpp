/*
 * Narrows the shared item play command to podcast list items and makes it depend on the podcast
 * navigation as well.
 */
#include "viewmodel/commands/PlaybackPodcastItemCommand.h"

#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "viewmodel/ListPageNavigation.h"

namespace Corvane::ViewModel {

PlaybackPodcastItemCommand::PlaybackPodcastItemCommand(PlaybackCommands* playbackController,
                                                       ListPageNavigation* podcastNavigation, QObject* parent)
    : ContextPlayItemCommand(
        playbackController,
        [](const Types::Base::BroadcastBaseItem& item) {
            return dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(&item) != nullptr;
        },
        parent),
      podcastNavigation(podcastNavigation)
{
}

bool PlaybackPodcastItemCommand::CanExecute(const QVariant& parameter) const
{
    // Both conditions are needed: a cleared or destroyed navigation refuses the item before the
    // base class is asked about it.
    return podcastNavigation && ContextPlayItemCommand::CanExecute(parameter);
}

void PlaybackPodcastItemCommand::deactivate()
{
    // Clearing this pointer makes CanExecute false independently of what the base class resets.
    podcastNavigation = nullptr;
    ContextPlayItemCommand::deactivate();
}

} // namespace Corvane::ViewModel
