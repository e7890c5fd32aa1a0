#pragma once

#include "platform/net/HttpTypes.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <future>
#include <mutex>
#include <optional>

namespace Corvane::Views {

// Fetches and decodes remote pictures for "image://remote/<address>". Only http and https
// addresses are fetched, with the app's HTTP client (TLS verified), and a body above 8 MiB is
// refused. Decoded pictures are kept in memory by address and size, fetched bytes on disk by
// address, and callers asking for an address that is being fetched wait for that one
// transfer. Thread-safe; load() blocks and belongs on a pool thread.
class RemoteImageStore {
public:
    static constexpr qint64 maxBodyBytes = 8 * 1024 * 1024;

    struct Result {
        QImage image;
        QString error;
    };

    RemoteImageStore(Platform::HttpClientSettings settings, QString diskFolder);

    // The address named by an image id ("https://host/logo.png", percent-encoded or not);
    // none for anything that is not an absolute http or https address.
    static std::optional<QUrl> addressOf(const QString& id);

    // The picture, decoded at the requested size (kept in proportion; an invalid size gives
    // the picture's own size).
    Result load(const QUrl& address, const QSize& requestedSize);

private:
    struct Fetched {
        QByteArray bytes;
        QString error;
    };

    Fetched bytesOf(const QUrl& address);
    Fetched fetch(const QUrl& address) const;
    QString diskPath(const QUrl& address) const;

    Platform::HttpClientSettings m_settings;
    QString m_diskFolder;
    std::mutex m_mutex;
    QHash<QString, std::shared_future<Fetched>> m_inFlight;
    QCache<QString, QImage> m_images;
};

} // namespace Corvane::Views
