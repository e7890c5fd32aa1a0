#pragma once

#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/recordingtab/LocalFileScan.h"

#include <QString>

#include <memory>

namespace Corvane::ViewModel::RecordingTab {

// What the list entry of a file shows, in the parts every kind of local file shares.
struct LocalItemKind {
    QString placeType;
    qint32 fileType = 0;
    QString broadcastType;
    QString mediaType;
    QString streamDisplayType;
};

// Builds the entries of the recordings page from scanned files. No state; any thread.
class LocalItemFactory {
public:
    static inline const QString UNKNOWN_RESOURCE = QStringLiteral("Unknown resource");

    LocalItemFactory() = delete;

    // The entry with the file's own names and times; its uid (also its controller id) keeps
    // the folder kind apart, its shown name is the file's name without its type and its source
    // unknown, until the caller takes the tag's values.
    static std::shared_ptr<Types::Local::BroadcastLocalListItem> Make(const ScannedFile& scanned,
                                                                      const LocalItemKind& kind);
    // Shows the name made of the tag when it is set, and takes the tag's station and cover
    // where they hold something besides spaces.
    static void TakeTag(Types::Local::BroadcastLocalFile& file, const Common::TagsHelper::ID3Items& tags,
                        const QString& shownName);
    // "Artist - Title" when both are set, else nothing.
    static QString ArtistAndTitle(const Common::TagsHelper::ID3Items& tags);
    // "mm:ss" below an hour, "h:mm:ss" from an hour on.
    static QString LengthText(qint64 milliseconds);
};

} // namespace Corvane::ViewModel::RecordingTab
