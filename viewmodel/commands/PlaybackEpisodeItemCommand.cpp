/*
 * Narrows ContextPlayItemCommand to podcast episodes by passing it a type test.
 */
#include "viewmodel/commands/PlaybackEpisodeItemCommand.h"

#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"

namespace Corvane::ViewModel {

PlaybackEpisodeItemCommand::PlaybackEpisodeItemCommand(PlaybackCommands* playbackController, QObject* parent)
    : ContextPlayItemCommand(
        playbackController,
        [](const Types::Base::BroadcastBaseItem& item) {
            // The pointer form of the cast gives null for another kind, where the reference form
            // would throw. Types derived from the episode item pass too.
            return dynamic_cast<const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(&item)
                != nullptr;
        },
        parent)
{
}

} // namespace Corvane::ViewModel
