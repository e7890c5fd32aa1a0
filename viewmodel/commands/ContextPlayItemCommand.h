#pragma once

#include "viewmodel/commands/ListItemCommand.h"

#include <QCoroTask>

namespace Corvane::ViewModel {

class PlaybackCommands;

// The play button of a podcast, an episode or a saved file in a list: hands the item to the
// playback module's play-or-pause, when the item is of the command's kind. UI thread only.
class ContextPlayItemCommand : public ListItemCommand {
    Q_OBJECT

public:
    using Accepts = bool (*)(const Types::Base::BroadcastBaseItem& item);

    // Not owned; must outlive the command's use.
    ContextPlayItemCommand(PlaybackCommands* playbackController, Accepts accepts, QObject* parent);

    // True while the playback module is set.
    bool CanExecute(const QVariant& parameter) const override;
    void Execute(const QVariant& parameter) override;
    void deactivate() override;

private:
    PlaybackCommands* playbackController;
    const Accepts accepts;
};

} // namespace Corvane::ViewModel
