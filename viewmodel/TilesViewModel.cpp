/*
 * Turns a station or podcast into a launcher entry and removes it again. Both pin overloads end in
 * a Tile taken from a page view, which Pin carries through three steps: save the logo, ask the
 * user, write the entry. Unpinning looks the entry up by id, asks, and removes it. The steps are
 * coroutines that suspend on the network and on the dialog, so the code checks after these waits
 * whether the view model still exists before it touches a member.
 */
#include "viewmodel/TilesViewModel.h"

#include "common/images/ImageHelper.h"
#include "platform/app/AppIdentity.h"
#include "platform/package/ResourceMap.h"
#include "platform/storage/AppFolders.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/ports/DialogService.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace Corvane::ViewModel {

using Types::Podcast::Podcast::BroadcastPodcastPodcastListItem;
using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView;
using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastViewData;
using Types::Radio::BroadcastRadioListItem;
using Types::Radio::BroadcastRadioSingleStationEntity;
using Types::Radio::BroadcastRadioSingleStationEntityData;

namespace {

// True for the codes below 0x20, such as a newline (0x0A), and for 0x7F; one hit is enough.
bool hasControls(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

QString text(const char* key) { return Platform::ResourceMap::strings().getString(QString::fromLatin1(key)); }

// The strings are taken by value so that they live in the coroutine's frame while the dialog is
// open; the dialog service is only referenced and must outlive the wait.
QCoro::Task<bool> confirm(Ports::DialogService& dialogs, QString actionKey, QString name)
{
    const QString action = Platform::ResourceMap::strings().getString(actionKey);
    const QStringList buttons{action, text("error_FolderError_CancelButton")};
    // The action text is both the title and button 0, with cancel as button 1. Only 0 counts as
    // agreement, so any other result is a refusal.
    const int pressed = co_await dialogs.ShowMessage(action, name, buttons);
    co_return pressed == 0;
}

} // namespace

TilesViewModel::TilesViewModel(Platform::DesktopEntries entries, QString localFolder, Platform::HttpClient httpClient,
                               QObject* parent)
    : ReplaceableViewModel(parent), entries(std::move(entries)), localFolder(std::move(localFolder)),
      httpClient(std::move(httpClient))
{
}

void TilesViewModel::SetDialogService(Ports::DialogService* value) { dialogs = value; }

// A pin still waiting for its logo finds the null pointer when it resumes and ends with false.
void TilesViewModel::deactivate() { dialogs = nullptr; }

// The casts are on pointers, so a view of another type gives null and falls through to nullopt
// instead of throwing.
std::optional<TilesViewModel::Tile> TilesViewModel::TileOf(const Types::Base::BroadcastSingleView& view)
{
    if (const auto* station = dynamic_cast<const BroadcastRadioSingleStationEntity*>(&view)) {
        if (!station->data || !station->data->stream)
            return std::nullopt;
        const auto& stream = *station->data->stream;
        return Tile{stream.streamUID, stream.name, QStringLiteral("radio"), stream.logo};
    }
    if (const auto* podcastView = dynamic_cast<const BroadcastPodcastSinglePodcastView*>(&view)) {
        if (!podcastView->data || !podcastView->data->podcast)
            return std::nullopt;
        const auto& podcast = *podcastView->data->podcast;
        return Tile{podcast.podcastUID, podcast.podcastName, QStringLiteral("podcast"), podcast.logo};
    }
    return std::nullopt;
}

QCoro::Task<bool> TilesViewModel::PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastSingleView> view)
{
    if (!view)
        co_return false;
    // An empty id is refused because the id is the key under which the entry is written, looked up
    // and removed.
    std::optional<Tile> tile = TileOf(*view);
    if (!tile || tile->id.isEmpty())
        co_return false;
    co_return co_await Pin(std::move(*tile));
}

// The list item is wrapped in a page view that shares its stream or podcast, so TileOf is the one
// place that reads the fields and refuses a missing part. A null item fails both casts and yields
// false.
QCoro::Task<bool> TilesViewModel::PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    if (const auto station = std::dynamic_pointer_cast<BroadcastRadioListItem>(item)) {
        auto view = std::make_shared<BroadcastRadioSingleStationEntity>();
        view->data = std::make_shared<BroadcastRadioSingleStationEntityData>();
        view->data->stream = station->stream;
        co_return co_await PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastSingleView>(std::move(view)));
    }
    if (const auto podcast = std::dynamic_pointer_cast<BroadcastPodcastPodcastListItem>(item)) {
        auto view = std::make_shared<BroadcastPodcastSinglePodcastView>();
        view->data = std::make_shared<BroadcastPodcastSinglePodcastViewData>();
        view->data->podcast = podcast->podcast;
        co_return co_await PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastSingleView>(std::move(view)));
    }
    co_return false;
}

// The tile may be a reference because Pin keeps it in its own frame while it awaits this.
QCoro::Task<std::optional<QString>> TilesViewModel::SaveLogo(const Tile& tile)
{
    const QString extension = Common::ImageHelper::GetUrlExtension(tile.logoAddress);
    const QUrl address(tile.logoAddress);
    const QString scheme = address.scheme();
    // Only web addresses are fetched; an id that no entry line can name keeps the app's icon.
    if (tile.logoAddress.isEmpty() || (extension != u".png" && extension != u".jpg")
        || (scheme != u"http" && scheme != u"https") || hasControls(tile.id))
        co_return QString();
    // Id "ab12" with a ".png" logo asks for the local name of "ab12.png". An empty answer falls
    // back to the app's icon and does not fail the pin.
    const QString fileName = Common::ImageHelper::LocalFileName(tile.id + extension);
    if (fileName.isEmpty())
        co_return QString();
    const QString folder = localFolder.isEmpty() ? Platform::AppFolders::localFolder() : localFolder;
    // A failed download must be nullopt, not an empty string: Pin stops on the first but goes on
    // with the app's icon on the second.
    if (!co_await Common::ImageHelper::SaveUrlImageToLocalFolder(folder, fileName, tile.logoAddress, httpClient))
        co_return std::nullopt;
    co_return QDir(folder).filePath(Common::ImageHelper::FolderName + u'/' + fileName);
}

QCoro::Task<bool> TilesViewModel::Pin(Tile tile)
{
    if (!dialogs)
        co_return false;
    // The view model can be deleted while the coroutine is suspended. The QPointer turns null
    // then, and it has to be tested after a wait before any member is read.
    const QPointer<TilesViewModel> self(this);
    std::optional<QString> logo;
    // A standard exception while saving ends the pin with false, so the caller's task does not
    // fault.
    try {
        logo = co_await SaveLogo(tile);
    } catch (const std::exception&) {
        co_return false;
    }
    // self is tested before dialogs, since dialogs is a member and reading it needs a living
    // object.
    if (!self || !logo || !dialogs)
        co_return false;
    // The question comes after the download, so the user is not asked about a pin that has already
    // failed. Declining leaves a saved logo on disk.
    if (!co_await confirm(*dialogs, QStringLiteral("contextMenuPinTile"), tile.name) || !self)
        co_return false;
    Platform::DesktopEntries::Entry entry;
    entry.name = tile.name;
    entry.arguments = {QStringLiteral("--tile-args"), tile.arguments, QStringLiteral("--tile-id"), tile.id};
    // nullopt was ruled out above, so only the empty string, meaning no logo, selects the
    // application id as the icon.
    entry.icon = logo->isEmpty() ? QString(Platform::AppIdentity::ApplicationId) : *logo;
    co_return entries.write(tile.id, entry);
}

QCoro::Task<bool> TilesViewModel::UnpinAdditionalTile(QString tileId)
{
    // Checked before asking, so no dialog opens for an entry that does not exist.
    if (tileId.isEmpty() || !IsTilePinned(tileId) || !dialogs)
        co_return false;
    const QPointer<TilesViewModel> self(this);
    // Only the id is known here, so the dialog shows it where a pin shows the item's name.
    if (!co_await confirm(*dialogs, QStringLiteral("contextMenuUnpinTile"), tileId) || !self)
        co_return false;
    co_return entries.remove(tileId);
}

QCoro::Task<bool> TilesViewModel::UnpinAdditionalTile(std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    // The test for the stream is part of the condition, so a station without one reaches the final
    // false instead of being dereferenced.
    if (const auto station = std::dynamic_pointer_cast<BroadcastRadioListItem>(item); station && station->stream)
        co_return co_await UnpinAdditionalTile(station->stream->streamUID);
    if (const auto podcast = std::dynamic_pointer_cast<BroadcastPodcastPodcastListItem>(item);
        podcast && podcast->podcast)
        co_return co_await UnpinAdditionalTile(podcast->podcast->podcastUID);
    co_return false;
}

// Asks the desktop entries on each call and keeps no copy of the state, so entries changed
// elsewhere are seen.
bool TilesViewModel::IsTilePinned(const QString& tileId) const { return entries.exists(tileId); }

} // namespace Corvane::ViewModel
