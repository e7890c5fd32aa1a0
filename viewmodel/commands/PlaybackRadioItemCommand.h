#pragma once

#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/commands/ListItemCommand.h"

#include <QCoroTask>
#include <QPointer>

namespace Corvane::ViewModel {

class PlaybackCommands;

// The play button of a station in a list, by the station's player state: a stopped or paused
// station is started with the station page that the radio view model answers for the
// resource "footer" (no page is opened); a connecting, buffering or playing one is stopped.
// A station item without stream or status does nothing. UI thread only.
class PlaybackRadioItemCommand final : public ListItemCommand {
    Q_OBJECT

public:
    // Not owned; the playback module must outlive the command's use.
    PlaybackRadioItemCommand(PlaybackCommands* playbackController, ListPageNavigation* radioNavigation,
                             QObject* parent = nullptr);

    // True while the playback module and the radio page's view model are set.
    bool CanExecute(const QVariant& parameter) const override;
    void Execute(const QVariant& parameter) override;
    void deactivate() override;

private:
    static QCoro::Task<> Start(PlaybackCommands* playback, QPointer<ListPageNavigation> navigation,
                               std::shared_ptr<Types::Base::BroadcastBaseItem> item);

    PlaybackCommands* playbackController;
    QPointer<ListPageNavigation> radioNavigation;
};

} // namespace Corvane::ViewModel
