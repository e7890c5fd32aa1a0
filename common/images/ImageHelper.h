#pragma once

#include "platform/net/HttpClient.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace Corvane::Common {

// Keeps copies of logo images in the app's local folder, under "TilesLogotypes".
class ImageHelper {
public:
    static inline const QString FolderName = QStringLiteral("TilesLogotypes");
    // Larger answers are refused.
    static constexpr qint64 MaxImageBytes = 8 * 1024 * 1024;

    // Downloads imageUrl and, only when that succeeded, replaces the file of imageName in
    // <localFolder>/TilesLogotypes (through a temporary file). A failed download keeps
    // the file that was there.
    // The image is fetched with httpClient.
    static QCoro::Task<bool> SaveUrlImageToLocalFolder(QString localFolder, QString imageName, QString imageUrl,
                                                       Platform::HttpClient httpClient);
    // The same with a client of the process-wide settings.
    static QCoro::Task<bool> SaveUrlImageToLocalFolder(QString localFolder, QString imageName, QString imageUrl);
    // The same in the app's own local folder.
    static QCoro::Task<bool> SaveUrlImageToLocalFolder(QString imageName, QString imageUrl);

    // The name under which an image name is kept: the name itself, since the tile's
    // image address is built from it, with only what no file name can hold or what
    // would leave the folder percent-encoded: "/", NUL, "%", and the names "." and "..".
    // Empty when no file can have that name (empty, or longer than 255 bytes).
    static QString LocalFileName(const QString& imageName);

    // The extension of the address's last segment with its dot (a query after it stays
    // part of it); the empty text when there is none, null for a null address.
    static QString GetUrlExtension(const QString& url);
};

} // namespace Corvane::Common
