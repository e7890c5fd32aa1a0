/*
 * Starts one play-or-pause request for the item in the parameter. The item must pass both the cast
 * and the kind test that the derived command gave to the constructor, and the request then runs
 * without being waited for.
 */
#include "viewmodel/commands/ContextPlayItemCommand.h"

#include "platform/async/FireAndForget.h"
#include "viewmodel/PlaybackCommands.h"

namespace Corvane::ViewModel {

ContextPlayItemCommand::ContextPlayItemCommand(PlaybackCommands* playbackController, Accepts accepts, QObject* parent)
    : ListItemCommand(parent), playbackController(playbackController), accepts(accepts)
{
}

bool ContextPlayItemCommand::CanExecute(const QVariant&) const { return playbackController != nullptr; }

void ContextPlayItemCommand::deactivate() { playbackController = nullptr; }

void ContextPlayItemCommand::Execute(const QVariant& parameter)
{
    auto item = ItemOf<Types::Base::BroadcastBaseItem>(parameter);
    if (!item || !accepts(*item) || !CanExecute(parameter))
        return;
    // Captures the pointer and the item by value, never this, so the callable does not depend on
    // the command's later state.
    Platform::fireAndForget([playback = playbackController,
                             item = std::move(item)]() { return playback->ContextPlayPauseButtonClick(item); },
                            QStringLiteral("Play or pause from a list"));
}

} // namespace Corvane::ViewModel
