/*
 * Writes and reads the tag that carries a recording's title, artist, album, cover and origin.
 * Writing first builds the values, fetching the cover over HTTP if there is one, and only then
 * hands the file work to the pool. Reading runs on the pool too and maps the tag back to items.
 * Both directions rely on the same comment order: source first, cover address second.
 */
#include "common/tags/ID3Helper.h"

#include "platform/async/RunOnPool.h"
#include "platform/tags/Id3File.h"

#include <QFileInfo>
#include <QUrl>

namespace Corvane::Common::TagsHelper {

using Platform::Id3File;
using Platform::Id3Values;

namespace {

// Picture type "media" is what the app has always written.
constexpr int CoverPictureType = 6;
const QString BlankComment = QStringLiteral(" ");

// Judges the content by its first bytes, so an HTML page served under a .jpg address is not
// embedded as a cover.
bool looksLikeImage(const QByteArray& bytes)
{
    static const QByteArray jpeg("\xFF\xD8\xFF", 3);
    static const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    return bytes.startsWith(jpeg) || bytes.startsWith(png);
}

// Trimming serves the test only: a comment with text comes back with its spaces, while a missing
// or blank one becomes a null string.
QString commentOrAbsent(const QStringList& comments, qsizetype index)
{
    if (index >= comments.size() || comments[index].trimmed().isEmpty())
        return QString();
    return comments[index];
}

} // namespace

ID3Helper::ID3Helper() : ID3Helper(Platform::HttpClient()) {}

ID3Helper::ID3Helper(Platform::HttpClient httpClient) : m_httpClient(std::move(httpClient)) {}

QCoro::Task<bool> ID3Helper::WriteTags(QString file, std::optional<ID3Items> id3Items) const
{
    if (!id3Items)
        co_return false;
    // The helper may be gone once this is suspended: the frame keeps its own client.
    Platform::HttpClient httpClient = m_httpClient;
    Id3Values values = co_await BuildTag(*id3Items, std::move(httpClient));
    // The job owns its copies of the path and values because it runs on another thread.
    // Id3File::rewrite answers with an error text, so empty means success.
    auto job = [file, values = std::move(values)] { return Id3File::rewrite(file, file, &values).isEmpty(); };
    co_return co_await Platform::runOnPool(job);
}

QCoro::Task<bool> ID3Helper::WriteTags(QString fileWithData, QString fileWithTags,
                                       std::optional<ID3Items> id3Items) const
{
    if (!id3Items)
        co_return false;
    Platform::HttpClient httpClient = m_httpClient;
    Id3Values values = co_await BuildTag(*id3Items, std::move(httpClient));
    auto job = [fileWithData, fileWithTags, values = std::move(values)] {
        // Canonical paths see through links and relative spellings. A target that doesn't exist
        // yet has an empty canonical path, so it differs from existing data and takes the two-file
        // way below.
        const bool sameFile = QFileInfo(fileWithData).canonicalFilePath()
            == QFileInfo(fileWithTags).canonicalFilePath();
        if (sameFile)
            return Id3File::rewrite(fileWithData, fileWithData, &values).isEmpty();
        // The data loses its tags where it lies; the tagged file is then its only copy.
        return Id3File::stripInPlace(fileWithData).isEmpty()
            && Id3File::rewrite(fileWithData, fileWithTags, &values).isEmpty();
    };
    co_return co_await Platform::runOnPool(job);
}

QCoro::Task<std::optional<ID3Items>> ID3Helper::ReadTags(QString file) const
{
    if (file.isEmpty())
        co_return std::nullopt;
    auto job = [file] { return ItemsFromFile(file); };
    co_return co_await Platform::runOnPool(job);
}

std::optional<ID3Items> ID3Helper::ItemsFromFile(const QString& file)
{
    const auto contents = Id3File::read(file);
    // A file with both tag versions is read from its ID3v2 tag; an ID3v1 tag alone only proves
    // that the file is tagged.
    if (!contents || (!contents->hasId3v1 && !contents->hasId3v2))
        return std::nullopt;
    ID3Items items;
    if (contents->hasId3v2) {
        const Id3Values& tag = contents->id3v2;
        items.Title = tag.title;
        items.Artist = tag.artist;
        items.Album = tag.album;
        // The comments are known by position; a blank one stands for an absent value.
        items.FileTakenFromResource = commentOrAbsent(tag.comments, 0);
        items.CoverURL = commentOrAbsent(tag.comments, 1);
    }
    return items;
}

QCoro::Task<Id3Values> ID3Helper::BuildTag(ID3Items id3Items, Platform::HttpClient httpClient)
{
    Id3Values values;
    values.title = id3Items.Title;
    values.artist = id3Items.Artist;
    values.album = id3Items.Album;

    const QString mimeType = GetMimeTypeByExtension(id3Items.CoverURL);
    // The cover is optional: without a known type or usable bytes the tag is written without a
    // picture, but the address is still kept as a comment.
    if (!mimeType.isEmpty()) {
        const QByteArray cover = co_await GetBytesFromCoverUrl(id3Items.CoverURL, std::move(httpClient));
        if (!cover.isEmpty())
            values.pictures.append({mimeType.toLatin1(), CoverPictureType, cover});
    }

    // Source S and cover C give the comments S, C, blank; C alone gives blank, C, blank; S alone
    // gives S, blank; neither gives one blank. ItemsFromFile reads positions 0 and 1, so the
    // blanks come back as absent values.
    const bool hasSource = !id3Items.FileTakenFromResource.isEmpty();
    const bool hasCover = !id3Items.CoverURL.isEmpty();
    if (hasSource)
        values.comments.append(id3Items.FileTakenFromResource);
    else if (hasCover)
        values.comments.append(BlankComment); // keeps the cover address second
    if (hasCover)
        values.comments.append(id3Items.CoverURL);
    values.comments.append(BlankComment);
    co_return values;
}

QCoro::Task<QByteArray> ID3Helper::GetBytesFromCoverUrl(QString coverURL, Platform::HttpClient httpClient)
{
    const QUrl url(coverURL);
    // An address without a scheme can't be requested, so it ends here as "no cover" with no
    // network call.
    if (coverURL.isEmpty() || !url.isValid() || url.isRelative())
        co_return QByteArray();
    Platform::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = MaxCoverBytes;
    const Platform::HttpReply reply = co_await httpClient.sendAsync(std::move(request));
    if (!reply.isSuccess() || !looksLikeImage(reply.body))
        co_return QByteArray();
    co_return reply.body;
}

// Looks for the extension anywhere in the address, so "cover.jpg?size=300" counts as JPEG. Case
// matters and .jpg is tested first; ".JPG" and ".jpeg" give an empty type, which makes BuildTag
// skip the download.
QString ID3Helper::GetMimeTypeByExtension(const QString& coverURL)
{
    if (coverURL.contains(QLatin1String(".jpg")))
        return QStringLiteral("image/jpg");
    if (coverURL.contains(QLatin1String(".png")))
        return QStringLiteral("image/png");
    return QString();
}

} // namespace Corvane::Common::TagsHelper
