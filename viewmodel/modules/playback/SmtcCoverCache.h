#pragma once

#include "platform/net/HttpClient.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace Corvane::ViewModel::Modules::Playback {

// Covers for the desktop's media controls, as file:// addresses another process can open: the
// packaged default cover written once into the cache folder, and copies of the server's covers
// fetched into it. A cover address that is not http(s) is never fetched or passed on.
//
// Threading: UI thread (the fetch resumes there).
class SmtcCoverCache {
public:
    // The packaged cover the controls show when an item has none.
    static inline const QString DefaultCoverPackageUri =
        QStringLiteral("ms-appx:///Assets/Square150x150Logo.scale-100.png");

    // folder: where the copies go (made when needed); httpClient fetches the server's covers.
    SmtcCoverCache(QString folder, Platform::HttpClient httpClient);
    // The cache of the XDG cache folder with the process-wide HTTP settings.
    SmtcCoverCache();

    // file:// address of the default cover; written when the file is missing. Empty (logged)
    // when it could not be written.
    QString DefaultCoverUrl();
    // file:// address of a copy of an http(s) cover, fetched unless an earlier fetch left it;
    // with allowLocalFile, also an existing local file (a file:// address or an absolute path).
    // Anything else, or a failed fetch, gives DefaultCoverUrl().
    QCoro::Task<QString> ShareableCoverUrl(QString coverUrl, bool allowLocalFile);

    QString folder() const { return m_folder; }

private:
    QString m_folder;
    Platform::HttpClient m_httpClient;
};

} // namespace Corvane::ViewModel::Modules::Playback
