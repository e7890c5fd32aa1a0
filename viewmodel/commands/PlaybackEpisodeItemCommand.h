#pragma once

#include "viewmodel/commands/ContextPlayItemCommand.h"

namespace Corvane::ViewModel {

// The play button of an episode in a podcast's list. UI thread only.
class PlaybackEpisodeItemCommand final : public ContextPlayItemCommand {
    Q_OBJECT

public:
    explicit PlaybackEpisodeItemCommand(PlaybackCommands* playbackController, QObject* parent = nullptr);
};

} // namespace Corvane::ViewModel
