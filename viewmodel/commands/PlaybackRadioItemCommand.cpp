/*
 * Turns one press on a station item into a start or a stop. Execute reads the player state of the
 * item's stream and hands the asynchronous work over without waiting for its end. A start first
 * asks the radio navigation for the station's page and then plays the station found in that
 * answer, while a stop builds a small station from the item itself. After deactivate, Execute does
 * nothing.
 */
#include "viewmodel/commands/PlaybackRadioItemCommand.h"

#include "common/ControllerStates.h"
#include "platform/async/FireAndForget.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/PlaybackCommands.h"

namespace Corvane::ViewModel {

using Common::ShadowPlayerState;
using Types::Radio::BroadcastRadioSingleStationEntity;

PlaybackRadioItemCommand::PlaybackRadioItemCommand(PlaybackCommands* playbackController,
                                                   ListPageNavigation* radioNavigation, QObject* parent)
    : ListItemCommand(parent), playbackController(playbackController), radioNavigation(radioNavigation)
{
}

bool PlaybackRadioItemCommand::CanExecute(const QVariant&) const { return playbackController && radioNavigation; }

void PlaybackRadioItemCommand::deactivate()
{
    playbackController = nullptr;
    radioNavigation = nullptr;
}

void PlaybackRadioItemCommand::Execute(const QVariant& parameter)
{
    const auto item = ItemOf<Types::Radio::BroadcastRadioListItem>(parameter);
    // The stream and its status are tested before the switch reads through them, and a state not
    // listed there leaves the station as it is.
    if (!item || !item->stream || !item->stream->Status() || !CanExecute(parameter))
        return;
    switch (item->stream->Status()->PlayerStateIndex()) {
    case ShadowPlayerState::STOPPED:
    case ShadowPlayerState::PAUSED:
        Platform::fireAndForget(Start(playbackController, radioNavigation, item),
                                QStringLiteral("Station start from a list"));
        break;
    case ShadowPlayerState::CONNECTING:
    case ShadowPlayerState::BUFFERING:
    case ShadowPlayerState::PLAYING: {
        // Stopping needs no request to the radio navigation: a new station that shares the item's
        // stream is enough.
        auto station = std::make_shared<BroadcastRadioSingleStationEntity>();
        station->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
        station->data->stream = item->stream;
        // The lambda holds its own pointer and station instead of this, so it does not read
        // members that deactivate may clear.
        Platform::fireAndForget([playback = playbackController,
                                 station = std::move(station)]() { return playback->ContextStopClick(station); },
                                QStringLiteral("Station stop from a list"));
        break;
    }
    }
}

// Static and with parameters by value, so the coroutine keeps its own copies across each wait and
// reads nothing of the command.
QCoro::Task<> PlaybackRadioItemCommand::Start(PlaybackCommands* playback, QPointer<ListPageNavigation> navigation,
                                              std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    const auto result = co_await navigation->ItemNavigation(std::move(item), QStringLiteral("footer"));
    if (!result || !result->answer)
        co_return;
    // The answer can hold another kind of view; the cast then gives null and nothing is played.
    auto station = std::dynamic_pointer_cast<BroadcastRadioSingleStationEntity>(
        result->answer->BroadcastSingleViewAnswer);
    if (station)
        co_await playback->ContextPlayClick(std::move(station));
}

} // namespace Corvane::ViewModel
