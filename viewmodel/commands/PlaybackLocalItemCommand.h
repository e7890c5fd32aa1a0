#pragma once

#include "viewmodel/commands/ContextPlayItemCommand.h"

namespace Corvane::ViewModel {

// The play button of a saved file of the recordings page (one that has its file). UI thread only.
class PlaybackLocalItemCommand final : public ContextPlayItemCommand {
    Q_OBJECT

public:
    explicit PlaybackLocalItemCommand(PlaybackCommands* playbackController, QObject* parent = nullptr);
};

} // namespace Corvane::ViewModel
