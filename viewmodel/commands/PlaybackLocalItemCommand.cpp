/*
 * Narrows the shared item play command to saved files: the predicate handed to the base class
 * accepts a local list item only while it carries a file.
 */
#include "viewmodel/commands/PlaybackLocalItemCommand.h"

#include "types/Local/BroadcastLocalListItem.h"

namespace Corvane::ViewModel {

PlaybackLocalItemCommand::PlaybackLocalItemCommand(PlaybackCommands* playbackController, QObject* parent)
    : ContextPlayItemCommand(
        playbackController,
        [](const Types::Base::BroadcastBaseItem& item) {
            const auto* local = dynamic_cast<const Types::Local::BroadcastLocalListItem*>(&item);
            return local && local->file;
        },
        parent)
{
}

} // namespace Corvane::ViewModel
