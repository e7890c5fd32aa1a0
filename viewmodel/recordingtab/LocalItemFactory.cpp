/*
 * Turns a scanned file into a list entry in two steps. Make fills it from the file's name, times
 * and folder kind alone, so an entry is complete even without a tag; TakeTag may then replace the
 * shown name, cover and source. The uid is not touched by the second step, so a changed tag does
 * not make a file look like a new one.
 */
#include "viewmodel/recordingtab/LocalItemFactory.h"

#include "platform/storage/Files.h"
#include "viewmodel/LocalFileUid.h"

namespace Corvane::ViewModel::RecordingTab {

namespace {

bool holdsText(const QString& text) { return !text.trimmed().isEmpty(); }

} // namespace

std::shared_ptr<Types::Local::BroadcastLocalListItem> LocalItemFactory::Make(const ScannedFile& scanned,
                                                                             const LocalItemKind& kind)
{
    auto item = std::make_shared<Types::Local::BroadcastLocalListItem>();
    auto& file = *item->file;
    file.fileType = kind.fileType;
    file.fullName = scanned.name;
    file.broadcastType = kind.broadcastType;
    file.placeType = kind.placeType;
    file.fileExtension = Platform::Files::fileType(scanned.name);
    file.streamDisplayType = kind.streamDisplayType;
    file.mediaType = kind.mediaType;
    file.fileLength = LengthText(scanned.durationMs);
    file.dateCreated = scanned.created;
    file.dateCreatedStringFormat = scanned.created.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    file.displayName = Platform::Files::displayName(scanned.name);
    file.fileTakenFromResource = UNKNOWN_RESOURCE;
    // Comes after the names and the folder kind, from which the uid is made. The status gets the
    // same value, which is what LocalItemMenuMatch compares.
    file.fileUID = LocalFileUid::UidOf(file);
    file.Status()->setControllerId(file.fileUID);
    return item;
}

void LocalItemFactory::TakeTag(Types::Local::BroadcastLocalFile& file, const Common::TagsHelper::ID3Items& tags,
                               const QString& shownName)
{
    // ArtistAndTitle returns an empty name for an incomplete tag; the file's own name then stays.
    if (!shownName.isEmpty())
        file.displayName = shownName;
    if (holdsText(tags.CoverURL))
        file.cover = tags.CoverURL;
    if (!tags.FileTakenFromResource.isEmpty())
        file.fileTakenFromResource = tags.FileTakenFromResource;
}

QString LocalItemFactory::ArtistAndTitle(const Common::TagsHelper::ID3Items& tags)
{
    if (tags.Artist.isEmpty() || tags.Title.isEmpty())
        return QString();
    return tags.Artist + QStringLiteral(" - ") + tags.Title;
}

QString LocalItemFactory::LengthText(qint64 milliseconds)
{
    // Negative lengths count as 0 and parts of a second are dropped: 3,725,900 ms gives 3725 s and
    // "1:02:05", while 59,999 ms gives "00:59".
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg((seconds / 60) % 60, 2, 10, QChar(u'0')).arg(seconds % 60, 2, 10, QChar(u'0'));
    return hours > 0 ? QString::number(hours) + u':' + minutesAndSeconds : minutesAndSeconds;
}

} // namespace Corvane::ViewModel::RecordingTab
