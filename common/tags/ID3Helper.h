#pragma once

#include "common/tags/ID3Items.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace Corvane::Platform {
struct Id3Values;
}

namespace Corvane::Common::TagsHelper {

// Writes the app's ID3v2.3 tag (title, artist, album, cover picture, source and cover
// address as comments) into MP3 files and reads it back. A file is never changed in
// place: the tagged copy replaces it only when complete.
class ID3Helper {
public:
    ID3Helper() = default;

    // Replaces every tag of the file with the items' tag. Nothing for items gives false.
    QCoro::Task<bool> WriteTags(QString file, std::optional<ID3Items> id3Items) const;
    // fileWithTags becomes the items' tag followed by the audio of fileWithData, which
    // loses its own tags (the same file twice is tagged in place).
    QCoro::Task<bool> WriteTags(QString fileWithData, QString fileWithTags, std::optional<ID3Items> id3Items) const;
    // Nothing for a file without tags; all texts null for a file with an ID3v1 tag only.
    QCoro::Task<std::optional<ID3Items>> ReadTags(QString file) const;

    // Cover bytes are kept only up to this size.
    static constexpr qint64 MaxCoverBytes = 8 * 1024 * 1024;

private:
    // The tag's values; the cover fetched before any file is touched.
    static QCoro::Task<Platform::Id3Values> BuildTag(ID3Items id3Items);
    // The picture bytes, only from a success answer that starts like a JPEG or PNG image.
    static QCoro::Task<QByteArray> GetBytesFromCoverUrl(QString coverURL);
    static QString GetMimeTypeByExtension(const QString& coverURL);
    static std::optional<ID3Items> ItemsFromFile(const QString& file);
};

} // namespace Corvane::Common::TagsHelper
