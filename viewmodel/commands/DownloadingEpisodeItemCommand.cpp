/*
 * Finds the running download behind a tapped sticker and starts its cancellation. Execute goes
 * from the parameter to the sticker, from the module to its downloader, and gives up quietly at
 * the first of these that is absent.
 */
#include "viewmodel/commands/DownloadingEpisodeItemCommand.h"

#include "controller/downloader/DownloadSticker.h"
#include "platform/async/FireAndForget.h"
#include "viewmodel/modules/downloader/DownloaderControllerModule.h"
#include "viewmodel/modules/downloader/EpisodeDownloader.h"

namespace Corvane::ViewModel {

DownloadingEpisodeItemCommand::DownloadingEpisodeItemCommand(
    Modules::Downloader::DownloaderControllerModule* downloaderController, QObject* parent)
    : ListItemCommand(parent), downloaderController(downloaderController)
{
}

bool DownloadingEpisodeItemCommand::CanExecute(const QVariant&) const { return downloaderController != nullptr; }

void DownloadingEpisodeItemCommand::deactivate() { downloaderController = nullptr; }

void DownloadingEpisodeItemCommand::Execute(const QVariant& parameter)
{
    const auto sticker = ItemOf<Controller::Downloader::DownloadSticker>(parameter);
    // The module is held by a QPointer, so this test also fails once the module has been
    // destroyed, not just after deactivate.
    if (!sticker || !CanExecute(parameter))
        return;
    // Fetched at each tap and not kept, as the module may have none at that moment.
    Modules::Downloader::EpisodeDownloader* downloader = downloaderController->EpisodeDownloader();
    if (!downloader)
        return;
    Platform::fireAndForget(downloader->CancelDownloadEpisode(sticker->LinkedControllerId()),
                            QStringLiteral("Episode download cancel"));
}

} // namespace Corvane::ViewModel
