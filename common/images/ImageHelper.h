#pragma once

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
    static QCoro::Task<bool> SaveUrlImageToLocalFolder(QString localFolder, QString imageName, QString imageUrl);
    // The same in the app's own local folder.
    static QCoro::Task<bool> SaveUrlImageToLocalFolder(QString imageName, QString imageUrl);

    // The name under which an image name is kept: percent-encoded so that any text
    // (a server id included) names one file directly inside the folder. Empty when no
    // file can have that name (empty or too long).
    static QString LocalFileName(const QString& imageName);

    // The extension of the address's last segment with its dot (a query after it stays
    // part of it); the empty text when there is none, null for a null address.
    static QString GetUrlExtension(const QString& url);
};

} // namespace Corvane::Common
