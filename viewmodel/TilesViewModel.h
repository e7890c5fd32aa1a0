#pragma once

#include "platform/app/DesktopEntries.h"
#include "platform/net/HttpClient.h"
#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastSingleView.h"
#include "viewmodel/ReplaceableViewModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {

namespace Ports {
class DialogService;
}

// Pins a station or a podcast to the launcher and removes it again. A pinned item is a
// desktop entry (DesktopEntries) that starts the app with "--tile-args radio|podcast
// --tile-id <id>", the id being the stream's streamUID or the podcast's podcastUID; its icon
// is the item's logo, saved under "TilesLogotypes" of the local folder as id + ".png" or
// ".jpg", otherwise the app's own icon. A saved logo stays when its entry goes.
//
// Pinning and unpinning ask the user first through the dialog service; without one they do
// nothing and yield false. Only http(s) logo addresses are fetched; a logo that fails to
// download ends the pin with false and writes no entry. UI thread only.
class TilesViewModel final : public ReplaceableViewModel {
    Q_OBJECT

public:
    // An empty localFolder is the app's own local folder at the time of the pin.
    explicit TilesViewModel(Platform::DesktopEntries entries = {}, QString localFolder = {},
                            Platform::HttpClient httpClient = {}, QObject* parent = nullptr);

    // Not owned; must outlive its use. nullptr: pin and unpin yield false.
    void SetDialogService(Ports::DialogService* dialogs);

    // A station page (its data's stream) or a podcast page (its data's podcast): true when the
    // user agreed and the entry was written; false for any other view, one without those
    // parts, a declined pin or any failing step.
    QCoro::Task<bool> PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastSingleView> view);
    // A station list item (its stream) or a podcast list item (its podcast); anything else false.
    QCoro::Task<bool> PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastBaseItem> item);
    // False without an entry of that id (nothing is asked), when the user declines, or when
    // the entry could not be removed; true once it is gone.
    QCoro::Task<bool> UnpinAdditionalTile(QString tileId);
    // The station list item's streamUID or the podcast list item's podcastUID; else false.
    QCoro::Task<bool> UnpinAdditionalTile(std::shared_ptr<Types::Base::BroadcastBaseItem> item);
    bool IsTilePinned(const QString& tileId) const;

    // Afterwards pin and unpin yield false.
    void deactivate() override;

private:
    struct Tile {
        QString id;
        QString name;
        QString arguments;
        QString logoAddress;
    };

    static std::optional<Tile> TileOf(const Types::Base::BroadcastSingleView& view);
    QCoro::Task<bool> Pin(Tile tile);
    // The saved logo's path; empty when there is no logo to fetch; nullopt when fetching failed.
    QCoro::Task<std::optional<QString>> SaveLogo(const Tile& tile);

    const Platform::DesktopEntries entries;
    const QString localFolder;
    const Platform::HttpClient httpClient;
    Ports::DialogService* dialogs = nullptr;
};

} // namespace Corvane::ViewModel
