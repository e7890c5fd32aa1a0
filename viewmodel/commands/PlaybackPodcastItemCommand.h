#pragma once

#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/commands/ContextPlayItemCommand.h"

#include <QPointer>

namespace Corvane::ViewModel {

// The play button of a podcast in a list. UI thread only.
class PlaybackPodcastItemCommand final : public ContextPlayItemCommand {
    Q_OBJECT

public:
    PlaybackPodcastItemCommand(PlaybackCommands* playbackController, ListPageNavigation* podcastNavigation,
                               QObject* parent = nullptr);

    // True while the playback module and the podcast page's view model are set.
    bool CanExecute(const QVariant& parameter) const override;
    void deactivate() override;

private:
    QPointer<ListPageNavigation> podcastNavigation;
};

} // namespace Corvane::ViewModel
