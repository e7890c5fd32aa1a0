#pragma once

#include "viewmodel/commands/ListItemCommand.h"
#include "viewmodel/modules/downloader/DownloaderControllerModule.h"

#include <QPointer>

namespace Corvane::ViewModel {

// The cancel button of an episode download in the list of ongoing downloads: cancels the
// download of the sticker's (DownloadSticker) linked controller. UI thread only.
class DownloadingEpisodeItemCommand final : public ListItemCommand {
    Q_OBJECT

public:
    explicit DownloadingEpisodeItemCommand(Modules::Downloader::DownloaderControllerModule* downloaderController,
                                           QObject* parent = nullptr);

    // True while the downloader module is set.
    bool CanExecute(const QVariant& parameter) const override;
    void Execute(const QVariant& parameter) override;
    void deactivate() override;

private:
    QPointer<Modules::Downloader::DownloaderControllerModule> downloaderController;
};

} // namespace Corvane::ViewModel
