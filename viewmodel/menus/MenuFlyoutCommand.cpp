/*
 * Carries out the action of a picked context menu entry. Execute checks the entry and starts Run,
 * which compares the action name with the known ones and passes the item to the navigation,
 * playback, recorder, downloader, tile or folder code. Each branch checks the item's kind or the
 * modules it needs and ends quietly when one is lacking; an unknown action does nothing. Run is a
 * coroutine, so the command can be deactivated or destroyed while it waits, and members may be
 * read after a wait only once self has been tested.
 */
#include "viewmodel/menus/MenuFlyoutCommand.h"

#include "platform/app/FolderOpener.h"
#include "platform/async/FireAndForget.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/PlaybackCommands.h"
#include "viewmodel/RecordPageNavigation.h"
#include "viewmodel/TilesViewModel.h"
#include "viewmodel/modules/downloader/DownloaderControllerModule.h"
#include "viewmodel/modules/downloader/EpisodeDownloader.h"
#include "viewmodel/modules/recorder/RadioRecorder.h"
#include "viewmodel/modules/recorder/RecorderControllerModule.h"
#include "viewmodel/recordingtab/RecordViewerHelper.h"

namespace Corvane::ViewModel {

using Types::Base::BroadcastBaseItem;
using Types::Radio::BroadcastRadioListItem;
using Types::Radio::BroadcastRadioSingleStationEntity;

namespace {

// The station page the radio operations take: the item's stream (a new empty one without),
// and for stopping also the track it plays.
std::shared_ptr<BroadcastRadioSingleStationEntity> stationOf(const BroadcastRadioListItem& item, bool withTrack)
{
    auto station = std::make_shared<BroadcastRadioSingleStationEntity>();
    station->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
    station->data->stream = item.stream ? item.stream : std::make_shared<Types::Radio::BroadcastRadioStream>();
    if (withTrack)
        station->data->setCurrentlyPlaying(item.CurrentlyPlaying());
    return station;
}

template <typename Kind> std::shared_ptr<Kind> as(const std::shared_ptr<BroadcastBaseItem>& item)
{
    return std::dynamic_pointer_cast<Kind>(item);
}

} // namespace

MenuFlyoutCommand::MenuFlyoutCommand(NavigationControllerModule* navigationController,
                                     FrameNavigatorViewModel* frameNavigator, PlaybackCommands* playbackController,
                                     Modules::Recorder::RecorderControllerModule* recorderController,
                                     Modules::Downloader::DownloaderControllerModule* downloaderController,
                                     QObject* parent)
    : QObject(parent), navigationController(navigationController), frameNavigator(frameNavigator),
      playbackController(playbackController), recorderController(recorderController),
      downloaderController(downloaderController)
{
}

// Entries are never greyed out by this command; Execute and Run do the checks when an entry is
// picked.
bool MenuFlyoutCommand::CanExecute(const Ports::MenuEntry&) const { return true; }

void MenuFlyoutCommand::deactivate()
{
    // With navigationController null, Execute refuses every later entry. A Run that is already
    // waiting sees the cleared frameNavigator when it resumes in opens, and then opens no page.
    navigationController = nullptr;
    frameNavigator = nullptr;
    playbackController = nullptr;
    recorderController = nullptr;
    downloaderController = nullptr;
}

void MenuFlyoutCommand::Execute(const Ports::MenuEntry& entry)
{
    if (!entry.item || !navigationController)
        return;
    // Run takes the action and the item by value, so its coroutine frame keeps both after the
    // entry that was passed by reference is gone.
    Platform::fireAndForget(Run(entry.actionType, entry.item),
                            QStringLiteral("Context menu action ") + entry.actionType);
}

QCoro::Task<> MenuFlyoutCommand::Run(QString action, std::shared_ptr<BroadcastBaseItem> item)
{
    // What the action may still reach once it has waited: the modules by guarded pointers.
    const QPointer<MenuFlyoutCommand> self(this);
    // Execute starts Run only with a navigation controller, so the branches use this pointer
    // without testing it. The playback module can be null and is tested where it is needed.
    NavigationControllerModule* navigation = navigationController;
    PlaybackCommands* playback = playbackController;
    // Fetches the answer for the item and opens the page only if holdsPage finds the expected view
    // in it. The lambda captures Run's locals by reference and takes the names by reference, so
    // its task must be awaited in the same expression that creates it: the frame of Run and the
    // temporary strings then outlive it.
    const auto opens = [&](const QString& resource, auto holdsPage, const QString& page) -> QCoro::Task<bool> {
        // Any resource other than "podcast" goes to the radio navigation.
        ListPageNavigation* list = resource == u"podcast" ? navigation->PodcastNavigation()
                                                          : navigation->RadioNavigation();
        if (!list)
            co_return false;
        const auto result = co_await list->ItemNavigation(item, resource);
        // The test of self has to come first, because frameNavigator is read through this, which
        // may be destroyed after the wait. The result and its answer are tested before holdsPage
        // dereferences the answer.
        if (!self || !result || !result->answer || !holdsPage(*result->answer) || !frameNavigator)
            co_return false;
        // The whole result is handed to the page as its parameter, so the page receives the answer
        // that has just been checked.
        if (!page.isEmpty())
            frameNavigator->NavigateTo(page, QVariant::fromValue(*result));
        co_return true;
    };
    const auto isStation = [](const Types::Base::BroadcastAnswer& answer) {
        return std::dynamic_pointer_cast<BroadcastRadioSingleStationEntity>(answer.BroadcastSingleViewAnswer)
            != nullptr;
    };

    if (action == u"NavigateToRadioStation") {
        // The name of the page is fixed, so isStation makes sure that SingleRadioPage is opened
        // only with a station view.
        co_await opens(QStringLiteral("radio"), isStation, QStringLiteral("SingleRadioPage"));
    } else if (action == u"StartRadioListen") {
        ListPageNavigation* list = navigation->RadioNavigation();
        if (!list || !playback)
            co_return;
        // The item in the list is not played directly: the station comes from the answer for
        // "footer", and no page is opened. The entry for continuing a paused station carries the
        // same action and also arrives here.
        const auto result = co_await list->ItemNavigation(item, QStringLiteral("footer"));
        if (!self || !result || !result->answer)
            co_return;
        if (auto station = std::dynamic_pointer_cast<BroadcastRadioSingleStationEntity>(
                result->answer->BroadcastSingleViewAnswer))
            co_await playback->ContextPlayClick(std::move(station));
    } else if (action == u"StopRadioListen") {
        // The stop needs no request, because the station is built from the item together with its
        // current track.
        if (const auto station = as<BroadcastRadioListItem>(item); station && playback)
            co_await playback->ContextStopClick(stationOf(*station, true));
    } else if (action == u"RecordRadioApart" || action == u"RecordRadioCountinue" || action == u"StopRadioRecording") {
        // The three recording actions share one check: without a station item or a recorder none
        // of them does anything.
        const auto station = as<BroadcastRadioListItem>(item);
        Modules::Recorder::RadioRecorder* recorder = recorderController ? recorderController->RadioRecorder() : nullptr;
        if (!station || !recorder)
            co_return;
        // The second argument of the start is true for RecordRadioApart and false for
        // RecordRadioCountinue. Stopping passes only the station, without its current track.
        if (action == u"StopRadioRecording")
            co_await recorder->StopRecordRadio(stationOf(*station, false));
        else
            co_await recorder->StartRecordRadio(stationOf(*station, false), action == u"RecordRadioApart");
    } else if (action == u"FavorRadioStation" || action == u"UnfavorRadioStation" || action == u"FavorPodcastGroup"
               || action == u"UnfavorPodcastGroup") {
        // All four favourite actions make the same call. The direction is not taken from the
        // action name: the item's present isFavorite is passed along with its id. Frame() is
        // tested because it is dereferenced for the call.
        if (PageNavigationViewModel* page = navigation->PageNavigation();
            page && frameNavigator && frameNavigator->Frame())
            co_await page->FavorUnfavorExecute(*frameNavigator->Frame(), item->isFavorite, item->itemID, true);
    } else if (action == u"PinToHome" || action == u"UnpinFromHome") {
        // Works like the favourite branch, with isPinned as the present state.
        if (PageNavigationViewModel* page = navigation->PageNavigation();
            page && frameNavigator && frameNavigator->Frame())
            co_await page->PinUnpinExecute(*frameNavigator->Frame(), item->isPinned, item->itemID, true);
    } else if (action == u"PinRadioItem" || action == u"PinPodcastItem") {
        // qobject_cast gives null for a null object or one of another type, and the pin is then
        // skipped. Stations and podcasts share this call, since the tile code receives the item
        // itself.
        if (auto* tiles = qobject_cast<TilesViewModel*>(navigation->TilesViewModel()))
            co_await tiles->PinAdditionalTile(item);
    } else if (action == u"UnpinRadioItem" || action == u"UnpinPodcastItem") {
        if (auto* tiles = qobject_cast<TilesViewModel*>(navigation->TilesViewModel()))
            co_await tiles->UnpinAdditionalTile(item);
    } else if (action == u"ShowAllEpisodes") {
        // Opens the episode page only when the answer holds the view of a single podcast.
        co_await opens(
            QStringLiteral("podcast"),
            [](const Types::Base::BroadcastAnswer& answer) {
                return std::dynamic_pointer_cast<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>(
                           answer.BroadcastSingleViewAnswer)
                    != nullptr;
            },
            QStringLiteral("EpisodePage"));
    } else if (action == u"StartPodcastListen") {
        // The cast serves only as a check of the kind; the call takes the item by its base
        // pointer.
        if (as<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(item) && playback)
            co_await playback->ContextPodcastPlayClick(item);
    } else if (action == u"StopPodcastListen") {
        // The two ids come from the podcast's live status, so a podcast without one has nothing to
        // stop. The chain tests the item, its podcast and the status in that order before any of
        // them is read.
        const auto podcast = as<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(item);
        if (podcast && podcast->podcast && podcast->podcast->Status() && playback)
            co_await playback->ContextPodcastStopClick(podcast->podcast->Status()->ControllerId(),
                                                       podcast->podcast->Status()->AdditionalId());
    } else if (action == u"StartDownloadEpisode" || action == u"StopDownloadEpisode") {
        // Both download actions need only the episodeUID, so the episode and the downloader are
        // checked once for the two.
        const auto episode = as<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(item);
        Modules::Downloader::EpisodeDownloader* downloader = downloaderController
            ? downloaderController->EpisodeDownloader()
            : nullptr;
        if (!episode || !episode->episode || !downloader)
            co_return;
        if (action == u"StartDownloadEpisode")
            co_await downloader->StartDownloadEpisode(episode->episode->episodeUID);
        else
            co_await downloader->CancelDownloadEpisode(episode->episode->episodeUID);
    } else if (action == u"StartLocalPlayback" || action == u"StopLocalPlayback") {
        // One call toggles: it plays the file when it does not play, and stops it when it does.
        const auto local = as<Types::Local::BroadcastLocalListItem>(item);
        if (local && local->file && playback)
            co_await playback->ContextPlayPauseButtonClick(item);
    } else if (action == u"DeleteLocalFile") {
        // Deletion is left to the recordings page's navigation, and an item without a file never
        // gets there.
        const auto local = as<Types::Local::BroadcastLocalListItem>(item);
        if (RecordPageNavigation* record = navigation->RecordNavigation(); local && local->file && record)
            co_await record->DeleteSavedFile(local);
    } else if (action == u"OpenMediaFolder") {
        // Only the app's own folders, looked up from the settings: nothing of the item names a path.
        const auto local = as<Types::Local::BroadcastLocalListItem>(item);
        // An empty broadcastType has to stop here, because the choice below would otherwise treat
        // it as a download.
        if (!local || !local->file || local->file->broadcastType.isEmpty())
            co_return;
        // Only "radio" leads to the recording folders, where placeType selects the folder. Every
        // other type, such as "podcast", leads to the download folder for "individual".
        const QString folder = local->file->broadcastType == u"radio"
            ? RecordingTab::RecordViewerHelper::GetRecordingFolders(local->file->placeType)
            : RecordingTab::RecordViewerHelper::GetDownloadingFolders(QStringLiteral("individual"));
        if (!folder.isEmpty())
            Platform::FolderOpener::showFolder(folder);
    }
}

} // namespace Corvane::ViewModel
