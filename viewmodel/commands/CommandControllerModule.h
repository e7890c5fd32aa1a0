#pragma once

#include "viewmodel/NavigationGeneralListItemCommand.h"
#include "viewmodel/commands/DownloadingEpisodeItemCommand.h"
#include "viewmodel/commands/MediaElementCommand.h"
#include "viewmodel/commands/NavigationLocalListItemCommand.h"
#include "viewmodel/commands/NavigationPodcastListItemCommand.h"
#include "viewmodel/commands/NavigationRadioListItemCommand.h"
#include "viewmodel/commands/PlaybackEpisodeItemCommand.h"
#include "viewmodel/commands/PlaybackLocalItemCommand.h"
#include "viewmodel/commands/PlaybackPodcastItemCommand.h"
#include "viewmodel/commands/PlaybackRadioItemCommand.h"
#include "viewmodel/menus/MenuFlyoutCommand.h"
#include "viewmodel/recordingtab/DeleteSavedItemCommand.h"

#include <QObject>

#include <memory>

namespace Corvane::ViewModel {

class CorvaneViewModel;
class PlaybackCommands;

// The commands the pages and item templates bind to, a new set for each activation, made from
// the modules and the view models of that activation. Each activation deactivates the set
// before (its commands then do nothing) and replaces the commands one by one in the order of
// the properties below, each with its notice. Before the first activation every command is
// none. The constructor subscribes to nothing, starts no timer and sends nothing. UI thread
// only.
class CommandControllerModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::PlaybackRadioItemCommand* playbackRadioItemCommand READ PlaybackRadioItemCommand
                   NOTIFY playbackRadioItemCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::NavigationRadioListItemCommand* navigationRadioListCommand READ
                   NavigationRadioListCommand NOTIFY navigationRadioListCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::PlaybackPodcastItemCommand* playbackPodcastItemCommand READ
                   PlaybackPodcastItemCommand NOTIFY playbackPodcastItemCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::NavigationPodcastListItemCommand* navigationPodcastListCommand READ
                   NavigationPodcastListCommand NOTIFY navigationPodcastListCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::PlaybackEpisodeItemCommand* playbackEpisodeItemCommand READ
                   PlaybackEpisodeItemCommand NOTIFY playbackEpisodeItemCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::DownloadingEpisodeItemCommand* downloadingEpisodeItemCommand READ
                   DownloadingEpisodeItemCommand NOTIFY downloadingEpisodeItemCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::PlaybackLocalItemCommand* playbackLocalItemCommand READ PlaybackLocalItemCommand
                   NOTIFY playbackLocalItemCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::NavigationLocalListItemCommand* navigationLocalListCommand READ
                   NavigationLocalListCommand NOTIFY navigationLocalListCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::DeleteSavedItemCommand* deleteSavedItemCommand READ
                   DeleteSavedItemCommand NOTIFY deleteSavedItemCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::NavigationGeneralListItemCommand* navigationGeneralListCommand READ
                   NavigationGeneralListCommand NOTIFY navigationGeneralListCommandChanged)
    Q_PROPERTY(Corvane::ViewModel::MediaElementCommand* mediaCommands READ MediaCommands NOTIFY mediaCommandsChanged)
    Q_PROPERTY(
        Corvane::ViewModel::MenuFlyoutCommand* contextCommands READ ContextCommands NOTIFY contextCommandsChanged)

public:
    explicit CommandControllerModule(QObject* parent = nullptr);
    ~CommandControllerModule() override;

    // The playback module's operations the commands start; not owned, must outlive the
    // module's use. Without them the playback commands cannot execute.
    void SetPlaybackCommands(PlaybackCommands* playback) { playbackCommands = playback; }

    // Makes the new set from the view model's frame navigator, active page, navigation module
    // and its view models, recorder and downloader modules.
    void ActivateModule(CorvaneViewModel& corvaneViewModel);

    ViewModel::PlaybackRadioItemCommand* PlaybackRadioItemCommand() const { return playbackRadioItem.get(); }
    NavigationRadioListItemCommand* NavigationRadioListCommand() const { return navigationRadioList.get(); }
    ViewModel::PlaybackPodcastItemCommand* PlaybackPodcastItemCommand() const { return playbackPodcastItem.get(); }
    NavigationPodcastListItemCommand* NavigationPodcastListCommand() const { return navigationPodcastList.get(); }
    ViewModel::PlaybackEpisodeItemCommand* PlaybackEpisodeItemCommand() const { return playbackEpisodeItem.get(); }
    ViewModel::DownloadingEpisodeItemCommand* DownloadingEpisodeItemCommand() const
    {
        return downloadingEpisodeItem.get();
    }
    ViewModel::PlaybackLocalItemCommand* PlaybackLocalItemCommand() const { return playbackLocalItem.get(); }
    NavigationLocalListItemCommand* NavigationLocalListCommand() const { return navigationLocalList.get(); }
    RecordingTab::DeleteSavedItemCommand* DeleteSavedItemCommand() const { return deleteSavedItem.get(); }
    NavigationGeneralListItemCommand* NavigationGeneralListCommand() const { return navigationGeneralList.get(); }
    MediaElementCommand* MediaCommands() const { return mediaCommands.get(); }
    MenuFlyoutCommand* ContextCommands() const { return contextCommands.get(); }

Q_SIGNALS:
    void playbackRadioItemCommandChanged();
    void navigationRadioListCommandChanged();
    void playbackPodcastItemCommandChanged();
    void navigationPodcastListCommandChanged();
    void playbackEpisodeItemCommandChanged();
    void downloadingEpisodeItemCommandChanged();
    void playbackLocalItemCommandChanged();
    void navigationLocalListCommandChanged();
    void deleteSavedItemCommandChanged();
    void navigationGeneralListCommandChanged();
    void mediaCommandsChanged();
    void contextCommandsChanged();

private:
    void DeactivateCommands();

    PlaybackCommands* playbackCommands = nullptr;
    std::unique_ptr<ViewModel::PlaybackRadioItemCommand> playbackRadioItem;
    std::unique_ptr<NavigationRadioListItemCommand> navigationRadioList;
    std::unique_ptr<ViewModel::PlaybackPodcastItemCommand> playbackPodcastItem;
    std::unique_ptr<NavigationPodcastListItemCommand> navigationPodcastList;
    std::unique_ptr<ViewModel::PlaybackEpisodeItemCommand> playbackEpisodeItem;
    std::unique_ptr<ViewModel::DownloadingEpisodeItemCommand> downloadingEpisodeItem;
    std::unique_ptr<ViewModel::PlaybackLocalItemCommand> playbackLocalItem;
    std::unique_ptr<NavigationLocalListItemCommand> navigationLocalList;
    std::unique_ptr<RecordingTab::DeleteSavedItemCommand> deleteSavedItem;
    std::unique_ptr<NavigationGeneralListItemCommand> navigationGeneralList;
    std::unique_ptr<MediaElementCommand> mediaCommands;
    std::unique_ptr<MenuFlyoutCommand> contextCommands;
};

} // namespace Corvane::ViewModel
