/*
 * Holds the commands that pages bind to and swaps in a new set on each activation. ActivateModule
 * first deactivates the present commands, then builds each replacement from the view models and
 * controllers that the main view model returns at that moment, and announces it with its own
 * signal. The controllers must therefore be up to date before this runs. playbackCommands is
 * handed to several of the new commands and is itself neither replaced nor deactivated here.
 */
#include "viewmodel/commands/CommandControllerModule.h"

#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationControllerModule.h"

namespace Corvane::ViewModel {

namespace {

// Stores the new command and notifies; the one it replaces goes after the notice, so nothing
// bound is left pointing at a deleted command in between.
template <typename Command, typename Notify>
void replaceCommand(std::unique_ptr<Command>& slot, std::unique_ptr<Command> value, Notify notify)
{
    // The exchange fills the slot before the notice, so a handler that reads the command back gets
    // the new one. On the first activation the old pointer is null and nothing is deleted.
    std::unique_ptr<Command> old = std::exchange(slot, std::move(value));
    notify();
}

} // namespace

CommandControllerModule::CommandControllerModule(QObject* parent) : QObject(parent) {}

CommandControllerModule::~CommandControllerModule() = default;

void CommandControllerModule::DeactivateCommands()
{
    // A generic lambda, because each slot holds a different command type. The slots are empty
    // until the first activation, hence the null test.
    const auto deactivate = [](auto& command) {
        if (command)
            command->deactivate();
    };
    deactivate(playbackRadioItem);
    deactivate(navigationRadioList);
    deactivate(playbackPodcastItem);
    deactivate(navigationPodcastList);
    deactivate(playbackEpisodeItem);
    deactivate(downloadingEpisodeItem);
    deactivate(playbackLocalItem);
    deactivate(navigationLocalList);
    deactivate(deleteSavedItem);
    deactivate(navigationGeneralList);
    deactivate(mediaCommands);
    deactivate(contextCommands);
}

void CommandControllerModule::ActivateModule(CorvaneViewModel& corvaneViewModel)
{
    // All commands are deactivated before the first is replaced. The signals below go out one by
    // one, and a handler of an early one can still reach later slots with their former commands,
    // which must no longer react by then.
    DeactivateCommands();
    // Dereferenced without a test, so the navigation controller has to exist before the commands
    // are activated.
    NavigationControllerModule& navigation = *corvaneViewModel.NavigationController();
    FrameNavigatorViewModel* frame = corvaneViewModel.FrameNavigator();
    // The command receives the navigation view model returned now. If that view model is replaced
    // later, this module has to be activated again, or the command keeps the former one.
    replaceCommand(
        playbackRadioItem,
        std::make_unique<ViewModel::PlaybackRadioItemCommand>(playbackCommands, navigation.RadioNavigation()),
        [this] { Q_EMIT playbackRadioItemCommandChanged(); });
    replaceCommand(navigationRadioList,
                   std::make_unique<NavigationRadioListItemCommand>(frame, navigation.RadioNavigation()),
                   [this] { Q_EMIT navigationRadioListCommandChanged(); });
    replaceCommand(
        playbackPodcastItem,
        std::make_unique<ViewModel::PlaybackPodcastItemCommand>(playbackCommands, navigation.PodcastNavigation()),
        [this] { Q_EMIT playbackPodcastItemCommandChanged(); });
    replaceCommand(navigationPodcastList,
                   std::make_unique<NavigationPodcastListItemCommand>(frame, navigation.PodcastNavigation()),
                   [this] { Q_EMIT navigationPodcastListCommandChanged(); });
    replaceCommand(playbackEpisodeItem, std::make_unique<ViewModel::PlaybackEpisodeItemCommand>(playbackCommands),
                   [this] { Q_EMIT playbackEpisodeItemCommandChanged(); });
    replaceCommand(downloadingEpisodeItem,
                   std::make_unique<ViewModel::DownloadingEpisodeItemCommand>(corvaneViewModel.DownloaderController()),
                   [this] { Q_EMIT downloadingEpisodeItemCommandChanged(); });
    replaceCommand(playbackLocalItem, std::make_unique<ViewModel::PlaybackLocalItemCommand>(playbackCommands),
                   [this] { Q_EMIT playbackLocalItemCommandChanged(); });
    replaceCommand(navigationLocalList,
                   std::make_unique<NavigationLocalListItemCommand>(frame, navigation.RecordNavigation()),
                   [this] { Q_EMIT navigationLocalListCommandChanged(); });
    replaceCommand(deleteSavedItem, std::make_unique<RecordingTab::DeleteSavedItemCommand>(navigation.RecordNavigation()),
                   [this] { Q_EMIT deleteSavedItemCommandChanged(); });
    // Takes the active page and all three navigation view models, where the list commands above
    // take the one for their own area.
    replaceCommand(navigationGeneralList,
                   std::make_unique<NavigationGeneralListItemCommand>(
                       corvaneViewModel.ActivePage(), frame, navigation.RadioNavigation(),
                       navigation.PodcastNavigation(), navigation.RecordNavigation()),
                   [this] { Q_EMIT navigationGeneralListCommandChanged(); });
    replaceCommand(mediaCommands, std::make_unique<MediaElementCommand>(playbackCommands),
                   [this] { Q_EMIT mediaCommandsChanged(); });
    // Gets the navigation controller itself, not its separate view models, so the controller must
    // outlive this command's use of it.
    replaceCommand(contextCommands,
                   std::make_unique<MenuFlyoutCommand>(&navigation, frame, playbackCommands,
                                                       corvaneViewModel.RecorderController(),
                                                       corvaneViewModel.DownloaderController()),
                   [this] { Q_EMIT contextCommandsChanged(); });
}

} // namespace Corvane::ViewModel
