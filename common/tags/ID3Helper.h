#pragma once

#include "common/tags/ID3Items.h"
#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace Corvane::Platform {
struct Id3Values;
}

namespace Corvane::Common::TagsHelper {

// Writes the app's ID3v2.3 tag (title, artist, album, cover picture, source and cover
// address as comments) into MP3 files and reads it back. A tagged file is built as a
// copy that replaces it only when complete.
class ID3Helper {
public:
    // Covers are fetched with a client of the process-wide settings.
    ID3Helper();
    // Covers are fetched with this client.
    explicit ID3Helper(Platform::HttpClient httpClient);

    // Replaces every tag of the file with the items' tag. A file that holds no audio yet
    // (a recording about to be filled) becomes the tag alone. Nothing for items gives false.
    QCoro::Task<bool> WriteTags(QString file, std::optional<ID3Items> id3Items) const;
    // fileWithTags becomes the items' tag followed by the audio of fileWithData, which
    // loses its own tags where it lies, so its bytes are copied only once (the same file
    // twice is tagged like the one-file writer does).
    QCoro::Task<bool> WriteTags(QString fileWithData, QString fileWithTags, std::optional<ID3Items> id3Items) const;
    // Nothing for a file without tags; all texts null for a file with an ID3v1 tag only.
    QCoro::Task<std::optional<ID3Items>> ReadTags(QString file) const;
    // What ReadTags yields, on the calling thread: for callers that already run on the pool.
    static std::optional<ID3Items> ItemsFromFile(const QString& file);

    // Cover bytes are kept only up to this size.
    static constexpr qint64 MaxCoverBytes = 8 * 1024 * 1024;

private:
    // The tag's values; the cover fetched before any file is touched.
    static QCoro::Task<Platform::Id3Values> BuildTag(ID3Items id3Items, Platform::HttpClient httpClient);
    // The picture bytes, only from a success answer that starts like a JPEG or PNG image.
    static QCoro::Task<QByteArray> GetBytesFromCoverUrl(QString coverURL, Platform::HttpClient httpClient);
    static QString GetMimeTypeByExtension(const QString& coverURL);

    Platform::HttpClient m_httpClient;
};

} // namespace Corvane::Common::TagsHelper
