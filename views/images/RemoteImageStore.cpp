/*
 * Finds a picture in three steps: decoded in memory, as bytes on disk, then over the network. load
 * looks in the memory cache and decodes, bytesOf merges concurrent requests for one address, and
 * fetch does the disk and network work. One mutex guards the cache and the table of running
 * fetches, and is never held during a transfer or a decode.
 */
#include "views/images/RemoteImageStore.h"

#include "platform/net/HttpClient.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace Corvane::Views {

// The cache budget is 64 MiB counted in bytes of decoded pixels, the cost given on insertion.
RemoteImageStore::RemoteImageStore(Platform::HttpClientSettings settings, QString diskFolder)
    : m_settings(std::move(settings))
    , m_diskFolder(std::move(diskFolder))
    , m_images(64 * 1024 * 1024)
{
    m_settings.maxBodyBytes = maxBodyBytes;
}

std::optional<QUrl> RemoteImageStore::addressOf(const QString& id)
{
    QUrl address = QUrl(id, QUrl::StrictMode);
    if (!address.isValid())
        address = QUrl::fromPercentEncoding(id.toUtf8());
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty())
        return std::nullopt;
    return address;
}

QString RemoteImageStore::diskPath(const QUrl& address) const
{
    // The hash gives 64 hex digits, a valid file name whatever characters or length the address
    // has.
    const QByteArray key = QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha256).toHex();
    return m_diskFolder + QLatin1Char('/') + QString::fromLatin1(key);
}

RemoteImageStore::Fetched RemoteImageStore::fetch(const QUrl& address) const
{
    if (!m_diskFolder.isEmpty()) {
        QFile cached(diskPath(address));
        // A file on disk is used as it is, without asking the server again.
        if (cached.open(QIODevice::ReadOnly))
            return {cached.readAll(), {}};
    }
    Platform::HttpRequest request;
    request.url = address;
    request.maxBodyBytes = maxBodyBytes;
    const Platform::HttpReply reply = Platform::HttpClient(m_settings).send(request);
    if (!reply.isSuccess())
        return {{}, reply.error.isEmpty() ? QStringLiteral("HTTP status %1").arg(reply.status) : reply.error};
    if (!m_diskFolder.isEmpty() && QDir().mkpath(m_diskFolder)) {
        // QSaveFile replaces the target only on commit, so a reader never meets a half-written
        // file. A failed write costs only the disk copy; the bytes are still returned.
        QSaveFile file(diskPath(address));
        if (file.open(QIODevice::WriteOnly) && file.write(reply.body) == reply.body.size())
            file.commit();
    }
    return {reply.body, {}};
}

RemoteImageStore::Fetched RemoteImageStore::bytesOf(const QUrl& address)
{
    const QString key = address.toString(QUrl::FullyEncoded);
    std::shared_future<Fetched> pending;
    std::promise<Fetched> mine;
    bool fetching = false;
    {
        // Lookup and insertion share one lock, so of several callers exactly one becomes the
        // fetcher; the others copy its future and wait with the lock released.
        std::lock_guard lock(m_mutex);
        if (auto found = m_inFlight.find(key); found != m_inFlight.end()) {
            pending = found.value();
        } else {
            pending = mine.get_future().share();
            m_inFlight.insert(key, pending);
            fetching = true;
        }
    }
    if (fetching) {
        Fetched fetched = fetch(address);
        // The value is set before the entry goes, so a caller that still finds the entry gets a
        // result. Waiters hold their own copy of the future and are untouched by the removal.
        mine.set_value(fetched);
        std::lock_guard lock(m_mutex);
        // A failed address may be asked for again; a fetched one is on disk by now.
        m_inFlight.remove(key);
        return fetched;
    }
    return pending.get();
}

RemoteImageStore::Result RemoteImageStore::load(const QUrl& address, const QSize& requestedSize)
{
    // The size is part of this key but not of the one in bytesOf, so two sizes of a picture are
    // decoded separately yet can share one transfer.
    const QString key = address.toString(QUrl::FullyEncoded) + QStringLiteral("#%1x%2").arg(requestedSize.width()).arg(requestedSize.height());
    {
        std::lock_guard lock(m_mutex);
        // Copied under the lock, because the cache owns the object and another thread's insertion
        // may evict it.
        if (const QImage* image = m_images.object(key))
            return {*image, {}};
    }
    const Fetched fetched = bytesOf(address);
    if (!fetched.error.isEmpty())
        return {{}, fetched.error};
    QBuffer buffer;
    buffer.setData(fetched.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize own = reader.size();
    // The size must be set before reading. A 200 x 100 picture asked for at 50 x 50 becomes 50 x
    // 25; a side of 0 takes the picture's own length as its bound.
    if (requestedSize.isValid() && own.isValid()) {
        QSize scaled = own;
        scaled.scale(requestedSize.width() > 0 ? requestedSize.width() : own.width(),
                     requestedSize.height() > 0 ? requestedSize.height() : own.height(), Qt::KeepAspectRatio);
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("Picture not readable: ") + reader.errorString()};
    {
        std::lock_guard lock(m_mutex);
        // The cache takes ownership and deletes a picture that exceeds the whole budget at once,
        // so the local image is what gets returned.
        m_images.insert(key, new QImage(image), static_cast<qsizetype>(image.sizeInBytes()));
    }
    return {image, {}};
}

} // namespace Corvane::Views
